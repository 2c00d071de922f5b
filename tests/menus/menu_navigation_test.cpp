// The menu screens: the main menu's buttons, the first run, the first-time bonus, the
// coin store's way in and out, the back navigation table and the quit panel.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "menu_fixture.h"
#include "menus/exit_game.h"
#include "menus/game_play_mode_selection.h"
#include "menus/main_menu.h"
#include "menus/menu_back_button.h"
#include "menus/menus.h"
#include "menus/total_currency.h"
#include "platform/input/key_code.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"

namespace {

using lw::PlayerPrefs;
using menutest::EventRecorder;
using S = MenuStates;

// A menu with every panel as a plain object, the back navigation and the VR choice panel.
class MenuNavigationTest : public menutest::MenuWorld {
 protected:
  // Runs before the test body, so the value is stored by the time MakeMenu starts the menu. A test
  // that wants a first run deletes the prefs itself before it calls MakeMenu.
  void SetUp() override {
    PlayerPrefs::SetInt("FirstTime", 1);  // not the first run, unless a test says so
  }

  // Fills menu, back, panels and scrolls, which are null or empty until then, so a test calls this
  // before it uses them. A second call overwrites all four; the first-run test destroys the old
  // menu before it makes another.
  void MakeMenu() {
    Build([&] {
      menutest::MenuPanels m = menutest::MakeMenuPanels({"vrIntro", "bonus"});
      menu = m.menu;
      back = m.back;
      panels = m.panels;
      scrolls = m.scrolls;
      menu->Download_Bouns_Coins = 300;
      menu->developerPageUrl = "https://dev.example";
      menu->storeAppUrlPrefix = "https://store.example?id=";
      menu->FirstTime_VR_Mode = panels["vrIntro"];
      menu->FirstTime_Bouns = panels["bonus"];
      lw::NewGameObject("QuitPanel")->AddComponent<ExitGame>()->Quit_Promo_link1 =
          "https://promo.example/1";
    });
    // Start-up can switch panels by itself (a first run shows the VR introduction), so the frame
    // runs before ShowOnly; in the other order it could undo what ShowOnly set.
    world.Step();
    ShowOnly("main");
  }

  // Switches the objects directly and leaves Menus::currentMenu and previousMenu alone, so a test
  // that depends on the state sets it by hand as well.
  void ShowOnly(const std::string& name) {
    for (auto& [key, go] : panels) {
      if (key != "vr") go->SetActive(key == name);
    }
    // The VR choice panel carries its own behaviour; keep it apart from the others.
    panels["vr"]->SetActive(name == "vr");
  }
  // The name must be a key that MakeMenu filled in: operator[] would insert a null pointer for an
  // unknown one, and the call would go through it.
  bool Active(const std::string& name) { return panels[name]->activeSelf(); }
  // The second step lets the engine see the key released, so that the next call counts as a new
  // press and not as a key still held.
  void BackKey() {
    world.input().SetKey(lw::KeyCode::Escape, true);
    world.Step();
    world.input().SetKey(lw::KeyCode::Escape, false);
    world.Step();
  }

