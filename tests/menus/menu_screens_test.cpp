// The menu screens' finer rules: the coin store's way in and out from every screen (and
// which lists scroll back), the tween of a panel that is already up, back on a loading
// screen, the quit panel's muted case and call order, the main menu's lifecycle and the
// popup and store operations that ask the ad service for a video.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/reward_events.h"
#include "menu_fixture.h"
#include "menus/coin_purchase.h"
#include "menus/exit_game.h"
#include "menus/game_play_mode_selection.h"
#include "menus/main_menu.h"
#include "menus/menu_back_button.h"
#include "menus/menus.h"
#include "platform/core/dispatcher.h"
#include "platform/core/time.h"
#include "platform/input/key_code.h"
#include "platform/services/rewarded_video.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "rewards/ad_manager.h"

namespace {

using lw::PlayerPrefs;
using menutest::EventRecorder;
using S = MenuStates;

// An ad service that never answers: the tests say themselves whether it has started.
class SilentAds : public lw::RewardedVideoProvider {
 public:
  void Start(std::function<void()>) override {}
  void Load(const std::string&, const lw::AdRequest&, LoadDone) override {}
};

class ReviewMenusTest : public menutest::MenuWorld {
 protected:
  ReviewMenusTest() {
    lw::AdServices::Install(&ads);
    PlayerPrefs::SetInt("FirstTime", 1);  // not the first run
  }
  ~ReviewMenusTest() override {
    lw::MainThread::RunPending();
    lw::AdServices::Install(nullptr);
  }

  // Every panel as a plain object, all active as a scene would leave them before the
  // menu starts; `withAds` adds an ad service object.
  void MakeMenu(bool withAds = false) {
    // When Build returns, the objects have woken but the menu has not started; that happens in the
    // first world.Step(). Tests use the gap to set state that the start reads. The raw pointers
    // stored here do not own anything.
    Build([&] {
      menutest::MenuPanels m = menutest::MakeMenuPanels({"promo"});
      menu = m.menu;
      back = m.back;
      panels = m.panels;
      scrolls = m.scrolls;
      menu->MenuPopUpPromotion = panels["promo"];
      exitGame = lw::NewGameObject("QuitButtons")->AddComponent<ExitGame>();
      exitGame->Quit_Promo_link1 = "https://promo.example/1";
      exitGame->Quit_Promo_link2 = "https://promo.example/2";
      purchase = lw::NewGameObject("StoreButtons")->AddComponent<CoinPurchase>();
      if (withAds) lw::NewGameObject("AdManager")->AddComponent<AdManager>();
    });
  }

  void ShowOnly(const std::string& name) {
    // Every panel is written, not just the named one, so no state is carried over from an earlier
    // row. A name that is not a key would switch them all off.
    for (auto& [key, go] : panels) go->SetActive(key == name);
  }
  // Also switches the given panels on, on top of `name`.
  void ShowOnly(const std::string& name, const std::vector<std::string>& alsoUp) {
    // The single-name version goes first because it switches off everything else, and would undo
    // the extra panels if it ran after them.
    ShowOnly(name);
    for (const std::string& up : alsoUp) panels[up]->SetActive(true);
  }
  // This reads the panel's own switch and ignores its parents. The name must be a key of `panels`,
  // since operator[] inserts a null pointer for an unknown one.
  bool Active(const std::string& name) { return panels[name]->activeSelf(); }
  void BackKey() {
    world.input().SetKey(lw::KeyCode::Escape, true);
    world.Step();
    world.input().SetKey(lw::KeyCode::Escape, false);
    world.Step();
  }

