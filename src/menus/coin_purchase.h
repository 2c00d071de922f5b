// The coin store's buttons: each calls GetCoins with its name; the free-coins button
// ("Btn_Store_Watch_Now") asks the ad service for a "freecoins" video.
// Depends on framework (Kite) and the ad service (rewards/).
#pragma once

#include <string>

#include "framework/kite.h"
#include "platform/core/object.h"

class CoinPurchase : public Kite {
 public:
  std::string packageName;  // the name last passed to GetCoins
  static inline lw::Ref<CoinPurchase> Static;

  void GetCoins(const std::string& name);

 protected:
  void Start() override;
};
