/*
 * Start publishes the store object, and GetCoins records each button name before testing for the
 * free-coins one.
 */
#include "menus/coin_purchase.h"

#include "menus/menu_services.h"

void CoinPurchase::Start() { Static = this; }

void CoinPurchase::GetCoins(const std::string& name) {
  packageName = name;
  if (name == "Btn_Store_Watch_Now") MenuServices::ShowRewardedVideo("freecoins");
}