  MainMenu* menu = nullptr;
  MenuBackButton* back = nullptr;
  std::map<std::string, lw::GameObject*> panels;
  std::map<std::string, lw::Scrollbar*> scrolls;
};

// A state and a panel before the back step, and what must hold after it. The previous state
// matters where a screen has several ways in: the coin store rows differ in it and so end on
// different panels.
struct BackCase {
  S current;
  S previous;
  const char* shown;  // the panel up before the back press
  S expected;
  // nullptr means that no panel in the map may be up. Leaving the privacy panel changes the state
  // but raises no panel, and ShowOnly had already put the settings panel away.
  const char* expectedShown;  // the panel up afterwards
};

TEST_F(MenuNavigationTest, BackWalksTheScreenGraphInReverse) {
  MakeMenu();
  // Two rows end where they began. The store with SettingPanel as its previous state has no screen
  // to return to, and the loading state has no step back, so state and panel both stay.
  const BackCase cases[] = {
      {S::MainMenu, S::MainMenu, "main", S::QuitPanel, "quit"},
      {S::CarSelectionsPanel, S::MainMenu, "garage", S::MainMenu, "main"},
      {S::QuitPanel, S::MainMenu, "quit", S::MainMenu, "main"},
      {S::LocationSelectionPanel, S::GameModeSelectionPanel, "location", S::GameModeSelectionPanel,
       "mode"},
      {S::GameModeSelectionPanel, S::CarSelectionsPanel, "mode", S::CarSelectionsPanel, "garage"},
      {S::CoinStorePanel, S::MainMenu, "store", S::MainMenu, "main"},
      {S::CoinStorePanel, S::CarSelectionsPanel, "store", S::CarSelectionsPanel, "garage"},
      {S::CoinStorePanel, S::LocationSelectionPanel, "store", S::LocationSelectionPanel,
       "location"},
      {S::CoinStorePanel, S::GameModeSelectionPanel, "store", S::GameModeSelectionPanel, "mode"},
      {S::CoinStorePanel, S::GameMode, "store", S::GameMode, "vr"},
      {S::CoinStorePanel, S::GameModeStatus, "store", S::GameModeStatus, "gamepad"},
      {S::CoinStorePanel, S::SettingPanel, "store", S::CoinStorePanel, "store"},
      {S::PrivacyPanel, S::SettingPanel, "privacy", S::SettingPanel, nullptr},
      {S::PrivacyPanel, S::MainMenu, "privacy", S::MainMenu, nullptr},
      {S::SettingPanel, S::MainMenu, "settings", S::MainMenu, "main"},
      {S::GameMode, S::LocationSelectionPanel, "vr", S::LocationSelectionPanel, "location"},
      {S::GameModeStatus, S::GameMode, "gamepad", S::GameMode, "vr"},
      {S::loading, S::GameMode, "vr", S::loading, "vr"},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(std::string("from ") + std::to_string(static_cast<int>(c.current)) + " / " +
                 std::to_string(static_cast<int>(c.previous)));
    ShowOnly(c.shown);
    Menus::currentMenu = c.current;
    Menus::previousMenu = c.previous;
    // Raising the event directly tests the navigation step alone, without the key handling in
    // front of it, which a loading ride can block.
    KiteEvents::Raise(KiteEvents::OnBackButtonPress);
    EXPECT_EQ(Menus::currentMenu, c.expected);
    for (const auto& [name, go] : panels) {
      // The null check has to come first, because a std::string must not be compared with a null
      // pointer. For a null row the result is false for each panel, so each must be down.
      const bool shouldShow = c.expectedShown && name == c.expectedShown;
      EXPECT_EQ(go->activeSelf(), shouldShow) << name;
    }
  }
}

TEST_F(MenuNavigationTest, BackKeyAndBackButtonsPlayAClickAndHonourALoadingRide) {
  MakeMenu();
  // Created after MakeMenu, so sounds from start-up are not in the counts. The counts below are
  // running totals: 1 after the key, 2 after the button.
  EventRecorder events({&KiteEvents::PlaySingleShotSound});
  BackKey();
  EXPECT_EQ(Menus::currentMenu, S::QuitPanel);
  EXPECT_EQ(events.Count("PlaySingleShotSound:Click"), 1);

  Press("Btn_Back_SettingPanel");  // any back button: one step back
  EXPECT_EQ(Menus::currentMenu, S::MainMenu);
  EXPECT_TRUE(Active("main"));
  EXPECT_EQ(events.Count("PlaySingleShotSound:Click"), 2);
  // From the main menu a back step would lead to the quit panel, so staying on MainMenu shows that
  // the longer name matched no back button.
  Press("Btn_Back_SettingPanelX");
  EXPECT_EQ(Menus::currentMenu, S::MainMenu) << "names must match exactly";

  // This flag stops the key before its click, hence the count stays at 2. The state
  // MenuStates::loading is a separate case, in which the key still clicks but moves nowhere.
  MainMenu::isLevelLoading = true;
  BackKey();
  EXPECT_EQ(Menus::currentMenu, S::MainMenu) << "a loading ride ignores the back key";
  EXPECT_EQ(events.Count("PlaySingleShotSound:Click"), 2);
}

TEST_F(MenuNavigationTest, CoinStoreOpensFromListedScreensAndReturnsScrolledToTheTop) {
  MakeMenu();
  Press("Btn_Next");
  EXPECT_EQ(Menus::currentMenu, S::CarSelectionsPanel);
  EXPECT_TRUE(Active("garage"));
  EXPECT_FALSE(Active("main"));

  Press("Btn_CoinBg");
  EXPECT_EQ(Menus::currentMenu, S::CoinStorePanel);
  // The previous state serves as the return address: the back step below reads it to choose the
  // garage.
  EXPECT_EQ(Menus::previousMenu, S::CarSelectionsPanel);
  EXPECT_TRUE(Active("store"));
  EXPECT_FALSE(Active("garage"));
  // Moved off zero first, so that the check for 0 after the back step cannot pass on a scrollbar
  // that was left untouched.
  scrolls["store"]->SetValue(0.7f);
  BackKey();
  EXPECT_EQ(Menus::currentMenu, S::CarSelectionsPanel);
  EXPECT_TRUE(Active("garage"));
  EXPECT_FALSE(Active("store"));
  EXPECT_EQ(scrolls["store"]->value(), 0.0f);

  // Settings has no way into the store.
  ShowOnly("settings");
  Menus::currentMenu = S::SettingPanel;
  Press("Btn_CoinStore");
  EXPECT_EQ(Menus::currentMenu, S::SettingPanel);
  EXPECT_FALSE(Active("store"));
  EXPECT_TRUE(Active("settings"));
}

TEST_F(MenuNavigationTest, MainMenuButtonsSwitchPanelsWithTheirSounds) {
  MakeMenu();
  EventRecorder events(
      {&KiteEvents::PlaySingleShotSound, &KiteEvents::PlayMenuTween, &KiteEvents::VRModeChange});
  struct Row {
    const char* button;
    S expected;
    const char* shown;
  };
  for (const Row& row :
       {Row{"Btn_Option", S::SettingPanel, "settings"}, Row{"Btn_Exit", S::QuitPanel, "quit"},
        Row{"Btn_CoinStore", S::CoinStorePanel, "store"}}) {
    SCOPED_TRACE(row.button);
    ShowOnly("main");
    Menus::currentMenu = S::MainMenu;
    // Panel, state and record are reset for each row, so a count of 1 belongs to this one press.
    events.seen.clear();
    Press(row.button);
    EXPECT_EQ(Menus::currentMenu, row.expected);
    EXPECT_TRUE(Active(row.shown));
    EXPECT_FALSE(Active("main"));
    EXPECT_EQ(events.Count("PlaySingleShotSound:Scroll"), 1);
  }

  // A panel that is already up plays its menu tween instead of being activated again.
  ShowOnly("main");
  panels["garage"]->SetActive(true);
  Menus::currentMenu = S::MainMenu;
  events.seen.clear();
  Press("Btn_Next");
  EXPECT_EQ(events.Count("PlayMenuTween:CarGaragePanel"), 1);

  ShowOnly("settings");
  Press("Btn_Privacy");
  EXPECT_EQ(Menus::currentMenu, S::PrivacyPanel);
  // The state was last set by hand to MainMenu, and ShowOnly changed just the panel, so the
  // privacy button itself must have written SettingPanel as the place to return to.
  EXPECT_EQ(Menus::previousMenu, S::SettingPanel);
  EXPECT_TRUE(Active("privacy"));
  EXPECT_TRUE(Active("backBtn"));
  Press("Btn_Privacy");
  EXPECT_EQ(events.Count("PlayMenuTween:PrivacyPanel"), 1);

  Press("Btn_VR Mode");
  EXPECT_EQ(events.Count("VRModeChange"), 1);
  EXPECT_TRUE(world.log().Contains("VR Mode Change From Main Menu"));

  Press("Btn_MoreGames");
  Press("RateUS_Btn");  // the store page opens on Android only
  // Comparing the whole list also shows that the rate button added no link, although MakeMenu gave
  // the menu a store prefix.
  EXPECT_EQ(lw::OS::openedLinks(), std::vector<std::string>{"https://dev.example"});
  Press("Btn_Menu_VideoAvialable");
  EXPECT_TRUE(Active("offer"));
}

TEST_F(MenuNavigationTest, FirstRunWritesTheDefaultsOnceAndShowsTheVrIntroduction) {
  // Must come before MakeMenu: it removes the FirstTime value from SetUp, so the 1 read below was
  // written by the menu's own start-up.
  PlayerPrefs::DeleteAll();
  MakeMenu();
  panels["vrIntro"]->SetActive(true);  // MakeMenu's ShowOnly hid it; the menu had shown it
  EXPECT_EQ(PlayerPrefs::GetInt("FirstTime"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("VrMode"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Bike0"), 3);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SteerSpeed"), 14.0f);

  // The VR introduction grants the bonus once, counted, without a sound.
  TotalCurrency* wallet = nullptr;
  Build([&] {
    auto* go = lw::NewGameObject("CoinLabel");
    wallet = go->AddComponent<TotalCurrency>();
    wallet->TotalCurrencytext = go->AddComponent<lw::Text>();
  });
  world.Step();
  EventRecorder events({&KiteEvents::PlaySingleShotSound});
  Press("FirtTime_VRMode");
  EXPECT_FALSE(Active("vrIntro"));
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 300);
  EXPECT_TRUE(TotalCurrency::cashCounterBool);
  EXPECT_EQ(wallet->scoretemp, 300);
  Press("FirtTime_VRMode");
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 300) << "the popup is gone: nothing more";
  EXPECT_TRUE(events.seen.empty());

