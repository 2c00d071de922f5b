/*
 * Turns named button presses into panel changes and keeps the shared record of current and
 * previous screen in step with them. Start tells a first run from a later one by a stored key and
 * shows the VR popup while its bonus is still owed. Presses arrive in OnButtonClick, which leaves
 * the coin store to cashMethod and both popup bonuses to GrantFirstTimeBonus. Other screens reach
 * the panels through Static, set in Start, and share isLevelLoading, which LevelSelection sets
 * when a ride begins to load and OnEnable clears here.
 */
#include "menus/main_menu.h"

#include "framework/pref_keys.h"
#include "menus/first_run.h"
#include "menus/menu_services.h"
#include "menus/menus.h"
#include "menus/total_currency.h"
#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/services/os.h"
#include "platform/store/store.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(MainMenu::Static),
                                 LW_CLASS_FIELD(MainMenu::isLevelLoading)};

}  // namespace

void MainMenu::Awake() {
  // Vsync is switched off so that the target of 25 frames a second, 40 ms each, sets the pace.
  lw::Time::SetVSyncCount(0);
  lw::Time::SetTargetFrameRate(25);
}

void MainMenu::Start() {
  Static = this;
  // Only the presence of the key counts, not its value.
  if (lw::PlayerPrefs::HasKey(PrefKeys::FirstTime)) {
    Menus::currentMenu = MenuStates::MainMenu;
    if (PrivacyPanel) PrivacyPanel->SetActive(false);
    // A first start that ended while the VR popup showed: its bonus is still due.
    if (lw::PlayerPrefs::HasKey(PrefKeys::VRBonusPending) && FirstTime_VR_Mode) {
      FirstTime_VR_Mode->SetActive(true);
    }
  } else {
    WriteFirstRunDefaults();
    // Committed with the first-run block, so no quit or crash can lose the bonus.
    lw::PlayerPrefs::SetInt(PrefKeys::VRBonusPending, PrefKeys::kPresent);
    if (FirstTime_VR_Mode) FirstTime_VR_Mode->SetActive(true);
  }
  if (MenuServices::AdServiceReady()) {
    MenuServices::UpdateRewardVideoAvailability();
    MenuServices::RaiseRewardVideoCheck();
  } else {
    // The service is still starting (or absent): the free-coins buttons show what is known
    // now (no video yet), not the scene's first look; a loaded video updates them.
    MenuServices::RaiseRewardVideoCheck();
  }
}

void MainMenu::OnEnable() {
  Kite::OnEnable();
  // Clears the flag left by LevelSelection::LoadingGame; if it stayed set, the back key would
  // remain ignored after returning to the menu.
  isLevelLoading = false;
  KiteEvents::Subscribe(KiteEvents::VRModeChange, this, &MainMenu::VRModeCahange);
}

void MainMenu::OnDisable() {
  Kite::OnDisable();
  // Must name the same event and method as the subscription in OnEnable, so that each enable is
  // matched by one removal.
  KiteEvents::Unsubscribe(KiteEvents::VRModeChange, this, &MainMenu::VRModeCahange);
}

// Dispatch is by exact text, so the odd spellings and the space in "Btn_VR Mode" are part of the
// contract with the scene's buttons. An unknown name does nothing.
void MainMenu::OnButtonClick(const KiteSender& sender, const KiteEventArgs*) {
  const std::string name = sender.Text();
  if (name == "Btn_Next") {
    Menus::currentMenu = MenuStates::CarSelectionsPanel;
    Menus::previousMenu = MenuStates::MainMenu;
    PlayerSingleShotSound("Scroll");
    Menus::ShowPanel(CarSelectionPanel.get(), PanelTween::CarGaragePanel);
    Menus::HidePanel(MainMenu_Panel.get());
  } else if (name == "Btn_Option") {
    // previousMenu is left alone here and in the quit branch; only currentMenu changes.
    Menus::currentMenu = MenuStates::SettingPanel;
    PlayerSingleShotSound("Scroll");
    Menus::ShowPanel(SettingPanel.get(), PanelTween::SettingPanel);
    Menus::HidePanel(MainMenu_Panel.get());
  } else if (name == "Btn_Exit") {
    Menus::currentMenu = MenuStates::QuitPanel;
    PlayerSingleShotSound("Scroll");
    Menus::ShowPanel(QuitPanel_Normal.get(), PanelTween::QuitPanelNormal);
    Menus::HidePanel(MainMenu_Panel.get());
  } else if (name == "Btn_CoinStore" || name == "Btn_CoinBg") {
    cashMethod();
  } else if (name == "Btn_Privacy") {
    Menus::currentMenu = MenuStates::PrivacyPanel;
    Menus::previousMenu = MenuStates::SettingPanel;
    // When the panel is already open only its tween is replayed, and the early return leaves the
    // back button as it is.
    if (PrivacyPanel && PrivacyPanel->activeSelf()) {
      KiteEvents::Raise(KiteEvents::PlayMenuTween, PanelTween::PrivacyPanel);
      return;
    }
    if (PrivacyPanel) PrivacyPanel->SetActive(true);
    if (backBtnSetting) backBtnSetting->SetActive(true);
  } else if (name == "Btn_VR Mode") {
    // This object is itself subscribed while enabled, so the event also comes back to
    // VRModeCahange, which only logs it.
    KiteEvents::Raise(KiteEvents::VRModeChange);
  } else if (name == "Btn_Menu_VideoAvialable") {
    if (Reward_Offer) Reward_Offer->SetActive(true);
  } else if (name == "Download_Bouns") {
    PlayerSingleShotSound("DownloadReward");
    // The active test makes the grant single: GrantFirstTimeBonus hides the popup, so a second
    // press plays the sound but adds no coins.
    if (FirstTime_Bouns && FirstTime_Bouns->activeSelf()) {
      GrantFirstTimeBonus(FirstTime_Bouns.get(), true);
    }
  } else if (name == "FirtTime_VRMode") {
    if (FirstTime_VR_Mode && FirstTime_VR_Mode->activeSelf()) {
      GrantFirstTimeBonus(FirstTime_VR_Mode.get(), false);
      // In the same commit as the coins: granted once, whatever happens after.
      lw::PlayerPrefs::DeleteKey(PrefKeys::VRBonusPending);
    }
  } else if (name == "RateUS_Btn") {
#ifdef __ANDROID__
    // On other platforms this branch is empty and the button does nothing.
    lw::OS::OpenURL(storeAppUrlPrefix + lw::OS::identifier());
#endif
  } else if (name == "Btn_MoreGames") {
    lw::OS::OpenURL(developerPageUrl);
  }
}