  SilentAds ads;
  MainMenu* menu = nullptr;
  MenuBackButton* back = nullptr;
  ExitGame* exitGame = nullptr;
  CoinPurchase* purchase = nullptr;
  std::map<std::string, lw::GameObject*> panels;
  std::map<std::string, lw::Scrollbar*> scrolls;
};

TEST_F(ReviewMenusTest, CoinStoreOpensOnlyFromItsSixScreensAndReturnsToEach) {
  MakeMenu();
  world.Step();
  struct Row {
    S from;
    const char* panel;
    bool opens;
    bool scrollSound;       // only the main menu's way in sounds "Scroll"
    bool storeScrollReset;  // the VR choice panel and the gamepad dialogue keep it
  };
  // The first six rows open the store and the last four refuse it. The loading row borrows the
  // "vr" panel, so a refused press has something visible to leave alone.
  const Row rows[] = {
      {S::MainMenu, "main", true, true, true},
      {S::CarSelectionsPanel, "garage", true, false, true},
      {S::LocationSelectionPanel, "location", true, false, true},
      {S::GameModeSelectionPanel, "mode", true, false, true},
      {S::GameMode, "vr", true, false, false},
      {S::GameModeStatus, "gamepad", true, false, false},
      {S::QuitPanel, "quit", false, false, false},
      {S::SettingPanel, "settings", false, false, false},
      {S::PrivacyPanel, "privacy", false, false, false},
      {S::loading, "vr", false, false, false},
  };
  // Only the listed events are recorded, so an empty list below means that no single-shot sound
  // was raised; it says nothing about tweens.
  EventRecorder events({&KiteEvents::PlaySingleShotSound});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("from ") + std::to_string(static_cast<int>(row.from)));
    ShowOnly(row.panel);
    // The screen state and the visible panel are set separately, and each row has to keep them in
    // agreement, as they would be in play.
    Menus::currentMenu = row.from;
    Menus::previousMenu = S::QuitPanel;  // a value none of the rows writes
    // A value other than zero is needed to tell a list that was scrolled back from one that was
    // left alone.
    scrolls["store"]->SetValue(0.7f);
    events.seen.clear();

    Press("Btn_CoinStore");
    if (!row.opens) {
      EXPECT_EQ(Menus::currentMenu, row.from);
      EXPECT_EQ(Menus::previousMenu, S::QuitPanel);
      EXPECT_FALSE(Active("store"));
      EXPECT_TRUE(Active(row.panel));
      EXPECT_TRUE(events.seen.empty());
      continue;
    }
    EXPECT_EQ(Menus::currentMenu, S::CoinStorePanel);
    // The screen left behind is remembered here, and it is what the store's back button returns
    // to. From the garage, previousMenu becomes CarSelectionsPanel, and the garage is current
    // again after the way back.
    EXPECT_EQ(Menus::previousMenu, row.from);
    EXPECT_TRUE(Active("store"));
    EXPECT_FALSE(Active(row.panel));
    EXPECT_EQ(events.Count("PlaySingleShotSound:Scroll"), row.scrollSound ? 1 : 0);

    events.seen.clear();
    Press("Btn_Back_CoinStore");
    EXPECT_EQ(Menus::currentMenu, row.from);
    EXPECT_TRUE(Active(row.panel));
    EXPECT_FALSE(Active("store"));
    // From the garage the scroll goes from 0.7 to 0, while from the VR choice panel it is still
    // 0.7 after the round trip.
    EXPECT_FLOAT_EQ(scrolls["store"]->value(), row.storeScrollReset ? 0.0f : 0.7f);
    // The whole list is compared, so leaving the store must sound one click and nothing more, even
    // towards the main menu, whose way in also sounds "Scroll".
    EXPECT_EQ(events.seen, std::vector<std::string>{"PlaySingleShotSound:Click"});
  }
}

