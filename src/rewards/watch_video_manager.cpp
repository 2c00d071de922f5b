// WatchVideoManager: button states, the wait countdown and the two button actions.
#include "rewards/watch_video_manager.h"

#include <algorithm>
#include <cmath>

#include "framework/product_config.h"
#include "framework/reward_events.h"
#include "platform/services/analytics.h"
#include "platform/services/os.h"
#include "rewards/ad_manager.h"
#include "rewards/rewarded_video_time_manager.h"

namespace {

constexpr const char* kCountdownRoutine = "FreeCoinsCountdown";

}  // namespace

// This only subscribes: the buttons keep their last state until one of the three events arrives.
// OnDisable must undo the same three pairs.
void WatchVideoManager::OnEnable() {
  KiteEvents::Subscribe(RewardEvents::CheckIfRewaredVideoAvailable, this,
                        &WatchVideoManager::UpdateButtonStatuts);
  KiteEvents::Subscribe(RewardEvents::RewardTimerStart, this,
                        &WatchVideoManager::UpdateButtonStatuts);
  KiteEvents::Subscribe(RewardEvents::RewardTimerStop, this,
                        &WatchVideoManager::UpdateButtonStatuts);
}

void WatchVideoManager::OnDisable() {
  KiteEvents::Unsubscribe(RewardEvents::CheckIfRewaredVideoAvailable, this,
                          &WatchVideoManager::UpdateButtonStatuts);
  KiteEvents::Unsubscribe(RewardEvents::RewardTimerStart, this,
                          &WatchVideoManager::UpdateButtonStatuts);
  KiteEvents::Unsubscribe(RewardEvents::RewardTimerStop, this,
                          &WatchVideoManager::UpdateButtonStatuts);
}

// The sender and arguments are ignored; the result comes from the AdManager flags alone, so one
// handler serves all three events.
void WatchVideoManager::UpdateButtonStatuts(const KiteSender&, const KiteEventArgs*) {
  if (AdManager::CanWatchedReward) {
    const bool video = AdManager::isVideoAvailableToShow;
    SetActive(Btn_Store_VideoAvailable, video);
    SetActive(Btn_Menu_VideoAvialable, video);
    SetActive(Btn_Store_NoAvailable, !video);
    SetActive(Btn_Menu_NoAvaialable, !video);
    SetActive(Btn_Store_VideoDelay, false);
    return;
  }
  // A visible wait button means the countdown was already started, so repeated events leave it
  // running. While its parent is hidden the test fails even if the button itself is on; stopping
  // the named routine below then keeps a second countdown from running beside the first.
  if (Btn_Store_VideoDelay && Btn_Store_VideoDelay->activeInHierarchy()) return;
  SetActive(Btn_Store_VideoDelay, true);
  SetActive(Btn_Store_VideoAvailable, false);
  SetActive(Btn_Store_NoAvailable, false);
  // The menu has no wait button, so it shows its no-video button during the wait.
  SetActive(Btn_Menu_NoAvaialable, true);
  SetActive(Btn_Menu_VideoAvialable, false);
  StopCoroutine(kCountdownRoutine);
  StartCoroutine(CountdownRoutine(), kCountdownRoutine);
}

// Both parts are truncated, so 9.9 s reads "00:09"; time below zero is held at "00:00".
std::string WatchVideoManager::CountdownText(float secondsLeft) {
  const float left = std::max(0.0f, secondsLeft);
  const int m = static_cast<int>(left / 60);
  const int s = static_cast<int>(std::fmod(left, 60.0f));
  return "0" + std::to_string(m) + (s <= 9 ? ":0" : ":") + std::to_string(s);
}

// Rewrites the label each frame until Timerstop is set, and leaves the last text standing. It does
// not touch the buttons; that is left to UpdateButtonStatuts on the timer events.
lw::Routine WatchVideoManager::CountdownRoutine() {
  while (!RewardedVideoTimeManager::Timerstop) {
    if (countdown) countdown->text = CountdownText(RewardedVideoTimeManager::rem_time);
    co_await lw::NextFrame();
  }
}

void WatchVideoManager::WatchVideoAds() {
  if (AdManager* ads = AdManager::Instance()) ads->RewardedAdShowMultiple("freecoins");
}

void WatchVideoManager::RateUsGo() {
  lw::Analytics::LogEvent("RateUsClick");
  lw::OS::OpenURL(ProductConfig::Get().links.storePageUrlPrefix + lw::OS::identifier());
}
