// A streak label: each trigger (a KiteTweenCall whose name contains "atomPunch") shows
// "+" and the streak length with a punch tween; half a second without a trigger clears
// it. Depends on framework (event hub, KiteTweener) and platform (UI, canvas group fade).
#pragma once

#include "framework/kite_events.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class KiteTweener;

class CoinsUiPunch : public lw::Behaviour {
 public:
  lw::Ref<lw::Text> ui;
  lw::Ref<KiteTweener> tween;  // looked up on this object when it starts
  int count = 0;               // length of the current streak; 0 when idle

  // Handler of KiteTweenCall: a sender containing "atomPunch" steps the streak.
  void PunchCoinUI(const KiteSender& sender, const KiteEventArgs* args);
  void playCoinsCount();  // one step of the streak
  void LateFadeToZero();  // fade to transparent over 0.1 s, unscaled
  void ResetUI();         // text " ", count 0

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
};