TEST_F(ReviewMenusTest, LeavingAListScrollsOnlyThatListBack) {
  MakeMenu();
  world.Step();
  struct Row {
    S current;
    const char* shown;
    const char* resetScroll;  // nullptr: no list is touched
  };
  const Row rows[] = {
      {S::CarSelectionsPanel, "garage", "garage"},
      {S::LocationSelectionPanel, "location", "location"},
      {S::GameModeSelectionPanel, "mode", "mode"},
      {S::MainMenu, "main", nullptr},
      {S::SettingPanel, "settings", nullptr},
      {S::GameMode, "vr", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    ShowOnly(row.shown);
    Menus::currentMenu = row.current;
    // All the lists, the store's included, start at 0.6, so a reset that touches a neighbouring
    // list shows up as well as a missing one.
    for (auto& [name, scroll] : scrolls) scroll->SetValue(0.6f);
    KiteEvents::Raise(KiteEvents::OnBackButtonPress);
    for (const auto& [name, scroll] : scrolls) {
      // The null check has to come first, because comparing a std::string with a null pointer is
      // undefined. In the garage row only "garage" expects 0; in the main menu row every list
      // expects 0.6.
      const bool reset = row.resetScroll && name == row.resetScroll;
      EXPECT_FLOAT_EQ(scroll->value(), reset ? 0.0f : 0.6f) << name;
    }
  }
}

TEST_F(ReviewMenusTest, BackToAPanelThatIsAlreadyUpPlaysItsTweenUnlessItIsActivatedDirectly) {
  MakeMenu();
  world.Step();
  struct Row {
    S current;
    S previous;
    const char* shown;
    const char* target;  // already up as well
    const char* tween;   // nullptr: none
  };
  // `previous` decides the target only in the store rows. Elsewhere the current screen does: the
  // location row goes to "mode" although its previous screen is MainMenu.
  const Row rows[] = {
      {S::MainMenu, S::MainMenu, "main", "quit", "QuitPanelNormal"},
      {S::CarSelectionsPanel, S::MainMenu, "garage", "main", "MainMenu"},
      {S::QuitPanel, S::MainMenu, "quit", "main", "MainMenu"},
      {S::LocationSelectionPanel, S::MainMenu, "location", "mode", "ModeSelectionPanel"},
      {S::GameModeSelectionPanel, S::MainMenu, "mode", "garage", "CarGaragePanel"},
      {S::SettingPanel, S::MainMenu, "settings", "main", "MainMenu"},
      {S::CoinStorePanel, S::LocationSelectionPanel, "store", "location", "LocationSelectionPanel"},
      {S::CoinStorePanel, S::GameMode, "store", "vr", "GameModePanel"},
      {S::CoinStorePanel, S::GameModeStatus, "store", "gamepad", "GamePadDialogue"},
      // The VR choice panel and the gamepad dialogue switch their neighbours directly.
      {S::GameMode, S::MainMenu, "vr", "location", nullptr},
      {S::GameModeStatus, S::MainMenu, "gamepad", "vr", nullptr},
  };
  EventRecorder events({&KiteEvents::PlayMenuTween});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.shown) + " -> " + row.target);
    // Both panels are up before the step back, so a tween that was played only when a panel
    // changes from off to on would be missed here.
    ShowOnly(row.shown, {row.target});
    Menus::currentMenu = row.current;
    Menus::previousMenu = row.previous;
    events.seen.clear();
    KiteEvents::Raise(KiteEvents::OnBackButtonPress);
    // The recorder writes an event as its name, a colon and its argument, so the first row expects
    // "PlayMenuTween:QuitPanelNormal". A null tween expects an empty list, and must not reach the
    // string constructor.
    const std::vector<std::string> expected =
        row.tween ? std::vector<std::string>{std::string("PlayMenuTween:") + row.tween}
                  : std::vector<std::string>{};
    EXPECT_EQ(events.seen, expected);
    EXPECT_TRUE(Active(row.target));
    EXPECT_FALSE(Active(row.shown));
  }
}

TEST_F(ReviewMenusTest, BackKeyOnALoadingScreenOnlyClicks) {
  MakeMenu();
  world.Step();
  ShowOnly("vr");
  Menus::currentMenu = S::loading;
  // A real previous screen is supplied, so a step back would have somewhere to go and would show
  // in the checks.
  Menus::previousMenu = S::GameMode;
  EventRecorder events({&KiteEvents::PlaySingleShotSound, &KiteEvents::PlayMenuTween});
  BackKey();
  EXPECT_EQ(Menus::currentMenu, S::loading);
  EXPECT_EQ(Menus::previousMenu, S::GameMode);
  EXPECT_EQ(events.seen, std::vector<std::string>{"PlaySingleShotSound:Click"});
  // Every panel is checked, which catches one that was opened by mistake as well as "vr" being
  // closed.
  for (const auto& [name, go] : panels) EXPECT_EQ(go->activeSelf(), name == "vr") << name;
}

TEST_F(ReviewMenusTest, QuitPanelKeepsMutedMusicAloneAndStepsBackBeforeTheClick) {
  MakeMenu();
  world.Step();
  ShowOnly("quit");
  Menus::currentMenu = S::QuitPanel;
  EventRecorder events({&KiteEvents::OnBackButtonPress, &KiteEvents::PlaySingleShotSound,
                        &KiteEvents::StopLoopSound});
  Press("Btn_No_QuitPanel");
  EXPECT_EQ(events.seen,
            (std::vector<std::string>{"OnBackButtonPress", "PlaySingleShotSound:Click"}));
  EXPECT_EQ(Menus::currentMenu, S::MainMenu);
  EXPECT_TRUE(Active("main"));

  Press("Quit_Promo_Game_02");
  EXPECT_EQ(lw::OS::openedLinks(), std::vector<std::string>{"https://promo.example/2"});
  EXPECT_EQ(lw::Analytics::recordedNames().back(), "OpenPromoLink2Quit");

  events.seen.clear();
  PlayerPrefs::SetInt("BG", 1);  // music muted: nothing to stop
  Press("Btn_Yes_QuitPanel");
  EXPECT_TRUE(world.engine().quitRequested());
  EXPECT_TRUE(events.seen.empty());
}

