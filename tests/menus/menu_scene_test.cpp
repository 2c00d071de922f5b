// The Menu scene as a player drives it: button names, first run, panels switched by
// presses and the back key, the sliding panels, and buying every bike in the garage.
#include "scenes/menu_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "framework/kite_events.h"
#include "framework/kite_tweener.h"
#include "menu_fixture.h"
#include "menus/settings_menu.h"
#include "platform/input/key_code.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"
#include "scenes/scene_sounds.h"

namespace {

using lw::PlayerPrefs;

// The amounts are chosen to be told apart in the wallet: a fresh install starts at 1000, and the
// introduction's bonus of 500 brings it to 1500.
MenuSceneDef TestDef() {
  MenuSceneDef def;
  def.firstTimeCash = 1000;
  def.downloadBonusCoins = 500;
  def.links.developerPageUrl = "https://dev.example";
  return def;
}

// Runs the real Menu scene, not loose panel objects. The constructor only hands the scene to the
// world; nothing is loaded until a test calls Open.
class MenuSceneTest : public ::testing::Test {
 protected:
  MenuSceneTest() : world({MenuScene(TestDef())}) {}

  // The first-run choice is made before Load because start-up reads it. With firstRun true nothing
  // is written, so the prefs must not already hold FirstTime. The function returns void because
  // the ASSERT macros require it.
  void Open(bool firstRun = false) {
    if (!firstRun) PlayerPrefs::SetInt("FirstTime", 1);
    ASSERT_TRUE(world.Load("Menu"));
    world.Step(10);  // past the first 0.1 s, when panel tweens would be ignored
  }
  // The result tells whether a button was there to be pressed, and a hidden one gives false. The
  // frame runs in both cases, so the effects can be checked straight after the call.
  bool Press(const std::string& name) {
    const bool pressed = lw::UiSystem::PressButton(name);
    world.Step();
    return pressed;
  }
  void BackKey() {
    world.input().SetKey(lw::KeyCode::Escape, true);
    world.Step();
    world.input().SetKey(lw::KeyCode::Escape, false);
    world.Step();
  }
  // A panel under a hidden parent counts as not shown, and so does a name that Find does not know.
  // A misspelt name would therefore pass an EXPECT_FALSE; check the same name with EXPECT_TRUE
  // somewhere too.
  bool Shown(const std::string& name) {
    lw::GameObject* go = lw::GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  // Passing true includes inactive objects, so the buttons of panels that are down are listed as
  // well. Duplicates are kept, since the uniqueness check depends on them.
  std::vector<std::string> ButtonNames() {
    std::vector<std::string> names;
    for (lw::GameObject* root : world.engine().activeScene().GetRootGameObjects()) {
      for (lw::Button* b : root->GetComponentsInChildren<lw::Button>(true)) {
        names.push_back(b->gameObject()->name);
      }
    }
    return names;
  }

  lw::testkit::TestWorld world;
};

TEST_F(MenuSceneTest, EveryButtonTheMenusNameExistsAndNoNameContainsAnother) {
  Open();
  const std::vector<std::string> names = ButtonNames();
  const std::set<std::string> unique(names.begin(), names.end());
  // The set drops repeated names, so it is smaller than the list as soon as two buttons share one.
  EXPECT_EQ(unique.size(), names.size()) << "button names are unique";
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      // Compares addresses, not text: an entry is skipped against itself, while two separate
      // buttons with equal names are still compared and fail.
      if (&a != &b) {
        // For example, "Bike_1" would be found at position 0 of "Bike_10" and fail, so a button
        // name must not be another name with something added.
        EXPECT_EQ(b.find(a), std::string::npos) << "'" << b << "' contains '" << a << "'";
      }
    }
  }
  const char* expected[] = {"Btn_Next",
                            "Btn_Option",
                            "Btn_Exit",
                            "Btn_CoinStore",
                            "Btn_CoinBg",
                            "Btn_Privacy",
                            "Btn_VR Mode",
                            "Btn_Menu_VideoAvialable",
                            "Download_Bouns",
                            "FirtTime_VRMode",
                            "RateUS_Btn",
                            "Btn_MoreGames",
                            "Btn_Back_CoinStore",
                            "Btn_Back_SettingPanel",
                            "P.Policy_Panel",
                            "GDPR_Yes",
                            "Btn_Yes_QuitPanel",
                            "Btn_No_QuitPanel",
                            "Quit_Promo_Game_01",
                            "Quit_Promo_Game_02",
                            "Btn_Store_Watch_Now",
                            "RateUsGo",
                            "MusicToggle",
                            "SoundToggle",
                            "Control_0",
                            "Control_1",
                            "Control_2"};
  // The list is a minimum: the scene may hold further buttons, such as those of the bikes and
  // locations.
  for (const char* name : expected) EXPECT_EQ(unique.count(name), 1u) << name;
  EXPECT_EQ(world.log().errors(), 0);

