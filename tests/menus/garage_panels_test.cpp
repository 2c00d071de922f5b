// The built garage-side panels in a menu with its main menu, wallet, coin store and back
// navigation, driven by button names as a player's presses (or a script) would: the
// forward path to a ride on the phone screen and in VR, the coin store and back, the
// control panel, and the bikes' turning previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art/ui_style.h"
#include "framework/kite_button.h"
#include "menus/car_selection.h"
#include "menus/control_selection.h"
#include "menus/game_mode_selection.h"
#include "menus/garage_bike_preview.h"
#include "menus/garage_fixture.h"
#include "platform/core/engine.h"
#include "platform/render/scene_visuals.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"
#include "ride/game_mode.h"
#include "scenes/menu_garage_panels.h"

namespace {

// Drives the garage panels as BuildGaragePanels makes them, pressing buttons by name and checking
// which panels are active, what is stored and which scene loads. MakeMenu puts the panels on one
// canvas and hands the same pointers to a main menu and the back navigation, so presses and back
// events act on the same screens. Press steps one frame before a test looks at the result. Values
// the menu should find as it is built have to be stored before MakeMenu. Further tests measure the
// built cards: the previews' viewports, the contrast of the texts and what lies over a bike's
// window.
class GaragePanelsTest : public GarageTest {
 protected:
  // Layout every frame, as in the game, so the previews follow their cards.
  void SetUp() override {
    GarageTest::SetUp();
    // The engine is given the address of a fixture member, so it has to be taken out again before
    // the fixture is destroyed.
    world.engine().AddSystem(&ui);
  }
  void TearDown() override {
    world.engine().RemoveSystem(&ui);
    GarageTest::TearDown();
  }

  void MakeMenu(int balance = 0) {
    lw::PlayerPrefs::SetInt("FirstTime", 1);  // not the first run
    build = [this, balance] {
      Wallet(balance);
      lw::GameObject* canvasGo = lw::NewGameObject("MenuCanvas");
      canvasGo->AddComponent<lw::Canvas>()->referenceResolution = {1280, 720};
      lw::Transform* canvas = canvasGo->transform();
      mainPanel = lw::NewGameObject("MainMenuPanel", canvas);
      mainPanel->AddComponent<lw::RectTransform>()->Stretch();
      coinStore = Inactive("CoinStorePanel", canvas);
      coinStore->AddComponent<lw::RectTransform>()->Stretch();
      // The coin store has to exist first, because the panels are handed it as the screen to open
      // when a purchase is short of coins.
      panels = BuildGaragePanels(canvas, coinStore);

      auto* menu = lw::NewGameObject("MainMenu")->AddComponent<MainMenu>();
      menu->MainMenu_Panel = mainPanel;
      menu->CarSelectionPanel = panels.garagePanel;
      menu->GameModeSelectionPanel = panels.modePanel;
      menu->LocationSelectionPanel = panels.locationPanel;
      menu->CoinStorePanel = coinStore;
      auto* back = lw::NewGameObject("BackNavigation")->AddComponent<MenuBackButton>();
      back->CarSelectionScroll = panels.carSelectionScroll;
      back->GameModeScroll = panels.gameModeScroll;
      back->LevelTypeScroll = panels.levelTypeScroll;
    };
    LoadMenu();
  }

  // A false result means that no button took the press, so tests assert it to tell a missing or
  // hidden button from a press with the wrong effect. The frame stepped afterwards lets the rest
  // of the menu follow the change.
  bool Press(const std::string& name) {
    const bool pressed = lw::UiSystem::PressButton(name);
    world.Step(1);
    return pressed;
  }

  // Opens the garage the way the main menu's next button does.
  void OpenGarage() {
    // The state is set by hand because no main menu button is pressed here; later moves and back
    // events start from it.
    Menus::currentMenu = MenuStates::CarSelectionsPanel;
    panels.garagePanel->SetActive(true);
    mainPanel->SetActive(false);
    world.Step(1);
  }