TEST_F(ReviewMenusTest, MainMenuStartsTheMenuAndListensOnlyWhileActive) {
  // Both timing values and the current screen are first set to something the menu does not use, so
  // the later values can only come from the menu itself.
  lw::Time::SetVSyncCount(1);
  lw::Time::SetTargetFrameRate(60);
  Menus::currentMenu = S::SettingPanel;
  MakeMenu();
  // The frame settings are checked before the first step because they are applied on waking,
  // whereas the current screen is checked after it.
  EXPECT_EQ(lw::Time::vSyncCount(), 0);
  EXPECT_EQ(lw::Time::targetFrameRate(), 25);
  world.Step();
  EXPECT_EQ(MainMenu::Static.get(), menu);
  EXPECT_EQ(MenuBackButton::Instance.get(), back);
  EXPECT_EQ(Menus::currentMenu, S::MainMenu);
  EXPECT_FALSE(Active("privacy")) << "not the first run: the privacy panel goes";
  // The start closes the privacy panel but leaves this one up, so it does not sweep every panel
  // shut.
  EXPECT_TRUE(Active("settings"));

  // Inactive: no presses, no VR switch line; active again: a loading ride is over.
  menu->SetEnabled(false);
  // The flag is raised while the menu is disabled, so that enabling it again is what has to clear
  // it.
  MainMenu::isLevelLoading = true;
  Press("Btn_Exit");
  EXPECT_EQ(Menus::currentMenu, S::MainMenu);
  KiteEvents::Raise(KiteEvents::VRModeChange);
  // The line must be absent now, so that finding it after the second raise proves that the enabled
  // menu wrote it.
  EXPECT_FALSE(world.log().Contains("VR Mode Change From Main Menu"));
  menu->SetEnabled(true);
  EXPECT_FALSE(MainMenu::isLevelLoading);
  KiteEvents::Raise(KiteEvents::VRModeChange);
  EXPECT_TRUE(world.log().Contains("VR Mode Change From Main Menu"));
}

// A started service is asked to refresh first; either way the free-coins buttons are
// told at once, so they never show the scene's first look.
TEST_F(ReviewMenusTest, StartTellsTheFreeCoinsButtonsWhetherOrNotTheAdServiceHasStarted) {
  for (const bool started : {false, true}) {
    SCOPED_TRACE(started);
    EventRecorder events({&RewardEvents::CheckIfRewaredVideoAvailable});
    MakeMenu(true);
    AdManager::isAdServiceInitialized = started;  // the ad object has woken up by now
    world.Step();
    // The refresh itself raises the check only in the menu scene; this one is not it.
    EXPECT_EQ(events.Count("CheckIfRewaredVideoAvailable"), 1);
    lw::Destroy(menu->gameObject());
    lw::Destroy(AdManager::Instance()->gameObject());
    world.Step();
  }
}

TEST_F(ReviewMenusTest, PopupAndStoreButtonsAskForAFreeCoinsVideo) {
  MakeMenu(true);
  world.Step();
  ShowOnly("main");
  EventRecorder events({&KiteEvents::PlaySingleShotSound});

  menu->ShowRewardOffer();
  EXPECT_TRUE(Active("offer"));
  menu->DisableRewardOffer();
  EXPECT_FALSE(Active("offer"));
  // One click comes from showing the offer and one from closing it. The record is not cleared, so
  // showing it again and choosing to watch brings the count to 4 below.
  EXPECT_EQ(events.Count("PlaySingleShotSound:Click"), 2);

  menu->ShowRewardOffer();
  EXPECT_EQ(AdManager::rewardCallerName, "");
  menu->WatchRewardforCoins();
  EXPECT_FALSE(Active("offer"));
  EXPECT_EQ(events.Count("PlaySingleShotSound:Click"), 4);
  EXPECT_EQ(AdManager::rewardCallerName, "freecoins");

  panels["promo"]->SetActive(true);
  menu->ClosePopUpPromoAds();
  EXPECT_FALSE(Active("promo"));
  menu->ClosePopUpPromoAds();  // already shut: stays shut
  EXPECT_FALSE(Active("promo"));

  // Only the store's watch button asks for a video; every name is kept.
  EXPECT_EQ(CoinPurchase::Static.get(), purchase);
  // The earlier request left "freecoins" here, so it is emptied to show that the coin pack's name
  // asks for no video.
  AdManager::rewardCallerName.clear();
  purchase->GetCoins("Coins_5000");
  EXPECT_EQ(purchase->packageName, "Coins_5000");
  EXPECT_EQ(AdManager::rewardCallerName, "");
  purchase->GetCoins("Btn_Store_Watch_Now");
  EXPECT_EQ(purchase->packageName, "Btn_Store_Watch_Now");
  EXPECT_EQ(AdManager::rewardCallerName, "freecoins");
}

}  // namespace
