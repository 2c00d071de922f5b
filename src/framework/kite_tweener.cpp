/*
 * Turns a begin and a finish value into motion by comparing the game clock with a stored start
 * time. Activation runs StartTween, which settles the end points and calls beginTween; Update then
 * eases between them and hands the result to Apply, which writes the scale, the world position or
 * the anchored position. The hub event and outside callers also enter through beginTween, so its
 * time stamps and the PlayTweenOnStart flag drive Update however a run began.
 */
#include "framework/kite_tweener.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace {

// A UI axis anchored at 0 slides in from this far (times the Out factor).
constexpr float kUiSlideFromZero = 100.0f;

}  // namespace

void KiteTweener::OnEnable() {
  KiteEvents::Subscribe(KiteEvents::KiteTweenCall, this, &KiteTweener::PlayTween);
  tweenRepeat = tweenRepeatCount;
  thisTransfrom = transform();
  StartTween();
  // Raised only after StartTween, which therefore sees 0 on the first activation and 1 on the
  // second.
  enabledCount += 1;
  originalScale = transform()->localScale();
}

void KiteTweener::OnDisable() {
  KiteEvents::Unsubscribe(KiteEvents::KiteTweenCall, this, &KiteTweener::PlayTween);
}

// Falls back to the object's own transform because ValidateSettings can run before an activation
// has filled thisTransfrom.
lw::Transform* KiteTweener::Placement() const {
  lw::Transform* t = thisTransfrom.get();
  return t ? t : transform();
}

void KiteTweener::StartTween() {
  lw::Transform* t = Placement();
  const int n = enabledCount;
  if (selectedType == TweenerType::Position && UseSlidersForPosition && !rect) {
    const glm::vec3 p = t->position();
    tweenFinish = p;
    tweenBegin = {p.x * OutX, p.y * OutY, p.z};
    t->SetPosition(tweenBegin);
  } else if (useScaleAmount && selectedType == TweenerType::Scale && n == 1 && !rect) {
    // The second activation: from the current scale towards the one the first ended on.
    const glm::vec3 s = t->localScale();
    tweenFinish = originalScale;
    tweenBegin = s * ScaleAmount;
    if (PlayTweenOnStart) t->SetLocalScale(tweenBegin);
  } else if (rect) {
    ValidateSettings();
    // Tested again because ValidateSettings drops rect for a scale tweener.
    if (rect) rect->anchoredPosition = {tweenBegin.x, tweenBegin.y};
  }
  if (PlayTweenOnStart) beginTween();
}

void KiteTweener::ValidateSettings() {
  lw::Transform* t = Placement();
  if (!rect && selectedType == TweenerType::Position) {
    if (auto* ui = GetComponent<lw::RectTransform>()) rect = ui;
  }
  // Later activations find the count above 0 and keep the end points, including ones swapped by
  // RevereTween.
  if (rect && enabledCount == 0 && PlayTweenOnStart) {
    const glm::vec2 a = rect->anchoredPosition;
    tweenFinish = {a.x, a.y, 0.0f};
    // Zero times a factor stays zero and would give no slide, so 100 stands in: with OutX = -2 the
    // start is x = -200.
    const float x = a.x == 0 ? kUiSlideFromZero : a.x;
    const float y = a.y == 0 ? kUiSlideFromZero : a.y;
    tweenBegin = {x * OutX, y * OutY, t->localPosition().z};
  }
  if (selectedType == TweenerType::Scale) {
    tweenBegin = t->localScale() * ScaleAmount;
    tweenFinish = t->localScale();
    rect.reset();
  }
}

void KiteTweener::beginTween() {
  const auto now = static_cast<float>(lw::Time::timeSinceLevelLoad());
  if (now - lastTime < TweenRepeatDelay) return;
  PlayTweenOnStart = true;
  lastTime = now;
  // Game time, the clock Update compares against; the spacing check above uses scene time instead,
  // so the two stamps are not interchangeable.
  startTime = static_cast<float>(lw::Time::time());
  canSendMessageOnComplete = true;
}

void KiteTweener::RevereTween() {
  std::swap(tweenBegin, tweenFinish);
  delayTime = 0;
  beginTween();
}

void KiteTweener::PlayTween(const KiteSender& sender, const KiteEventArgs* args) {
  if (sender.Equals(ScriptName)) beginTween();
}

void KiteTweener::Apply(const glm::vec3& value) {
  switch (selectedType) {
    case TweenerType::Scale:
      Placement()->SetLocalScale(value);
      break;
    case TweenerType::Position:
      if (rect) {
        rect->anchoredPosition = {value.x, value.y};
      } else {
        Placement()->SetPosition(value);
      }
      break;
    case TweenerType::UIPosition:
      break;
  }
}

void KiteTweener::Update() {
  if (!PlayTweenOnStart) return;
  if (timetoFinishTween == 0) {
    // No duration: pinned at the finish, never completing.
    Placement()->SetPosition(tweenFinish);
    return;
  }
  const auto now = static_cast<float>(lw::Time::time());
  // With startTime 10, delay 0.5 and duration 1, nothing is written up to 10.5, eased values
  // follow up to 11.5, and after that the finish value is applied.
  const float moveStart = startTime + delayTime;
  if (now > moveStart + timetoFinishTween) {
    Apply(tweenFinish);
    if (loopTween) {
      beginTween();
    } else if (tweenRepeat != 0) {
      beginTween();
      tweenRepeat -= 1;
    }
    if (canSendMessageOnComplete && tweenRepeat == 0) {
      // Cleared before the calls run, so further frames spent at the finish do not repeat them; an
      // accepted beginTween sets it again.
      canSendMessageOnComplete = false;
      // A call may restart or switch off this tweener; work on a copy.
      const auto calls = SceneAction;
      for (const auto& call : calls) {
        if (call) call();
      }
    }
    if (canDisableScript && tweenRepeatCount == 0) SetEnabled(false);
  } else if (now > moveStart) {
    Apply(Equations::ChangeVector(now - moveStart, tweenBegin, tweenFinish - tweenBegin,
                                  timetoFinishTween, ease));
  }
}