  // Null means that the stage cannot be found, which the tests take as the sign that the previews
  // are hidden together with the garage.
  lw::GameObject* Stage(int bike) {
    return lw::Engine::current().Find("BikeStage_" + std::to_string(bike));
  }

  lw::UiSystem ui;
  GaragePanels panels;
  lw::GameObject *mainPanel = nullptr, *coinStore = nullptr;
};

TEST_F(GaragePanelsTest, TheMenuOpensOnItsMainScreenWithEveryChoiceReset) {
  // A choice other than 0 is stored first, so that the 0 read after the menu opens proves a reset
  // and not a default.
  lw::PlayerPrefs::SetInt("GameMode", 2);
  MakeMenu();
  for (lw::GameObject* panel :
       {panels.garagePanel, panels.modePanel, panels.locationPanel, panels.vrPanel,
        panels.gamePadDialogue, panels.controlPanel, panels.vrLoading, panels.nonVrLoading}) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf()) << panel->name;
  }
  EXPECT_EQ(Stored("GameMode"), 0);
  EXPECT_EQ(Stored("Car0"), 1);
  EXPECT_EQ(Stored("Location0"), 1);
  // The VR choice panel's behaviour is created when the panel is first shown.
  EXPECT_EQ(GamePlayModeSelection::Static.get(), nullptr);
  panels.vrPanel->SetActive(true);
  EXPECT_EQ(GamePlayModeSelection::Static.get(), panels.gamePlayModeSelection);
  EXPECT_EQ(panels.carSelection->AllPlayers.size(), 6u);
  EXPECT_EQ(panels.levelSelection->LocationTypes.size(), 4u);
  EXPECT_EQ(panels.gameModeSelection->AllGameModes.size(), 4u);
  EXPECT_EQ(Stage(0), nullptr);  // previews hidden with the garage
}

TEST_F(GaragePanelsTest, NoButtonNameContainsAnother) {
  MakeMenu();
  std::vector<std::string> names;
  for (lw::Button* button : lw::Engine::current().FindObjectsOfType<lw::Button>()) {
    names.push_back(button->gameObject()->name);
  }
  // Only the main screen is up; show every panel to see all their buttons.
  for (lw::GameObject* panel : {panels.garagePanel, panels.modePanel, panels.locationPanel,
                                panels.vrPanel, panels.gamePadDialogue, panels.controlPanel}) {
    panel->SetActive(true);
    for (lw::Button* button : panel->GetComponentsInChildren<lw::Button>()) {
      names.push_back(button->gameObject()->name);
    }
  }
  std::sort(names.begin(), names.end());
  // unique removes only neighbouring duplicates, hence the sort. A button would be gathered twice
  // if one listed panel lay inside another.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  // Naming these buttons outright keeps the pair check below from passing on a list that lacks
  // them, and fails if a name that a script presses is changed.
  for (const char* expected : {"Bike_0",
                               "Bike_5",
                               "Mode_0",
                               "Mode_3",
                               "ModeNext",
                               "Location_0",
                               "Location_3",
                               "ChooseVR",
                               "ChoosePhone",
                               "VRPanelNext",
                               "ChooseHeadTilt",
                               "ChooseGamePad",
                               "GamePadNext",
                               "Throttle_0",
                               "Throttle_1",
                               "Steer_0",
                               "Steer_2",
                               "Btn_Back_CarGarage",
                               "Btn_Back_ModeSelection",
                               "Btn_Back_LocationSelection",
                               "Btn_Back_GameMode"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      // Equal strings are the same entry. Otherwise a name such as Bike_1 would be found at
      // position 0 of Bike_10 and fail, so an eleventh bike could not simply continue this
      // numbering.
      if (a != b) {
        EXPECT_EQ(b.find(a), std::string::npos) << a << " is part of " << b;
      }
    }
  }
}

