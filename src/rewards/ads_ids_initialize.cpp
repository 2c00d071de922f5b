// adsIdsInitialize: the ad unit id, once per program.
#include "rewards/ads_ids_initialize.h"

#include "platform/core/time.h"
#include "rewards/ad_manager.h"

void adsIdsInitialize::Awake() {
  lw::Time::SetTimeScale(1);
  if (!intialOnce) return;
  intialOnce = false;
  AdManager::rewardedAdsId = RewardedAdUnitId;
}
