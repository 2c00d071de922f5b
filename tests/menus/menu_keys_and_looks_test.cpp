// Small things a player meets on the menu's screens, each along the player's own way:
// Return on the first screen, Escape closing what lies on top first, card texts that
// stay on their cards, a quality label that names the level in use, and a locked bike
// that says why it opens the coin store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "menus/shortage_notice.h"
#include "platform/input/key_code.h"
#include "platform/render/quality.h"
#include "platform/store/store.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "scenes/menu_scene.h"

namespace {

using lw::KeyCode;
using lw::PlayerPrefs;
using S = MenuStates;

// The two amounts add up to the 1500 coins expected once the first run's popup has been closed.
MenuSceneDef TestDef() {
  MenuSceneDef def;
  def.firstTimeCash = 1000;
  def.downloadBonusCoins = 500;
  return def;
}

class MenuKeysAndLooksTest : public ::testing::Test {
 protected:
  explicit MenuKeysAndLooksTest(MenuSceneDef def = TestDef()) : world({MenuScene(def)}) {
    // The card tests collect their draw list for 1280 by 720, so the screen has to have that same
    // size.
    lw::Screen::SetSize(1280, 720);
    world.engine().AddSystem(&ui);
  }
  // Takes ui out of the engine while both members are still alive. Members are destroyed in
  // reverse order, world before ui, so the engine is also gone before the system it was given.
  ~MenuKeysAndLooksTest() override { world.engine().RemoveSystem(&ui); }

  // With firstRun the "FirstTime" key stays unset, and the VR introduction comes up over the main
  // menu. The helper returns void because ASSERT_TRUE needs that; a failure there leaves this
  // helper only, not the test that called it.
  void Open(bool firstRun = false) {
    if (!firstRun) PlayerPrefs::SetInt("FirstTime", 1);
    ASSERT_TRUE(world.Load("Menu"));
    world.StepSeconds(0.5);  // past the first slides
  }
  // The key is down for one frame and up for the next, so a second Tap counts as a new press and
  // not as a key still held.
  void Tap(KeyCode key) {
    world.input().SetKey(key, true);
    world.Step();
    world.input().SetKey(key, false);
    world.Step();
  }
  // A press, then long enough for panels to slide and the garage to move on.
  void Press(const std::string& name) {
    ASSERT_TRUE(lw::UiSystem::PressButton(name)) << name;
    world.StepSeconds(1.6);
  }
  // An object that is not found and one that is inactive both count as not shown. A misspelt name
  // would therefore pass an EXPECT_FALSE, which is why most tests first assert that the popup is
  // up.
  static bool Shown(const std::string& name) {
    lw::GameObject* go = lw::GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  static lw::GameObject* Named(lw::GameObject* root, const std::string& name) {
    for (lw::Transform* t : root->GetComponentsInChildren<lw::Transform>(true)) {
      if (t->gameObject()->name == name) return t->gameObject();
    }
    return nullptr;
  }
  // Walks through the garage, the mode cards and the location cards. The VR choice is the state
  // GameMode; the mode cards passed on the way are GameModeSelectionPanel, so the two names are
  // easily confused.
  void ToTheVrChoice() {
    Press("Btn_Next");
    Press("Bike_0");
    Press("ModeNext");
    Press("Location_0");
    ASSERT_EQ(Menus::currentMenu, S::GameMode);
  }

  // Declared before world so that it is destroyed after it.
  lw::UiSystem ui;
  lw::testkit::TestWorld world;
};

TEST_F(MenuKeysAndLooksTest, ReturnOnTheFirstScreenRidesWithoutAnArrowFirst) {
  Open();
  // The point of the test rests on this: with nothing selected, Return has to fall back on the
  // screen's default button.
  ASSERT_EQ(ui.eventSystem().currentSelectedGameObject(), nullptr);
  Tap(KeyCode::Return);
  EXPECT_EQ(Menus::currentMenu, S::CarSelectionsPanel) << "RIDE is the first screen's default";
  EXPECT_FALSE(Shown("MainMenu_Panel"));
}

TEST_F(MenuKeysAndLooksTest, ReturnPressesNothingHiddenUnderAPopup) {
  Open(true);  // the first run's VR introduction lies over the main menu
  ASSERT_TRUE(Shown("FirstTime_VR_Mode"));
  Tap(KeyCode::Return);
  // Return would leave the main menu if it reached the RIDE button beneath the popup, so both the
  // state and the panel must be unchanged.
  EXPECT_EQ(Menus::currentMenu, S::MainMenu);
  EXPECT_TRUE(Shown("MainMenu_Panel"));
}

TEST_F(MenuKeysAndLooksTest, EscapeClosesTheFirstRunPopupsBeforeItWalksBack) {
  Open(true);
  ASSERT_TRUE(Shown("FirstTime_VR_Mode"));
  Tap(KeyCode::Escape);
  EXPECT_FALSE(Shown("FirstTime_VR_Mode"));
  // The first run's 1000 coins plus the download bonus of 500 make 1500.
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 1500) << "closed as its button: bonus paid";
  EXPECT_EQ(Menus::currentMenu, S::MainMenu) << "no quit panel under a popup";
  EXPECT_FALSE(Shown("QuitPanel_Normal"));