TEST_F(GaragePanelsTest, FromTheGarageToARideOnThePhoneScreen) {
  lw::PlayerPrefs::SetInt("VrMode", 0);
  MakeMenu();
  OpenGarage();
  ASSERT_TRUE(Press("Bike_0"));
  EXPECT_EQ(Stored("CurrentCar"), 0);
  EXPECT_TRUE(panels.modePanel->activeSelf());
  EXPECT_FALSE(panels.garagePanel->activeSelf());

  ASSERT_TRUE(Press("Mode_1"));
  EXPECT_EQ(Stored("GameMode"), 1);
  ASSERT_TRUE(Press("ModeNext"));
  EXPECT_TRUE(panels.locationPanel->activeSelf());
  EXPECT_FALSE(panels.modePanel->activeSelf());
  EXPECT_EQ(Menu(), 4);

  ASSERT_TRUE(Press("Location_0"));
  EXPECT_TRUE(panels.vrPanel->activeSelf());
  EXPECT_FALSE(panels.locationPanel->activeSelf());
  EXPECT_EQ(Menu(), 13);

  ASSERT_TRUE(Press("ChoosePhone"));
  ASSERT_TRUE(Press("VRPanelNext"));
  EXPECT_TRUE(panels.nonVrLoading->activeSelf());
  EXPECT_FALSE(panels.gamePadDialogue->activeSelf());
  // Passes the 2.5 second delay with a margin; the three further frames let the scene load finish.
  world.StepSeconds(2.6);
  world.Step(3);
  EXPECT_EQ(Scene(), "Level1");
}

TEST_F(GaragePanelsTest, InVrTheGamePadDialogueComesBeforeTheRide) {
  MakeMenu();
  Menus::currentMenu = MenuStates::GameMode;
  panels.vrPanel->SetActive(true);
  ASSERT_TRUE(Press("ChooseVR"));
  EXPECT_EQ(Stored("VrMode"), 1);
  ASSERT_TRUE(Press("VRPanelNext"));
  EXPECT_TRUE(panels.gamePadDialogue->activeSelf());
  EXPECT_FALSE(panels.vrPanel->activeSelf());
  EXPECT_EQ(Menu(), 14);

  // Back returns to the VR choice; forward again and on to the ride.
  KiteEvents::Raise(KiteEvents::OnBackButtonPress);
  EXPECT_TRUE(panels.vrPanel->activeSelf());
  EXPECT_FALSE(panels.gamePadDialogue->activeSelf());
  ASSERT_TRUE(Press("VRPanelNext"));
  ASSERT_TRUE(Press("ChooseGamePad"));  // no gamepad: head tilt stays
  ASSERT_TRUE(Press("GamePadNext"));
  EXPECT_TRUE(panels.vrLoading->activeSelf());
  EXPECT_FALSE(panels.nonVrLoading->activeSelf());
  world.StepSeconds(2.6);
  world.Step(3);
  EXPECT_EQ(Scene(), "Level1");
}

TEST_F(GaragePanelsTest, ShortOfCoinsTheStoreOpensAndBackReturnsToTheGarage) {
  MakeMenu(100);
  OpenGarage();
  ASSERT_TRUE(Press("Bike_1"));
  EXPECT_TRUE(coinStore->activeSelf());
  EXPECT_FALSE(panels.garagePanel->activeSelf());
  EXPECT_EQ(Menu(), 6);
  EXPECT_EQ(Stored("TotalCurrency"), 100);

  KiteEvents::Raise(KiteEvents::OnBackButtonPress);
  world.Step(1);
  EXPECT_TRUE(panels.garagePanel->activeSelf());
  EXPECT_FALSE(coinStore->activeSelf());
  // An owned bike must still respond here: a failed purchase that left the garage's selection
  // guard set would make this press do nothing.
  ASSERT_TRUE(Press("Bike_0"));
  EXPECT_TRUE(panels.modePanel->activeSelf());
}

