// RewardedVideoTimeManager: the stored reward moment and the per-frame wait.
#include "rewards/rewarded_video_time_manager.h"

#include "framework/kite_events.h"
#include "framework/pref_keys.h"
#include "framework/reward_events.h"
#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/store/store.h"
#include "rewards/ad_manager.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(RewardedVideoTimeManager::Static),
                                 LW_CLASS_FIELD(RewardedVideoTimeManager::rem_time),
                                 LW_CLASS_FIELD(RewardedVideoTimeManager::Timerstop),
                                 LW_CLASS_FIELD(RewardEvents::CheckIfRewaredVideoAvailable),
                                 LW_CLASS_FIELD(RewardEvents::RewardTimerStart),
                                 LW_CLASS_FIELD(RewardEvents::RewardTimerStop)};

constexpr const char* kWaitRoutine = "RewardWait";

}  // namespace

void RewardedVideoTimeManager::Start() {
  Static = this;
  delayTime = RewardDelayValue;
  currentTime = lw::WallClock::now();
  const std::string stored = lw::PlayerPrefs::GetString(PrefKeys::Time, "");
  if (stored.empty()) return;
  const auto last = lw::WallClock::ParseLocal(stored);
  if (!last) {
    lw::Log::Warning("free coins: the stored reward time '" + stored + "' cannot be read; no wait");
    rem_time = 0;
    if (!Timerstop || !AdManager::CanWatchedReward) stopRewardTimer();
    return;
  }
  ts = std::chrono::duration_cast<std::chrono::seconds>(currentTime - *last);
  if (ts.count() < 0) {
    // A clock set back would otherwise stretch the wait without end.
    lw::Log::Warning("free coins: the stored reward time lies ahead of the clock; full wait");
    ts = std::chrono::seconds(0);
  }
  if (ts.count() > delayTime) {
    rem_time = 0;
    // A wait left running when the menu went (its routine went with it) is over by now;
    // left as it was, free coins would stay locked until the program restarts.
    if (!Timerstop || !AdManager::CanWatchedReward) stopRewardTimer();
    return;
  }
  rem_time = static_cast<float>(delayTime - ts.count());
  Timerstop = false;
  AdManager::CanWatchedReward = false;
  StartWait();
  // The buttons may have been set before this start; they show the resumed wait now.
  KiteEvents::Raise(RewardEvents::RewardTimerStart);
}

void RewardedVideoTimeManager::StartRewardTimer() {
  Timerstop = false;
  const std::string now = lw::WallClock::FormatLocal(lw::WallClock::now());
  lw::PlayerPrefs::SetString(PrefKeys::Time, now);
  currentTime = lw::WallClock::now();
  const auto stored = lw::WallClock::ParseLocal(now);
  const double elapsed =
      stored ? std::chrono::duration<double>(currentTime - *stored).count() : 0.0;
  rem_time = static_cast<float>(delayTime - elapsed);
  StartWait();
  KiteEvents::Raise(RewardEvents::RewardTimerStart);
}

void RewardedVideoTimeManager::StartWait() {
  // One wait at a time: two routines would count the wait down twice as fast.
  StopCoroutine(kWaitRoutine);
  StartCoroutine(WaitRoutine(), kWaitRoutine);
}

lw::Routine RewardedVideoTimeManager::WaitRoutine() {
  while (!Timerstop) {
    if (rem_time > 1) {
      rem_time -= lw::Time::deltaTime();
    } else {
      stopRewardTimer();
    }
    co_await lw::NextFrame();
  }
}

void RewardedVideoTimeManager::stopRewardTimer() {
  Timerstop = true;
  delayTime = RewardDelayValue;
  AdManager::CanWatchedReward = true;
  if (lw::SceneManager::GetActiveScene().name() == "Menu") {
    KiteEvents::Raise(RewardEvents::RewardTimerStop);
  }
}