  // Every panel and popup the menu switches is wired.
  MainMenu* menu = MainMenu::Static.get();
  ASSERT_NE(menu, nullptr);
  // The list holds addresses of the menu's fields, so *panel is the reference itself, and the
  // check is whether it was set.
  for (const auto* panel :
       {&menu->FirstTime_Bouns, &menu->FirstTime_VR_Mode, &menu->PrivacyPanel,
        &menu->GameModeSelectionPanel, &menu->LocationSelectionPanel, &menu->MenuPopUpPromotion,
        &menu->MainMenu_Panel, &menu->CarSelectionPanel, &menu->CoinStorePanel, &menu->SettingPanel,
        &menu->QuitPanel_Normal, &menu->backBtnSetting, &menu->Reward_Offer}) {
    EXPECT_TRUE(*panel);
  }
  MenuBackButton* back = MenuBackButton::Instance.get();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->StoreScroll && back->CarSelectionScroll && back->GameModeScroll &&
              back->LevelTypeScroll);
}

TEST_F(MenuSceneTest, AFreshInstallShowsTheVrIntroductionAndItsBonusCounts) {
  Open(true);
  EXPECT_EQ(PlayerPrefs::GetInt("VrMode"), 1);
  EXPECT_TRUE(Shown("FirstTime_VR_Mode"));
  lw::Text* coins = lw::GameObject::Find(kCoinLabel)->GetComponent<lw::Text>();
  EXPECT_EQ(coins->text, "1000");
  ASSERT_TRUE(Press("FirtTime_VRMode"));
  EXPECT_FALSE(Shown("FirstTime_VR_Mode"));
  // The stored total jumps to 1000 + 500 at once, while the label counts up to it, so the label is
  // read only after 1.6 s.
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 1500);
  world.StepSeconds(1.6);
  EXPECT_EQ(coins->text, "1500");
  EXPECT_FALSE(Press("FirtTime_VRMode")) << "the popup is gone";
}

TEST_F(MenuSceneTest, PressesAndTheBackKeyMoveBetweenPanels) {
  Open();
  EXPECT_TRUE(Shown("MainMenu_Panel"));
  EXPECT_FALSE(Shown("FirstTime_VR_Mode"));
  // Each row gives the button that opens a panel, the panel's name and the button that leads back.
  // A row has to end on the main menu, because the next one starts from there.
  const char* panels[][3] = {
      {"Btn_Option", "SettingPanel", "Btn_Back_SettingPanel"},
      {"Btn_CoinStore", "CoinStorePanel", "Btn_Back_CoinStore"},
      {"Btn_Exit", "QuitPanel_Normal", "Btn_No_QuitPanel"},
  };
  for (const auto& row : panels) {
    SCOPED_TRACE(row[0]);
    ASSERT_TRUE(Press(row[0]));
    EXPECT_TRUE(Shown(row[1]));
    EXPECT_FALSE(Shown("MainMenu_Panel"));
    ASSERT_TRUE(Press(row[2]));
    EXPECT_FALSE(Shown(row[1]));
    EXPECT_TRUE(Shown("MainMenu_Panel"));
  }
  BackKey();
  EXPECT_TRUE(Shown("QuitPanel_Normal"));
  BackKey();
  EXPECT_TRUE(Shown("MainMenu_Panel"));
}