TEST_F(GaragePanelsTest, MovingOnScrollsTheListLeftBehindBackToItsStart) {
  lw::PlayerPrefs::SetInt("VrMode", 0);
  MakeMenu();
  OpenGarage();
  // Each list is moved off its start before the press expected to reset it, so the 0 read
  // afterwards is the work of that press.
  panels.carSelectionScroll->SetValue(1);
  ASSERT_TRUE(Press("Bike_0"));
  EXPECT_EQ(panels.carSelectionScroll->value(), 0);
  panels.gameModeScroll->SetValue(0.7f);
  ASSERT_TRUE(Press("ModeNext"));
  EXPECT_EQ(panels.gameModeScroll->value(), 0);
  ASSERT_TRUE(Press("Location_0"));
  panels.levelTypeScroll->SetValue(1);
  ASSERT_TRUE(Press("VRPanelNext"));
  EXPECT_EQ(panels.levelTypeScroll->value(), 0);
}

TEST_F(GaragePanelsTest, ALocationShortOfCoinsOpensTheStoreAndBackReturns) {
  // The balance has to stay below the price of Location_1; at the price or above, the purchase
  // would go through and the store would stay shut.
  MakeMenu(2999);
  Menus::currentMenu = MenuStates::LocationSelectionPanel;
  panels.locationPanel->SetActive(true);
  world.Step(1);
  ASSERT_TRUE(Press("Location_1"));
  EXPECT_TRUE(coinStore->activeSelf());
  EXPECT_FALSE(panels.locationPanel->activeSelf());
  KiteEvents::Raise(KiteEvents::OnBackButtonPress);
  world.Step(1);
  EXPECT_TRUE(panels.locationPanel->activeSelf());
  EXPECT_FALSE(coinStore->activeSelf());
  EXPECT_EQ(Menu(), 4);
}

TEST_F(GaragePanelsTest, TheGarageBackButtonLeadsToTheMainMenu) {
  MakeMenu();
  OpenGarage();
  ASSERT_TRUE(Press("Btn_Back_CarGarage"));
  EXPECT_EQ(Menu(), 0);
  EXPECT_TRUE(mainPanel->activeSelf());
  EXPECT_FALSE(panels.garagePanel->activeSelf());
}

TEST_F(GaragePanelsTest, TheControlPanelOpensFromTheVrChoice) {
  // Both modes start at 1 so that the change to 0 on opening the panel is visible.
  lw::PlayerPrefs::SetInt("ThrottleMode", 1);
  lw::PlayerPrefs::SetInt("SteerMode", 1);
  MakeMenu();
  panels.vrPanel->SetActive(true);
  world.Step(1);
  EXPECT_EQ(Stored("ThrottleMode"), 1);  // not before it is opened
  ASSERT_TRUE(Press("ControlsOpen"));
  EXPECT_TRUE(panels.controlPanel->activeSelf());
  EXPECT_EQ(Stored("ThrottleMode"), 0);
  EXPECT_EQ(Stored("SteerMode"), 0);
  ASSERT_TRUE(Press("Throttle_1"));
  ASSERT_TRUE(Press("Steer_2"));
  EXPECT_EQ(Stored("ThrottleMode"), 1);
  EXPECT_EQ(Stored("SteerMode"), 2);
  panels.controls->steerSpeed->SetValue(20);
  // The slider's value is stored during SetValue, with no frame stepped; the default of 0 makes a
  // missing key fail.
  EXPECT_FLOAT_EQ(lw::PlayerPrefs::GetFloat("SteerSpeed", 0), 20);
  ASSERT_TRUE(Press("ControlsClose"));
  EXPECT_FALSE(panels.controlPanel->activeSelf());
}