  // The download bonus sounds, and only pays while its popup is up.
  Press("Download_Bouns");
  EXPECT_EQ(events.Count("PlaySingleShotSound:DownloadReward"), 1);
  // The reward sound plays even with the popup down, but the wallet stays at 300. With the popup
  // up, the next press pays 300 more and makes 600.
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 300);
  panels["bonus"]->SetActive(true);
  Press("Download_Bouns");
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 600);
  EXPECT_EQ(events.Count("PlaySingleShotSound:CoinIncrement"), 1);

  // A later start of the menu (a new scene) writes none of the defaults again.
  PlayerPrefs::SetInt("VrMode", 0);
  // The old menu gets a frame to go away before the new one is built, so that two menus do not
  // answer the same press.
  lw::Destroy(menu->gameObject());
  world.Step();
  MakeMenu();
  // 0 differs from the first-run default of 1, so writing the defaults again would show here.
  EXPECT_EQ(PlayerPrefs::GetInt("VrMode"), 0);
}

TEST_F(MenuNavigationTest, QuitPanelQuitsStaysAndOpensPromotions) {
  MakeMenu();
  EventRecorder events({&KiteEvents::PlaySingleShotSound, &KiteEvents::StopLoopSound});
  Press("Btn_Exit");
  ASSERT_TRUE(Active("quit"));
  events.seen.clear();
  Press("Btn_No_QuitPanel");
  EXPECT_EQ(Menus::currentMenu, S::MainMenu);
  EXPECT_TRUE(Active("main"));
  EXPECT_FALSE(Active("quit"));
  EXPECT_EQ(events.Count("PlaySingleShotSound:Click"), 1);

  Press("Quit_Promo_Game_01");
  EXPECT_EQ(lw::OS::openedLinks().back(), "https://promo.example/1");
  EXPECT_EQ(lw::Analytics::recordedNames().back(), "OpenPromoLink1Quit");

  // Checked just before the press, so the request seen afterwards can come from nothing but the
  // Yes button.
  EXPECT_FALSE(world.engine().quitRequested());
  Press("Btn_Yes_QuitPanel");
  EXPECT_TRUE(world.engine().quitRequested());
  EXPECT_EQ(events.Count("StopLoopSound:MainMenuMusic"), 1);
}

}  // namespace