  // The free-coins offer popup likewise, then back walks on as before.
  MainMenu::Static->ShowRewardOffer();
  world.Step();
  ASSERT_TRUE(Shown("Reward_Offer"));
  Tap(KeyCode::Escape);
  EXPECT_FALSE(Shown("Reward_Offer"));
  EXPECT_EQ(Menus::currentMenu, S::MainMenu);
  // No popup is left, so this Escape is the first one to reach the normal way back, which from the
  // main menu opens the quit panel.
  Tap(KeyCode::Escape);
  EXPECT_EQ(Menus::currentMenu, S::QuitPanel);
  EXPECT_TRUE(Shown("QuitPanel_Normal"));
}

TEST_F(MenuKeysAndLooksTest, EscapeClosesTheControlsPanelAndTheGamePadNoticeFirst) {
  Open();
  ToTheVrChoice();
  Press("ControlsOpen");
  ASSERT_TRUE(Shown("ControlPanel"));
  Tap(KeyCode::Escape);
  EXPECT_FALSE(Shown("ControlPanel"));
  EXPECT_EQ(Menus::currentMenu, S::GameMode) << "still on the VR choice";
  EXPECT_TRUE(Shown("VrChoicePanel"));

  // Choosing VR makes VRPanelNext lead on to the gamepad question, the state GameModeStatus.
  Press("ChooseVR");
  Press("VRPanelNext");
  ASSERT_EQ(Menus::currentMenu, S::GameModeStatus);
  Press("ChooseGamePad");  // no gamepad connected: the notice
  ASSERT_TRUE(Shown("NoGamePadNotice"));
  Tap(KeyCode::Escape);
  EXPECT_FALSE(Shown("NoGamePadNotice"));
  EXPECT_EQ(Menus::currentMenu, S::GameModeStatus);
  // The Escape before this one took away only the notice. This one walks back a single screen, to
  // the VR choice.
  Tap(KeyCode::Escape);
  EXPECT_EQ(Menus::currentMenu, S::GameMode);
}

TEST_F(MenuKeysAndLooksTest, EveryLocationCardShowsWholeWithItsNameAndPriceOnIt) {
  Open();
  Press("Btn_Next");
  Press("Bike_0");
  Press("ModeNext");
  ASSERT_EQ(Menus::currentMenu, S::LocationSelectionPanel);
  lw::GameObject* list = lw::GameObject::Find("LocationList");
  ASSERT_NE(list, nullptr);
  // List and cards are compared as screen rectangles, with half a pixel allowed for rounding.
  const lw::UiRect view = lw::RectTransform::Of(list)->screenRect();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    lw::GameObject* card = lw::GameObject::Find("Location_" + std::to_string(i));
    ASSERT_NE(card, nullptr);
    const lw::UiRect r = lw::RectTransform::Of(card)->screenRect();
    EXPECT_GE(r.min.x, view.min.x - 0.5f);
    EXPECT_LE(r.max.x, view.max.x + 0.5f) << "not cut at the list's edge";
  }
  // The card edges above are checked on every machine. Only the text widths need fonts, so the
  // skip comes here and not at the top of the test.
  if (!lw::TextMetrics::available()) GTEST_SKIP() << "no DejaVu fonts to measure with";
  int texts = 0;
  for (const lw::UiDrawItem& item : lw::CollectUiDrawList(1280, 720)) {
    if (item.kind != lw::UiDrawItem::Kind::Text) continue;
    if (item.text != "Night Highway" && item.text != "10000 COINS") continue;
    ++texts;
    // Corner 0 is on the text box's left side and corner 3 on its right, so their distance is the
    // box width. The text is then measured with its own size, weight and wrapping, and must not
    // come out wider than that.
    const float width = glm::length(item.corners[3] - item.corners[0]);
    const glm::vec2 size = lw::TextMetrics::Measure(
        item.text, {static_cast<int>(item.fontSize), item.bold, item.wrap, 1.0f}, width);
    EXPECT_LE(size.x, width + 0.5f) << item.text;
    EXPECT_GE(item.corners[0].x, view.min.x - 0.5f) << item.text;
    EXPECT_LE(item.corners[3].x, view.max.x + 0.5f) << item.text;
  }
  // Guards the loop against passing without having looked at anything: one name and one price must
  // have been found.
  EXPECT_EQ(texts, 2);
}

