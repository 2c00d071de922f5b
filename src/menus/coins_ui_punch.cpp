/*
 * Counts triggers that come close together and shows the running count on a label, listening to
 * the event hub only while enabled. Each trigger restarts the reset timer: triggers at 0, 0.4 and
 * 0.8 s show +1, +2 and +3, and the label clears at 1.3 s.
 */
#include "menus/coins_ui_punch.h"

#include <string>

#include "framework/kite_tweener.h"
#include "platform/core/game_object.h"

namespace {
constexpr const char* kReset = "ResetUI";
constexpr const char* kLateFade = "LateFadeToZero";
}  // namespace

void CoinsUiPunch::OnEnable() {
  KiteEvents::Subscribe(KiteEvents::KiteTweenCall, this, &CoinsUiPunch::PunchCoinUI);
}

void CoinsUiPunch::OnDisable() {
  KiteEvents::Unsubscribe(KiteEvents::KiteTweenCall, this, &CoinsUiPunch::PunchCoinUI);
  CancelInvoke(kReset);
}

void CoinsUiPunch::Start() {
  tween = GetComponent<KiteTweener>();
  ResetUI();
}

void CoinsUiPunch::PunchCoinUI(const KiteSender& sender, const KiteEventArgs*) {
  if (sender.Contains("atomPunch")) playCoinsCount();
}

void CoinsUiPunch::playCoinsCount() {
  // Without a label or tween the trigger is not counted either.
  if (!ui || !tween) return;
  count++;
  tween->beginTween();
  // Brings back the opacity that an earlier step's fade may have taken away.
  ui->CrossFadeAlpha(1.0f, 0.01f, true);
  ui->text = "+" + std::to_string(count);
  CancelInvoke(kReset);
  // Each step's fade fires on its own; only the reset is pushed back.
  Invoke(kLateFade, 0.3f, [this] { LateFadeToZero(); });
  Invoke(kReset, 0.5f, [this] { ResetUI(); });
}

void CoinsUiPunch::LateFadeToZero() {
  if (ui) ui->CrossFadeAlpha(0.0f, 0.1f, true);
}

void CoinsUiPunch::ResetUI() {
  if (ui) ui->text = " ";
  count = 0;
}
