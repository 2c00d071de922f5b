/*
 * Turns tagged traffic entering or leaving a trigger volume into a lane flag on the car found in
 * Awake; both events go through SetFree, which does nothing when no car was found.
 */
#include "road/ai_move_trigger.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "road/traffic_car.h"

namespace {
constexpr const char* kTrafficTag = "Traffic Car";
}  // namespace

void AIMoveTrigger::Awake() { tCar = GetComponentInParent<TrafficCar>(); }

void AIMoveTrigger::OnTriggerEnter(lw::Collider* other) {
  if (other && other->CompareTag(kTrafficTag)) SetFree(false);
}

void AIMoveTrigger::OnTriggerExit(lw::Collider* other) {
  if (other && other->CompareTag(kTrafficTag)) SetFree(true);
}

void AIMoveTrigger::SetFree(bool free) {
  if (!tCar) return;
  if (isRight) {
    tCar->canRight = free;
  } else {
    tCar->canLeft = free;
  }
}