TEST_F(MenuSceneTest, KeysAloneDriveTheMenuAsAGamepadWould) {
  // Declared after the fixture's world, so it is gone before the world is; it has to be taken out
  // of the engine at the end of the test.
  lw::UiSystem ui;  // navigation and submit: arrows (d-pad), Return (A), Escape (B)
  world.engine().AddSystem(&ui);
  Open();
  auto tap = [&](lw::KeyCode key) {
    world.input().SetKey(key, true);
    world.Step();
    world.input().SetKey(key, false);
    world.Step();
  };
  // One arrow press is enough to put the selection on Btn_Next, which Return then submits.
  tap(lw::KeyCode::DownArrow);
  ASSERT_NE(ui.eventSystem().currentSelectedGameObject(), nullptr);
  EXPECT_EQ(ui.eventSystem().currentSelectedGameObject()->name, "Btn_Next");
  tap(lw::KeyCode::Return);
  EXPECT_EQ(Menus::currentMenu, MenuStates::CarSelectionsPanel);
  EXPECT_FALSE(Shown("MainMenu_Panel"));
  tap(lw::KeyCode::Escape);
  EXPECT_EQ(Menus::currentMenu, MenuStates::MainMenu);
  EXPECT_TRUE(Shown("MainMenu_Panel"));
  world.engine().RemoveSystem(&ui);
}

TEST_F(MenuSceneTest, APanelSlidesInWhenItIsShown) {
  Open();
  ASSERT_TRUE(Press("Btn_Option"));
  auto* rect = lw::RectTransform::Of(lw::GameObject::Find("SettingPanel"));
  // Press has already run one frame, so this is the position at the beginning of the slide. After
  // 0.15 s the panel must have moved left, and after 0.5 s more it must rest at 0.
  const float start = rect->anchoredPosition.x;
  EXPECT_GT(start, 100.0f) << "it starts off to the right";
  world.StepSeconds(0.15);
  EXPECT_LT(rect->anchoredPosition.x, start);
  world.StepSeconds(0.5);
  EXPECT_NEAR(rect->anchoredPosition.x, 0.0f, 1e-3f);
}

// The gamepad dialogue's slide plays under both names the menus ask for it by (the back
// navigation's and the VR choice panel's "next").
TEST_F(MenuSceneTest, TheGamePadDialoguePlaysItsSlideUnderBothOfItsNames) {
  Open();
  lw::GameObject* dialogue = nullptr;
  // The dialogue is not up when the scene opens, so the tree is walked with inactive objects
  // included instead of relying on a lookup by name.
  for (lw::GameObject* root : world.engine().activeScene().GetRootGameObjects()) {
    for (lw::Transform* t : root->GetComponentsInChildren<lw::Transform>(true)) {
      if (t->gameObject()->name == "GamePadPanel") dialogue = t->gameObject();
    }
  }
  ASSERT_NE(dialogue, nullptr);
  dialogue->SetActive(true);
  // Lets any slide from the activation finish, so that the position taken in the loop is the
  // resting one.
  world.StepSeconds(1);
  auto* rect = lw::RectTransform::Of(dialogue);
  for (const char* name : {"GamePadDialogue", "GamePadStatusPanel"}) {
    SCOPED_TRACE(name);
    const float before = rect->anchoredPosition.x;
    KiteEvents::Raise(KiteEvents::PlayMenuTween, name);
    world.StepSeconds(0.05);
    // Read 0.05 s into the slide, while the panel is still away from its resting place. The full
    // second afterwards brings it to rest again before the second name is tried.
    EXPECT_GT(std::abs(rect->anchoredPosition.x - before), 1.0f) << "its slide plays";
    world.StepSeconds(1);
  }
}

