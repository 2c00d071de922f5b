/*
 * Links the PlayMenuTween event to groups of tweeners: the holder listens while enabled, and a
 * matching request reverses and restarts the tweeners of that entry.
 */
#include "framework/menus_tween_holder.h"

#include <utility>

void MenuTween::PlayTween() {
  for (const auto& ref : tweens) {
    KiteTweener* tween = ref.get();
    if (!tween) continue;
    // A panel that last went from 100 to 0 now goes from 0 to 100.
    std::swap(tween->tweenBegin, tween->tweenFinish);
    tween->delayTime = 0;
    tween->beginTween();
  }
}

void MenusTweenHolder::OnEnable() {
  Kite::OnEnable();
  KiteEvents::Subscribe(KiteEvents::PlayMenuTween, this, &MenusTweenHolder::PlayMenuTween);
}

void MenusTweenHolder::OnDisable() {
  Kite::OnDisable();
  KiteEvents::Unsubscribe(KiteEvents::PlayMenuTween, this, &MenusTweenHolder::PlayMenuTween);
}

void MenusTweenHolder::PlayMenuTween(const KiteSender& sender, const KiteEventArgs* args) {
  if (!sender.HasText()) return;
  for (MenuTween& entry : MenuTweens) {
    if (sender.IsPartOf(entry.MenuName)) entry.PlayTween();
  }
}