// Both popups pay the same Download_Bouns_Coins. The popup is dereferenced without a check, so
// callers must pass an existing one, as both branches of OnButtonClick do.
void MainMenu::GrantFirstTimeBonus(lw::GameObject* popup, bool withSound) {
  // The popup goes first, so a second press finds it inactive and grants nothing.
  popup->SetActive(false);
  if (withSound) PlayerSingleShotSound("CoinIncrement");
  TotalCurrency::CountedAdd(Download_Bouns_Coins);
}

void MainMenu::ShowRewardOffer() {
  PlayerSingleShotSound("Click");
  if (Reward_Offer) Reward_Offer->SetActive(true);
}

void MainMenu::DisableRewardOffer() {
  PlayerSingleShotSound("Click");
  if (Reward_Offer) Reward_Offer->SetActive(false);
}

void MainMenu::WatchRewardforCoins() {
  PlayerSingleShotSound("Click");
  if (Reward_Offer) Reward_Offer->SetActive(false);
  // No coins are added here; this only asks for the video, after the offer has been closed.
  MenuServices::ShowRewardedVideo("freecoins");
}

void MainMenu::ClosePopUpPromoAds() {
  if (MenuPopUpPromotion && MenuPopUpPromotion->activeSelf()) MenuPopUpPromotion->SetActive(false);
}

void MainMenu::VRModeCahange(const KiteSender&, const KiteEventArgs*) {
  lw::Log::Info("VR Mode Change From Main Menu");
}

void MainMenu::cashMethod() {
  // Kept in a local because currentMenu is overwritten below, and the old value is needed as
  // previousMenu. Opened from the locations, the record becomes CoinStorePanel with
  // LocationSelectionPanel as previous.
  const MenuStates from = Menus::currentMenu;
  lw::GameObject* leaving = nullptr;
  switch (from) {
    case MenuStates::MainMenu:
      PlayerSingleShotSound("Scroll");
      leaving = MainMenu_Panel.get();
      break;
    case MenuStates::CarSelectionsPanel:
      leaving = CarSelectionPanel.get();
      break;
    case MenuStates::LocationSelectionPanel:
      leaving = LocationSelectionPanel.get();
      break;
    case MenuStates::GameModeSelectionPanel:
      leaving = GameModeSelectionPanel.get();
      break;
    case MenuStates::GameMode:
      // The VR choice panel and the gamepad dialogue are not fields of this class, so they are
      // looked up through MenuServices.
      leaving = MenuServices::VrChoicePanel();
      break;
    case MenuStates::GameModeStatus:
      leaving = MenuServices::GamePadDialogue();
      break;
    default:
      // Other screens change nothing. This includes the coin store itself, so a second press
      // cannot record the store as its own previous screen.
      return;
  }
  Menus::currentMenu = MenuStates::CoinStorePanel;
  Menus::previousMenu = from;
  Menus::ShowPanel(CoinStorePanel.get(), PanelTween::CoinStore);
  Menus::HidePanel(leaving);
  if (MenuServices::AdServiceReady()) MenuServices::UpdateRewardVideoAvailability();
}
