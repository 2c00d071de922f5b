// The garage-side screens on their less travelled paths: moving on into a panel that is
// already open, a buy button bound straight to the purchase, an item whose lock or price
// picture is missing, the gamepad check each time the VR choice panel opens, and a failed
// gamepad choice that must leave head tilt chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/car_selection.h"
#include "menus/game_mode_selection.h"
#include "menus/game_play_mode_selection.h"
#include "menus/garage_fixture.h"
#include "menus/level_selection.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace {

using glm::vec4;

class GarageReviewTest : public GarageTest {};

TEST_F(GarageReviewTest, ABuyButtonBuysTheCurrentBikeOnceAndLeavesTheChoiceOpen) {
  CarSelection* garage = nullptr;
  lw::GameObject* modePanel = nullptr;
  build = [&] {
    Wallet(1000);
    garage = lw::NewGameObject("GaragePanel")->AddComponent<CarSelection>();
    modePanel = Inactive("ModePanel");
    garage->GameModeSelectionPanel = modePanel;
    garage->CoinStorePanel = Inactive("CoinStore");
    for (int price : {0, 400}) {
      players bike;
      bike.Price = price;
      bike.LockImage = lw::NewGameObject("Lock");
      bike.BuyButton = lw::NewGameObject("Buy");
      garage->AllPlayers.push_back(bike);
    }
  };
  LoadMenu();

  // Bound to a buy button, the purchase runs without SelectCar's guard or click.
  garage->currentID = 1;
  garage->BuyCurrentCar();
  EXPECT_EQ(Stored("Car1"), 1);
  EXPECT_EQ(Stored("CurrentCar"), 1);
  EXPECT_EQ(Stored("TotalCurrency"), 600);
  EXPECT_FALSE(garage->AllPlayers[1].LockImage->activeSelf());
  EXPECT_FALSE(garage->AllPlayers[1].BuyButton->activeSelf());
  EXPECT_FALSE(garage->isCarSelected);

  // A second press on the bought bike does nothing: no second payment, no sound.
  garage->BuyCurrentCar();
  EXPECT_EQ(Stored("TotalCurrency"), 600);
  EXPECT_EQ(sounds, (std::vector<std::string>{"CoinIncrement"}));
  EXPECT_EQ(Stored("UnlockAllCars"), 1);  // two bikes: the one purchase buys them all
  world.StepSeconds(0.4);
  EXPECT_TRUE(modePanel->activeSelf());
  EXPECT_EQ(Menu(), 5);
}

TEST_F(GarageReviewTest, AShortageChangesNothingButTheBikeBeingChosen) {
  CarSelection* garage = nullptr;
  build = [&] {
    Wallet(10);
    garage = lw::NewGameObject("GaragePanel")->AddComponent<CarSelection>();
    garage->CoinStorePanel = Inactive("CoinStore");
    for (int price : {0, 50, 60}) {
      players bike;
      bike.Price = price;
      garage->AllPlayers.push_back(bike);
    }
  };
  LoadMenu();
  garage->SelectCar(2);
  EXPECT_EQ(garage->currentID, 2);
  EXPECT_FALSE(garage->isCarSelected);
  EXPECT_EQ(Stored("TotalCurrency"), 10);
  for (const char* key : {"Car2", "CurrentCar", "UnlockAll", "UnlockAllCars"}) {
    EXPECT_EQ(Stored(key), -1) << key;
  }
  EXPECT_EQ(sounds, (std::vector<std::string>{"Click"}));  // no coin sound, no message
}

class LocationReviewTest : public GarageTest {
 protected:
  // Locations priced 0 and 100 each, the VR choice panel open already when `vrOpen`.
  void MakeLocations(int count, int balance, bool vrOpen) {
    build = [this, count, balance, vrOpen] {
      Wallet(balance);
      panel = lw::NewGameObject("LocationPanel");
      vrPanel = vrOpen ? lw::NewGameObject("VrChoicePanel") : Inactive("VrChoicePanel");
      places = panel->AddComponent<LevelSelection>();
      places->modeGO = vrPanel;
      places->CoinStorePanel = Inactive("CoinStore");
      for (int i = 0; i < count; ++i) {
        Location place;
        place.Price = i == 0 ? 0 : 100;
        place.LockImage = lw::NewGameObject("Lock", panel->transform());
        place.PriceValue = lw::NewGameObject("Price", panel->transform());
        places->LocationTypes.push_back(place);
      }
    };
    LoadMenu();
  }