TEST_F(MenuSceneTest, BuyingEveryBikeCountsUpThenUnlocksAll) {
  Open();
  PlayerPrefs::SetInt("TotalCurrency", 1000000);
  ASSERT_TRUE(Press("Btn_Next"));
  ASSERT_TRUE(Shown("GaragePanel"));
  ASSERT_EQ(Menus::currentMenu, MenuStates::CarSelectionsPanel);
  // The counter stops at 4: the fifth purchase leaves it there and sets UnlockAllCars instead. For
  // bike 5 the entry at index 4 is 4, and the flag is expected to be 1.
  const int expectedCounter[] = {1, 2, 3, 4, 4};
  for (int bike = 1; bike <= 5; ++bike) {
    SCOPED_TRACE(bike);
    ASSERT_TRUE(Press("Bike_" + std::to_string(bike)));
    EXPECT_EQ(PlayerPrefs::GetInt("Car" + std::to_string(bike)), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockAll"), expectedCounter[bike - 1]);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockAllCars"), bike == 5 ? 1 : 0);
    world.StepSeconds(1.5);  // the garage moves on to the modes
    EXPECT_EQ(Menus::currentMenu, MenuStates::GameModeSelectionPanel);
    // Returns to the garage, since the buttons of the next bike can be pressed only while its
    // panel is up.
    BackKey();
    EXPECT_EQ(Menus::currentMenu, MenuStates::CarSelectionsPanel);
  }
}

TEST_F(MenuSceneTest, TheCoinButtonOpensTheStoreAndPunchesTheStreakLabel) {
  Open();
  lw::GameObject* streakGo = lw::GameObject::Find("CoinStreak");
  ASSERT_NE(streakGo, nullptr);
  auto* streak = streakGo->GetComponent<lw::Text>();
  // The idle label holds a single space, not an empty string, and goes back to that when a streak
  // ends.
  EXPECT_EQ(streak->text, " ");
  ASSERT_TRUE(Press("Btn_CoinBg"));
  world.Step();
  EXPECT_TRUE(Shown("CoinStorePanel"));
  EXPECT_EQ(streak->text, "+1");
  // Shorter than the half second that ends a streak, so the next tap counts as the second. The 0.6
  // s wait further down is longer and lets it end.
  world.StepSeconds(0.2);
  ASSERT_TRUE(Press("Btn_CoinBg"));  // the wallet bar stays over the store
  world.Step();
  EXPECT_EQ(streak->text, "+2");
  world.StepSeconds(0.6);
  EXPECT_EQ(streak->text, " ") << "the streak ends half a second after the last tap";
  // Other buttons raise no punch.
  ASSERT_TRUE(Press("Btn_Back_CoinStore"));
  world.Step();
  EXPECT_EQ(streak->text, " ");
}

TEST_F(MenuSceneTest, InVrTheBackKeyWalksBackFromTheGamePadDialogueAndTheLoadingBlinks) {
  Open();
  // Each press waits out the delays it starts, because the following button belongs to a panel
  // that may not be up before then.
  auto next = [&](const char* button) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Press(button));
    world.StepSeconds(1.6);  // past the garage's own wait and the panels' slides
  };
  next("Btn_Next");
  next("Bike_0");
  next("ModeNext");
  next("Location_0");
  ASSERT_TRUE(Shown("VrChoicePanel"));
  next("ChooseVR");
  next("VRPanelNext");
  ASSERT_TRUE(Shown("GamePadPanel"));
  EXPECT_EQ(Menus::currentMenu, MenuStates::GameModeStatus);

  // The dialogue has no back button of its own: the back key (a gamepad's B) leaves it.
  BackKey();
  EXPECT_TRUE(Shown("VrChoicePanel"));
  EXPECT_FALSE(Shown("GamePadPanel"));
  EXPECT_EQ(Menus::currentMenu, MenuStates::GameMode);

  // ChooseVR is not pressed again: the choice outlives the step back, and the panel leads to the
  // dialogue once more.
  next("VRPanelNext");
  ASSERT_TRUE(Shown("GamePadPanel"));
  // Press is used here and not next, whose 1.6 s would use up most of the 2.5 s before the ride
  // loads and leave little time to watch the blinking.
  ASSERT_TRUE(Press("GamePadNext"));
  ASSERT_TRUE(Shown("VRLoadingScreen"));
  // Both eyes' captions blink, always together; the ride loads after 2.5 s.
  auto* left = lw::GameObject::Find("LeftEye")->GetComponent<lw::Text>();
  auto* right = lw::GameObject::Find("RightEye")->GetComponent<lw::Text>();
  // Both flags are needed: captions that stayed on or stayed off would also match each other in
  // every frame.
  bool seenOn = false, seenOff = false;
  for (int frame = 0; frame < 120; ++frame) {
    world.Step();
    ASSERT_EQ(left->enabled(), right->enabled()) << "frame " << frame;
    (left->enabled() ? seenOn : seenOff) = true;
  }
  EXPECT_TRUE(seenOn);
  EXPECT_TRUE(seenOff);
  // The wait also made every sound the ride will ask for.
  auto* preparer = lw::GameObject::Find("VRLoadingScreen")->GetComponent<RideSoundsPreparer>();
  ASSERT_NE(preparer, nullptr);
  // The preparer has switched itself off, and a false result from the call below means that no
  // ride sound was left to make.
  EXPECT_FALSE(preparer->enabled());
  EXPECT_FALSE(PrepareNextRideSound());
}

}  // namespace

