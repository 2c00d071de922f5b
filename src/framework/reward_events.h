// RewardEvents: the three hub events of the free-coins offer, each raised without a
// payload: video availability may have changed, a free-coins wait has started, the wait
// has ended. The coin store's buttons (WatchVideoManager) listen to all three.
// Depends on framework/kite_events.h.
#pragma once

#include "framework/kite_events.h"

class RewardEvents {
 public:
  static constinit inline KiteEvent CheckIfRewaredVideoAvailable{"CheckIfRewaredVideoAvailable"};
  static constinit inline KiteEvent RewardTimerStart{"RewardTimerStart"};
  static constinit inline KiteEvent RewardTimerStop{"RewardTimerStop"};
};