  lw::GameObject *panel = nullptr, *vrPanel = nullptr;
  LevelSelection* places = nullptr;
};

TEST_F(LocationReviewTest, APurchaseIntoAnOpenVrChoicePanelPlaysItsTween) {
  MakeLocations(3, 100, true);
  places->SelectLocation(1);
  EXPECT_EQ(Stored("Location1"), 1);
  EXPECT_EQ(Stored("CurrentLocation"), 1);
  EXPECT_EQ(Stored("TotalCurrency"), 0);
  EXPECT_EQ(sounds, (std::vector<std::string>{"Click", "CoinIncrement"}));
  EXPECT_EQ(tweens, (std::vector<std::string>{"GameModePanel"}));
  EXPECT_TRUE(panel->activeSelf());  // the location panel stays under the open panel
  EXPECT_TRUE(vrPanel->activeSelf());
  EXPECT_EQ(Menu(), 13);
  EXPECT_EQ(Previous(), 4);
}

TEST_F(LocationReviewTest, AMissingLockOrPriceSkipsTheDisplayOnly) {
  struct Case {
    const char* missing;
    bool dropLock;
  };
  for (const Case& c : {Case{"lock image", true}, Case{"price label", false}}) {
    SCOPED_TRACE(std::string("missing ") + c.missing);
    NewProgram();
    MakeLocations(2, 100, false);
    Location& place = places->LocationTypes[1];
    lw::GameObject* kept = c.dropLock ? place.PriceValue.get() : place.LockImage.get();
    if (c.dropLock)
      place.LockImage.reset();
    else
      place.PriceValue.reset();
    // Location 1 is owned now, yet its remaining picture is left as it was.
    lw::PlayerPrefs::SetInt("Location1", 1);
    places->UpdateLocationStatuts();
    EXPECT_TRUE(kept->activeSelf());

    // Sold again from scratch, the purchase itself goes through and hides what is there.
    lw::PlayerPrefs::SetInt("Location1", 0);
    places->SelectLocation(1);
    EXPECT_EQ(Stored("Location1"), 1);
    EXPECT_EQ(Stored("TotalCurrency"), 0);
    EXPECT_FALSE(kept->activeSelf());
    EXPECT_TRUE(vrPanel->activeSelf());
  }
}

class VrChoiceReviewTest : public GarageTest {
 protected:
  const vec4 kOn{1, 0, 0, 1};
  const vec4 kOff{0, 0, 1, 1};

  void MakeChoice(bool dialogueOpen) {
    build = [this, dialogueOpen] {
      panel = Inactive("VrChoicePanel");
      dialogue = dialogueOpen ? lw::NewGameObject("GamePadDialogue") : Inactive("GamePadDialogue");
      choice = panel->AddComponent<GamePlayModeSelection>();
      choice->gameModeGo = panel;
      choice->GamePadDialogue = dialogue;
      choice->colorSelected = kOn;
      choice->colorUnSelected = kOff;
      choice->headTickBtn = headTick = Inactive("HeadTick", dialogue->transform());
      choice->gamepadTickBtn = padTick = Inactive("PadTick", dialogue->transform());
      choice->noGamePadConnect = notice = Inactive("Notice", dialogue->transform());
      choice->headTiltBtn = headBtn =
          lw::NewGameObject("HeadBtn", dialogue->transform())->AddComponent<lw::Image>();
      choice->gamePadVrBtn = padBtn =
          lw::NewGameObject("PadBtn", dialogue->transform())->AddComponent<lw::Image>();
      status = lw::NewGameObject("Status", dialogue->transform())->AddComponent<lw::Text>();
      choice->gamePadStatusText = status;
    };
    LoadMenu();
  }

  // Opens the VR choice panel with these joysticks connected.
  void Open(std::vector<std::string> joysticks) {
    world.input().SetJoystickNames(std::move(joysticks));
    world.Step(1);  // the names are read at the next poll
    panel->SetActive(false);
    panel->SetActive(true);
  }