TEST_F(GaragePanelsTest, EachBikeTurnsOnItsCardWhileTheGarageIsShown) {
  lw::PlayerPrefs::SetInt("Car3", 1);
  MakeMenu();
  OpenGarage();
  for (int bike = 0; bike < 6; ++bike) {
    SCOPED_TRACE("bike " + std::to_string(bike));
    // The lock sits two levels below its card, so two parent steps lead to the card; the name
    // check beneath guards that nesting.
    lw::GameObject* card = panels.carSelection->AllPlayers[bike]
                               .LockImage->transform()
                               ->parent()
                               ->parent()
                               ->gameObject();
    const bool owned = bike == 0 || bike == 3;
    EXPECT_EQ(panels.carSelection->AllPlayers[bike].LockImage->activeSelf(), !owned);
    EXPECT_EQ(panels.carSelection->AllPlayers[bike].BuyButton->activeSelf(), !owned);
    EXPECT_EQ(card->name, "Bike_" + std::to_string(bike));
    ASSERT_NE(Stage(bike), nullptr);
  }
  lw::Transform* turntable = Stage(2)->transform()->Find("Turntable");
  const float before = turntable->eulerAngles().y;
  world.StepSeconds(0.5);
  EXPECT_NE(turntable->eulerAngles().y, before);

  // The first card's camera shows its picture window; a card scrolled out of the list's
  // view draws nothing.
  auto* first = Stage(0)->GetComponentInChildren<lw::Camera>();
  EXPECT_TRUE(first->enabled());
  // The camera's rect is in fractions of the screen, so the card's window must take between 5% and
  // half of the width.
  EXPECT_GT(first->rect.width, 0.05f);
  EXPECT_LT(first->rect.width, 0.5f);
  auto* last = Stage(5)->GetComponentInChildren<lw::Camera>();
  EXPECT_FALSE(last->enabled());

  ASSERT_TRUE(Press("Bike_0"));
  EXPECT_EQ(Stage(0), nullptr);
}

TEST_F(GaragePanelsTest, TheModePanelCarriesTheRealisticControlSwitch) {
  // A stored 3 has to read as on, so the switch cannot test for 1 alone; switching it off writes
  // 0.
  lw::PlayerPrefs::SetInt("RealisticControl", 3);
  MakeMenu();
  panels.modePanel->SetActive(true);
  world.Step(1);
  lw::Toggle* toggle = panels.gameModeOptions->realisticControl.get();
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isOn());
  toggle->SetIsOn(false);
  world.Step(1);
  EXPECT_EQ(Stored("RealisticControl"), 0);
}

TEST(GarageBikePreviewTest, TheViewportIsTheVisiblePartOfTheWindow) {
  struct Case {
    lw::UiRect window, clip;
    lw::Rect view;
  };
  const glm::vec2 screen{1000, 500};
  const lw::UiRect all{{0, 0}, {1000, 500}};
  // Positions are divided by the 1000 by 500 screen. The first window spans x 100 to 300 and y 100
  // to 400, giving 0.1, 0.2, 0.2 and 0.6. Clipping at x 200 leaves 200 to 300, so x becomes 0.2
  // and the width 0.1. The window reaching to 1200 is cut at 1000 and keeps a width of 0.1. In the
  // last case the clip begins at 400, past the window's end at 300, so nothing is visible and the
  // result is all zeros.
  const std::vector<Case> cases = {
      {{{100, 100}, {300, 400}}, all, {0.1f, 0.2f, 0.2f, 0.6f}},
      {{{100, 100}, {300, 400}}, {{200, 0}, {1000, 500}}, {0.2f, 0.2f, 0.1f, 0.6f}},
      {{{900, 100}, {1200, 400}}, all, {0.9f, 0.2f, 0.1f, 0.6f}},  // past the screen edge
      {{{100, 100}, {300, 400}}, {{400, 0}, {1000, 500}}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const lw::Rect v = GarageBikePreview::ViewportFor(c.window, c.clip, screen);
    EXPECT_NEAR(v.x, c.view.x, 1e-5f);
    EXPECT_NEAR(v.y, c.view.y, 1e-5f);
    EXPECT_NEAR(v.width, c.view.width, 1e-5f);
    EXPECT_NEAR(v.height, c.view.height, 1e-5f);
  }
}

}  // namespace

