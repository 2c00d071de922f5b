// adsIdsInitialize: hands the rewarded ad unit id of the product to AdManager once per
// program (later scene loads change nothing). Depends on AdManager and platform/core.
#pragma once

#include <string>

#include "platform/core/component.h"

class adsIdsInitialize : public lw::Behaviour {
 public:
  std::string RewardedAdUnitId;
  static inline bool intialOnce = true;

 protected:
  void Awake() override;
};