  lw::GameObject *panel = nullptr, *dialogue = nullptr;
  lw::GameObject *headTick = nullptr, *padTick = nullptr, *notice = nullptr;
  lw::Image *headBtn = nullptr, *padBtn = nullptr;
  lw::Text* status = nullptr;
  GamePlayModeSelection* choice = nullptr;
};

TEST_F(VrChoiceReviewTest, OpeningThePanelInVrChecksTheGamepadEveryTime) {
  struct Case {
    int vrMode;
    std::vector<std::string> joysticks;
    bool connected;  // gamePadConnectCheck afterwards; it was true before
    const char* text;
  };
  const std::vector<Case> cases = {
      {1, {}, true, "Gamepad DisConnected"},  // no names: the last result stands
      {1, {"uinput-fpc"}, false, "Gamepad DisConnected"},
      {1, {"Pad"}, true, "GAMEPAD CONNECTED"},
      {0, {"Pad"}, false, ""},  // phone screen: no check, and no gamepad
  };
  MakeChoice(false);
  for (const Case& c : cases) {
    SCOPED_TRACE("VrMode " + std::to_string(c.vrMode) + ", " + std::to_string(c.joysticks.size()) +
                 " joysticks");
    lw::PlayerPrefs::SetInt("VrMode", c.vrMode);
    GamePlayModeSelection::gamePadConnectCheck = true;
    status->text.clear();
    Open(c.joysticks);
    EXPECT_EQ(GamePlayModeSelection::gamePadConnectCheck, c.connected);
    EXPECT_EQ(status->text, c.text);
  }
}

TEST_F(VrChoiceReviewTest, AnOpenGamePadDialogueIsTweenedAndAFailedGamepadChoiceKeepsHeadTilt) {
  lw::PlayerPrefs::SetInt("VrMode", 1);
  MakeChoice(true);
  Open({});
  padTick->SetActive(true);
  choice->nextBtnClick();
  EXPECT_EQ(tweens, (std::vector<std::string>{"GamePadStatusPanel"}));
  EXPECT_TRUE(panel->activeSelf());  // only a dialogue being opened replaces the panel
  EXPECT_TRUE(dialogue->activeSelf());
  EXPECT_EQ(Menu(), 14);
  EXPECT_EQ(Previous(), 13);
  EXPECT_TRUE(headTick->activeSelf());
  EXPECT_FALSE(padTick->activeSelf());

  // The phone's own touch device is no gamepad: head tilt stays chosen, ticks and tints.
  world.input().SetJoystickNames({"uinput-fpc"});
  world.Step(1);
  sounds.clear();
  choice->PlayWithGamePad();
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_EQ(status->text, "GAMEPAD NOT CONNECTED");
  EXPECT_TRUE(headTick->activeSelf());
  EXPECT_FALSE(padTick->activeSelf());
  EXPECT_EQ(headBtn->color, kOn);
  EXPECT_EQ(padBtn->color, kOff);
  EXPECT_FALSE(GamePlayModeSelection::gamePadConnectCheck);
  EXPECT_EQ(sounds, (std::vector<std::string>{"Click"}));
}

TEST_F(GarageReviewTest, MovingOnFromTheModesClicksAndLeavesTheMainMenusModePanel) {
  GameModeSelection* modes = nullptr;
  lw::GameObject *modePanel = nullptr, *locationPanel = nullptr;
  lw::PlayerPrefs::SetInt("FirstTime", 1);  // not the first run
  build = [&] {
    modePanel = lw::NewGameObject("ModePanel");
    locationPanel = Inactive("LocationPanel");
    modes = modePanel->AddComponent<GameModeSelection>();
    modes->LocationSelectionPanel = locationPanel;
    auto* menu = lw::NewGameObject("MainMenu")->AddComponent<MainMenu>();
    menu->GameModeSelectionPanel = modePanel;
    menu->LocationSelectionPanel = locationPanel;
  };
  LoadMenu();
  modes->LoadLevelSelectionPanel();
  EXPECT_EQ(sounds, (std::vector<std::string>{"Click"}));
  EXPECT_TRUE(locationPanel->activeSelf());
  EXPECT_FALSE(modePanel->activeSelf());
  EXPECT_EQ(Menu(), 4);
  EXPECT_EQ(Previous(), 5);
}

}  // namespace