// Each location card wears its location's sky (a snowy pass is pale): its own texts must
// read on it, at least 4.5 : 1 (the lock and the price tag carry their own dark faces).
TEST_F(GaragePanelsTest, EveryLocationCardsTextsReadOnTheCard) {
  MakeMenu();
  panels.locationPanel->SetActive(true);
  world.Step(1);
  int cards = 0;
  for (int i = 0; i < 4; ++i) {
    lw::GameObject* card = lw::Engine::current().Find("Location_" + std::to_string(i));
    ASSERT_NE(card, nullptr);
    const glm::vec4 face = card->GetComponent<lw::Image>()->color;
    int texts = 0;
    for (lw::Text* text : card->GetComponentsInChildren<lw::Text>(true)) {
      lw::Transform* t = text->transform();
      if (t->IsChildOf(card->transform()->Find("Lock")) ||
          t->IsChildOf(card->transform()->Find("Price"))) {
        continue;
      }
      ++texts;
      EXPECT_GE(art::style::Contrast(text->color, face), 4.5f)
          << text->gameObject()->name << " \"" << text->text << "\" on card " << i;
    }
    // Guards against a pass without any checks, should the card's texts be removed or moved under
    // the skipped branches.
    EXPECT_GE(texts, 2) << "the name and the line under the picture";
    ++cards;
  }
  EXPECT_EQ(cards, 4);
}

// Each bike's card has a face, as the other cards do, above and below its turning bike,
// and a rim round the bike's window; nothing opaque lies over the window, where the UI
// would hide the preview's camera picture.
TEST_F(GaragePanelsTest, EachBikeCardHasAFaceRoundItsPreviewWindow) {
  MakeMenu();
  OpenGarage();
  // Rectangles are read directly below, so a layout is run now to make them current.
  ui.Layout();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    lw::GameObject* card = lw::Engine::current().Find("Bike_" + std::to_string(i));
    ASSERT_NE(card, nullptr);
    lw::Transform* window = card->transform()->Find("Picture");
    ASSERT_NE(window, nullptr);
    const lw::UiRect w = window->gameObject()->GetComponent<lw::RectTransform>()->screenRect();
    int faces = 0;
    for (lw::Image* image : card->GetComponentsInChildren<lw::Image>(true)) {
      // The search also returns hidden images; those draw nothing and cannot cover the window.
      if (!image->gameObject()->activeInHierarchy() || !image->enabled()) continue;
      const lw::UiRect r = image->gameObject()->GetComponent<lw::RectTransform>()->screenRect();
      if (image->sprite.name == art::style::kCardSprite) {
        ++faces;
        // A face has to end before the window's smaller y or begin after its larger y, with half a
        // unit allowed for rounding. If the window starts at 100, a face ending at 100.4 passes,
        // while one that starts lower and ends at 101 fails.
        EXPECT_TRUE(r.max.y <= w.min.y + 0.5f || r.min.y >= w.max.y - 0.5f)
            << image->gameObject()->name << " lies over the window";
      }
      // The comparisons are strict, so an image that only shares an edge with the window does not
      // count as lying over it.
      const bool over =
          r.min.x < w.max.x && r.max.x > w.min.x && r.min.y < w.max.y && r.max.y > w.min.y;
      // The rim goes round the window and may overlap it, so its sprite is exempt; an image with
      // an alpha of 0.95 or less does not count as opaque either.
      const bool opaque = image->color.w > 0.95f && image->sprite.name != art::style::kRimSprite;
      // The card, the window and the window's own children are let through; the check is for other
      // images laid across it.
      const bool underWindow = image->transform()->IsChildOf(window) ||
                               image->transform() == window || image->gameObject() == card;
      if (over && opaque && !underWindow) {
        ADD_FAILURE() << image->gameObject()->name << " hides the preview";
      }
    }
    EXPECT_EQ(faces, 2) << "a face above and below the window";
    EXPECT_NE(window->Find("Rim"), nullptr);
  }
}