TEST_F(MenuKeysAndLooksTest, EveryModeCardShowsWholeWithNothingToScroll) {
  Open();
  Press("Btn_Next");
  Press("Bike_0");
  ASSERT_EQ(Menus::currentMenu, S::GameModeSelectionPanel);
  lw::GameObject* list = lw::GameObject::Find("ModeList");
  ASSERT_NE(list, nullptr);
  const lw::UiRect view = lw::RectTransform::Of(list)->screenRect();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    lw::GameObject* card = lw::GameObject::Find("Mode_" + std::to_string(i));
    ASSERT_NE(card, nullptr);
    const lw::UiRect r = lw::RectTransform::Of(card)->screenRect();
    EXPECT_GE(r.min.x, view.min.x - 0.5f);
    EXPECT_LE(r.max.x, view.max.x + 0.5f) << "not cut at the list's edge";
  }
  lw::GameObject* bar = lw::GameObject::Find("ModeListScrollbar");
  ASSERT_NE(bar, nullptr);
  // The scrollbar being out of use shows that the list's whole content fits its view.
  EXPECT_FALSE(bar->GetComponent<lw::Scrollbar>()->interactable) << "a bar with nothing to scroll";
}

TEST_F(MenuKeysAndLooksTest, TheQualityLabelNamesTheLevelTheGameRunsAt) {
  Open();
  Press("Btn_Option");
  lw::Text* label = lw::GameObject::Find("QualityLabel")->GetComponent<lw::Text>();
  // No quality button has been pressed yet, so the label must take its name from the level in use
  // and not from a stored choice.
  EXPECT_EQ(lw::QualitySettings::GetQualityLevel(), lw::QualitySettings::kDefaultLevel);
  EXPECT_EQ(label->text, "Medium") << "a fresh install runs at Medium";
  Press("Quality_High");
  EXPECT_EQ(label->text, "High");
  // The label and the level are both checked after the press, so a label that changes without the
  // setting fails here.
  EXPECT_EQ(lw::QualitySettings::GetQualityLevel(), 5);
}

TEST_F(MenuKeysAndLooksTest, ALockedBikeYouCannotAffordSaysWhyInTheCoinStore) {
  Open();
  // Set after Open, so that the garage sees exactly this amount: 1500 coins against a price of
  // 4000 leaves 2500 missing, the number the notice must give.
  PlayerPrefs::SetInt("TotalCurrency", 1500);
  Press("Btn_Next");
  Press("Bike_2");  // 4000 coins
  ASSERT_EQ(Menus::currentMenu, S::CoinStorePanel);
  ASSERT_TRUE(Shown("ShortageNotice"));
  lw::Text* notice = lw::GameObject::Find("ShortageNotice")->GetComponent<lw::Text>();
  EXPECT_EQ(notice->text, ShortageNotice::Message(2500, "bike"));
  // The reason reads whole between the title and the offers at every landscape size.
  for (const glm::ivec2 size : {glm::ivec2{1280, 720}, {1920, 1080}, {2400, 1080}}) {
    SCOPED_TRACE(size.x);
    lw::Screen::SetSize(size.x, size.y);
    // Layout is called directly because the rectangles read below must follow the new size. No
    // frame is stepped in this loop, so the notice does not run out meanwhile.
    ui.Layout();
    const lw::UiRect why = lw::RectTransform::Of(notice->gameObject())->screenRect();
    for (const char* other : {"StoreTitle", "StoreVideoCard", "StoreRateCard"}) {
      const lw::UiRect r = lw::RectTransform::Of(lw::GameObject::Find(other))->screenRect();
      // Two rectangles are apart if one ends before the other begins on either axis. Half a pixel
      // of overlap is let through: a notice ending at 100 is still apart from a card starting at
      // 99.6.
      const bool apart = why.max.y <= r.min.y + 0.5f || why.min.y >= r.max.y - 0.5f ||
                         why.max.x <= r.min.x + 0.5f || why.min.x >= r.max.x - 0.5f;
      EXPECT_TRUE(apart) << "the reason lies over " << other << ": " << why.min.y << ".."
                         << why.max.y << " against " << r.min.y << ".." << r.max.y;
    }
  }
  lw::Screen::SetSize(1280, 720);
  world.StepSeconds(5);
  EXPECT_FALSE(Shown("ShortageNotice")) << "a short message";

  // Back in the garage, again, then away: the next visit of the store has no reason.
  Press("Btn_Back_CoinStore");
  // The store was entered from the garage, so its back button returns there and not to the main
  // menu.
  ASSERT_EQ(Menus::currentMenu, S::CarSelectionsPanel);
  Press("Bike_2");
  ASSERT_TRUE(Shown("ShortageNotice"));
  Press("Btn_Back_CoinStore");
  Press("Btn_Back_CarGarage");
  Press("Btn_CoinStore");
  ASSERT_EQ(Menus::currentMenu, S::CoinStorePanel);
  world.Step();
  // The notice may be hidden or shown with an empty text; what must not happen is that the
  // garage's reason is still there when the store is opened from the main menu.
  EXPECT_FALSE(Shown("ShortageNotice") && !notice->text.empty());
}

}  // namespace
