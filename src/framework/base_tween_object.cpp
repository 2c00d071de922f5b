/*
 * Fills in a tween record: its id comes from the clock, and copying leaves the target's id and run
 * state alone.
 */
#include "framework/base_tween_object.h"

#include <charconv>

#include "platform/core/time.h"

void BaseTweenObject::Init() {
  char digits[32];
  const auto now = static_cast<float>(lw::Time::time());
  // to_chars writes no terminating zero, so result.ptr marks the end.
  const auto result = std::to_chars(digits, digits + sizeof digits, now);
  _id = "tween" + std::string(digits, result.ptr);
}

void BaseTweenObject::CopyTween(const BaseTweenObject& other) {
  totalTime = other.totalTime;
  delay = other.delay;
  ease = other.ease;
  _tweenType = other._tweenType;
}
