#include "menus/coin_purchase.h"

#include "menus/menu_services.h"
#include "platform/core/class_state.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(CoinPurchase::Static)};

}  // namespace

void CoinPurchase::Start() { Static = this; }

void CoinPurchase::GetCoins(const std::string& name) {
  packageName = name;
  if (name == "Btn_Store_Watch_Now") MenuServices::ShowRewardedVideo("freecoins");
}
