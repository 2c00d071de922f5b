// The main menu: dispatches the main menu's buttons by name (garage, settings, quit,
// coin store, privacy, VR switch, reward offer, first-time bonus, rating, more games),
// writes the first-run defaults and publishes the panels other screens switch between.
// Depends on menus.h, total_currency.h, first_run.h, framework (Kite, event hub) and
// platform (store, time, OS links).
#pragma once

#include <string>

#include "framework/kite.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class MainMenu : public Kite {
 public:
  int Download_Bouns_Coins = 0;  // coins of the first-time bonus
  static inline lw::Ref<MainMenu> Static;
  lw::Ref<lw::GameObject> FirstTime_Bouns;    // first-time download bonus popup
  lw::Ref<lw::GameObject> FirstTime_VR_Mode;  // first-run VR popup, also grants the bonus
  lw::Ref<lw::GameObject> PrivacyPanel;
  lw::Ref<lw::GameObject> GameModeSelectionPanel;
  lw::Ref<lw::GameObject> LocationSelectionPanel;
  lw::Ref<lw::GameObject> MenuPopUpPromotion;
  lw::Ref<lw::GameObject> MainMenu_Panel;
  lw::Ref<lw::GameObject> CarSelectionPanel;
  lw::Ref<lw::GameObject> CoinStorePanel;
  lw::Ref<lw::GameObject> SettingPanel;
  lw::Ref<lw::GameObject> QuitPanel_Normal;
  lw::Ref<lw::GameObject> backBtnSetting;     // shown together with the privacy panel
  static inline bool isLevelLoading = false;  // a ride is loading: the back key is ignored
  lw::Ref<lw::GameObject> Reward_Offer;

  // Links, from the product settings.
  std::string storeAppUrlPrefix;  // ends in "?id="; the app id follows
  std::string developerPageUrl;

  void OnButtonClick(const KiteSender& sender, const KiteEventArgs* args) override;

  void ShowRewardOffer();
  void DisableRewardOffer();
  void WatchRewardforCoins();  // asks the ad service for a "freecoins" video
  void ClosePopUpPromoAds();
  void VRModeCahange(const KiteSender& sender, const KiteEventArgs* args);
  // Opens the coin store from the screens that have a way there (0, 1, 4, 5, 13, 14).
  void cashMethod();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void GrantFirstTimeBonus(lw::GameObject* popup, bool withSound);
};
