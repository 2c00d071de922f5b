// The menu tween holder: answers the hub event PlayMenuTween (a panel name) by playing,
// reversed, the tweeners of every menu tween whose MenuName contains that name, so each
// request animates a panel the other way from the last one. Depends on kite.h,
// kite_tweener.h and kite_events.h.
#pragma once

#include <string>
#include <vector>

#include "framework/kite.h"
#include "framework/kite_events.h"
#include "framework/kite_tweener.h"
#include "platform/core/object.h"

// One panel's tweeners, set with the scene.
struct MenuTween {
  std::string MenuName;
  std::vector<lw::Ref<KiteTweener>> tweens;

  // For each tweener in order: swap its end points, drop its delay, start it.
  void PlayTween();
};

class MenusTweenHolder : public Kite {
 public:
  std::vector<MenuTween> MenuTweens;

  // PlayMenuTween handler: plays every entry whose MenuName contains the sender's text.
  void PlayMenuTween(const KiteSender& sender, const KiteEventArgs* args);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