namespace {

// The developer code box as a finger and a keyboard use it: tapping ENTER ends the
// field's edit and clicks the button, and both ask for the code; it must count once.
// Coin codes are held at the top of the stored range.
TEST(MenuSceneCodes, ACodeCountsOncePerEnterAndCoinCodesStopAtTheTopOfTheWallet) {
  // The code box needs activateCheats in the definition before the world is built, which the
  // fixture's constructor leaves no room for, so this test makes its own world.
  MenuSceneDef def = TestDef();
  def.activateCheats = true;
  lw::testkit::TestWorld world({MenuScene(def)});
  lw::UiSystem ui;
  world.engine().AddSystem(&ui);
  // Stored before Load so that the scene starts with them; the first expected total is counted
  // from the 50.
  PlayerPrefs::SetInt("FirstTime", 1);
  PlayerPrefs::SetInt("ONETIMECASH", 1);
  PlayerPrefs::SetInt("TotalCurrency", 50);
  ASSERT_TRUE(world.Load("Menu"));
  world.Step(10);
  ASSERT_TRUE(lw::UiSystem::TapButton("Btn_Option").pressed);
  // Touches go by screen position, so the panel must be at rest before the centre of the box is
  // measured.
  world.StepSeconds(1);  // slid in
  auto* box = lw::GameObject::Find("CheatBox")->GetComponent<lw::InputField>();
  auto* label = lw::GameObject::Find("CoinLabel")->GetComponent<lw::Text>();
  // Enters a code by touch and typing, then confirms it by the button or by Return. The field must
  // have the focus before the text is sent, hence the frames between finger down, finger up and
  // typing.
  auto enter = [&](const std::string& code, bool byButton) {
    // A finger on the field selects it and starts the edit.
    const glm::vec2 at = lw::RectTransform::Of(box->gameObject())->screenRect().center();
    const int finger = world.input().TouchDown(at.x, at.y);
    world.Step();
    world.input().TouchUp(finger, at.x, at.y);
    world.Step();
    ASSERT_TRUE(box->isFocused());
    world.input().TypeText(code);
    world.Step();
    if (byButton) {
      const lw::UiSystem::TapResult tap = lw::UiSystem::TapButton("CheatEnter");
      EXPECT_TRUE(tap.pressed) << "hit " << tap.hit;
    } else {
      world.input().SetKey(lw::KeyCode::Return, true);
      world.Step();
      world.input().SetKey(lw::KeyCode::Return, false);
    }
    world.Step(2);
  };

  enter(SettingsMenu::kCoinCodes[0], true);
  // A code counted twice would give 50 plus double the amount, so the exact sum shows that the end
  // of the edit and the click pay once between them.
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 50 + SettingsMenu::kCoinAmounts[0]);
  EXPECT_EQ(box->text(), "") << "the code is used up";
  EXPECT_EQ(label->text, std::to_string(PlayerPrefs::GetInt("TotalCurrency")));

  constexpr int kMax = std::numeric_limits<int32_t>::max();
  // Leaves room for 10 coins, so a larger amount must be cut off at 2147483647. The second round
  // starts with the wallet already at the top and must leave it there.
  PlayerPrefs::SetInt("TotalCurrency", kMax - 10);
  for (bool byButton : {true, false}) {
    enter(SettingsMenu::kCoinCodes[2], byButton);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), kMax) << "held, not wrapped";
  }
  EXPECT_EQ(label->text, std::to_string(kMax));
  // The engine was given the address of a local object, which is destroyed before the world, so it
  // is removed first.
  world.engine().RemoveSystem(&ui);
}

}  // namespace
