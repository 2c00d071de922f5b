// adsIdsInitialize: the ad unit id, once per program.
#include "rewards/ads_ids_initialize.h"

#include "platform/core/class_state.h"
#include "platform/core/time.h"
#include "rewards/ad_manager.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(adsIdsInitialize::intialOnce)};

}  // namespace

void adsIdsInitialize::Awake() {
  lw::Time::SetTimeScale(1);
  if (!intialOnce) return;
  intialOnce = false;
  AdManager::rewardedAdsId = RewardedAdUnitId;
}
