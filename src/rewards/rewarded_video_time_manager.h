// RewardedVideoTimeManager: the wait between two free-coins videos (RewardDelayValue
// seconds). The moment of the last reward is stored as text under "Time", so a wait
// survives leaving the menu and restarting the program; the wait itself counts down on
// game time once per frame. Depends on platform (store, wall clock, scene), AdManager's
// CanWatchedReward and RewardEvents.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/services/wall_clock.h"

class RewardedVideoTimeManager : public lw::Behaviour {
 public:
  lw::WallClock::TimePoint currentTime{};  // the moment of the last start or check
  std::chrono::seconds ts{0};              // time since the stored "Time"
  int RewardDelayValue = 120;
  int delayTime = 0;  // the wait length in use

  static inline lw::Ref<RewardedVideoTimeManager> Static;
  static inline float rem_time = 0;     // seconds left of the wait
  static inline bool Timerstop = true;  // no wait running

  void StartRewardTimer();  // a free-coins reward: the wait starts now
  void stopRewardTimer();   // the wait has run out: free coins are available again

 protected:
  void Start() override;

 private:
  lw::Routine WaitRoutine();
  void StartWait();
};
