// The choices between the garage and the ride: the game mode (reset with every menu
// load), the VR choice panel with the gamepad dialogue, the control panel and the
// controller screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/kite_button.h"
#include "menus/control_selection.h"
#include "menus/controller_selection.h"
#include "menus/game_mode_selection.h"
#include "menus/game_play_mode_selection.h"
#include "menus/garage_fixture.h"
#include "menus/level_selection.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace {

using glm::vec4;

// Builds a mode panel with a chosen number of modes, each with its own highlight object, beside a
// hidden location panel. The highlights start active, so the ones found off after a load were
// switched off by the component.
class GameModeSelectionTest : public GarageTest {
 protected:
  void MakeModes(int count) {
    build = [this, count] {
      panel = lw::NewGameObject("ModePanel");
      locationPanel = Inactive("LocationPanel");
      modes = panel->AddComponent<GameModeSelection>();
      modes->LocationSelectionPanel = locationPanel;
      // The first test loads the menu twice, and Shown must read only the highlights of the latest
      // one.
      highlights.clear();
      for (int i = 0; i < count; ++i) {
        highlights.push_back(lw::NewGameObject("Selected", panel->transform()));
        GameModes mode;
        mode.SelecterImage = highlights.back();
        modes->AllGameModes.push_back(mode);
      }
    };
    LoadMenu();
  }
  // Lists the highlights in mode order, so exactly one true entry is expected, at the index of the
  // chosen mode.
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (lw::GameObject* h : highlights) out.push_back(h->activeSelf());
    return out;
  }

  lw::GameObject *panel = nullptr, *locationPanel = nullptr;
  GameModeSelection* modes = nullptr;
  std::vector<lw::GameObject*> highlights;
};

TEST_F(GameModeSelectionTest, EveryMenuLoadStartsAgainWithModeZero) {
  // Starting from 3 makes the reset visible; from an empty store, a 0 would not show that an old
  // choice is overwritten.
  lw::PlayerPrefs::SetInt("GameMode", 3);
  MakeModes(4);
  EXPECT_EQ(Stored("GameMode"), 0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));

  modes->SelectMode(2);
  EXPECT_EQ(Stored("GameMode"), 2);
  EXPECT_EQ(modes->currentID, 2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(sounds, (std::vector<std::string>{"Click"}));

  // Mode 2 was stored just above, so this second load shows that a choice made in the menu does
  // not outlive it either.
  MakeModes(4);  // back from a ride
  EXPECT_EQ(Stored("GameMode"), 0);
  EXPECT_EQ(modes->currentID, 0);
}

TEST_F(GameModeSelectionTest, NextOpensTheLocationPanel) {
  MakeModes(2);
  modes->LoadLevelSelectionPanel();
  EXPECT_TRUE(locationPanel->activeSelf());
  EXPECT_EQ(Menu(), 4);
  EXPECT_EQ(Previous(), 5);
  // The location panel is already open now, so this call plays its tween; the first call switched
  // it on and recorded none.
  modes->LoadLevelSelectionPanel();
  EXPECT_EQ(tweens, (std::vector<std::string>{"LocationSelectionPanel"}));
}

TEST_F(GameModeSelectionTest, UnknownModesAreIgnored) {
  MakeModes(2);
  // With two modes, 0 and 1 are valid, so 2 is the first index past the end and -1 the first below
  // the start. Neither may change the stored mode or the highlights.
  modes->SelectMode(2);
  modes->SelectMode(-1);
  EXPECT_EQ(Stored("GameMode"), 0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(world.log().Contains("no game mode 2", lw::LogLevel::Warning));
}

// The VR choice panel and the gamepad dialogue, with a location panel that loads rides.
class VrChoiceTest : public GarageTest {
 protected:
  // Both colours differ from the black tint the images start with, so a test can tell chosen, not
  // chosen and never coloured apart.
  const vec4 kOn{1, 0, 0, 1};
  const vec4 kOff{0, 0, 1, 1};

  void MakeChoice(bool openPanel = true) {
    build = [this, openPanel] {
      lw::GameObject* places = lw::NewGameObject("LocationPanel");
      phoneLoading = Inactive("NonVRLoading");
      vrLoading = Inactive("VRLoading");
      lvl = places->AddComponent<LevelSelection>();
      lvl->NonVRLoading = phoneLoading;
      lvl->VRLoading = vrLoading;
      // One default location is enough: with index 0 chosen, each ride started here loads Level1.
      lvl->LocationTypes.push_back({});

      panel = lw::NewGameObject("VrChoicePanel");
      if (!openPanel) panel->SetActive(false);
      dialogue = Inactive("GamePadDialogue");
      choice = panel->AddComponent<GamePlayModeSelection>();
      choice->lvlSelection = lvl;
      choice->gameModeGo = panel;
      choice->GamePadDialogue = dialogue;
      choice->colorSelected = kOn;
      choice->colorUnSelected = kOff;
      // The ticks and the notice start hidden, so one found active was switched on by the code
      // under test or by the test itself.
      auto tick = [this](const char* name) { return Inactive(name, panel->transform()); };
      // The chained assignment gives the component and the fixture the same object, so the tests
      // watch exactly what the component switches.
      choice->vrTickBtn = vrTick = tick("VrTick");
      choice->nonVrTickBtn = phoneTick = tick("PhoneTick");
      choice->headTickBtn = headTick = tick("HeadTick");
      choice->gamepadTickBtn = padTick = tick("PadTick");
      choice->noGamePadConnect = notice = tick("Notice");
      auto image = [this](const char* name) {
        auto* im = lw::NewGameObject(name, panel->transform())->AddComponent<lw::Image>();
        im->color = {0, 0, 0, 1};
        return im;
      };
      choice->vrBtn = vrBtn = image("VrBtn");
      choice->nonVrBtn = phoneBtn = image("PhoneBtn");
      choice->headTiltBtn = headBtn = image("HeadBtn");
      choice->gamePadVrBtn = padBtn = image("PadBtn");
      status = lw::NewGameObject("Status", panel->transform())->AddComponent<lw::Text>();
      choice->gamePadStatusText = status;
    };
    LoadMenu();
  }

  lw::GameObject *panel = nullptr, *dialogue = nullptr, *phoneLoading = nullptr,
                 *vrLoading = nullptr;
  lw::GameObject *vrTick = nullptr, *phoneTick = nullptr, *headTick = nullptr, *padTick = nullptr,
                 *notice = nullptr;
  lw::Image *vrBtn = nullptr, *phoneBtn = nullptr, *headBtn = nullptr, *padBtn = nullptr;
  lw::Text* status = nullptr;
  LevelSelection* lvl = nullptr;
  GamePlayModeSelection* choice = nullptr;
};

TEST_F(VrChoiceTest, TheJoystickNamesDecideWhetherAGamepadIsConnected) {
  struct Case {
    std::vector<std::string> names;
    const char* text;
    // Three outcomes: true, false, and no value at all. The last one means that no names were
    // reported and the earlier result is to be kept.
    std::optional<bool> connected;
  };
  // A single name counts as no gamepad when it is empty or one of the two exact spellings of
  // uinput-fpc. Two or more names count as connected even if each of them alone would be refused,
  // as the last two cases show.
  const std::vector<Case> cases = {
      {{}, "Gamepad DisConnected", std::nullopt},
      {{"uinput-fpc"}, "Gamepad DisConnected", false},
      {{"UINPUT-FPC"}, "Gamepad DisConnected", false},
      {{""}, "Gamepad DisConnected", false},
      {{"Uinput-FPC"}, "GAMEPAD CONNECTED", true},  // the names compare exactly
      {{"Xbox Wireless Controller"}, "GAMEPAD CONNECTED", true},
      {{"uinput-fpc", "uinput-fpc"}, "GAMEPAD CONNECTED", true},
      {{"", ""}, "GAMEPAD CONNECTED", true},
  };
  for (const Case& c : cases) {
    // The empty list is handled apart because front() on an empty vector is undefined.
    SCOPED_TRACE(c.names.empty() ? "no names" : "'" + c.names.front() + "' and more");
    const auto result = GamePlayModeSelection::GamePadStatusFor(c.names);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.connected, c.connected);
  }

  // No names leave the last result standing.
  MakeChoice();
  world.input().SetJoystickNames({"Pad"});
  world.Step(1);  // the names are read at the next poll
  choice->GamePadStatusCheck();
  world.input().SetJoystickNames({});
  world.Step(1);  // the names are read at the next poll
  choice->GamePadStatusCheck();
  // The flag still holds the result for "Pad", while the label has already changed: with no names
  // the two may disagree, so the label must not be taken as the state.
  EXPECT_TRUE(GamePlayModeSelection::gamePadConnectCheck);
  EXPECT_EQ(status->text, "Gamepad DisConnected");
}

TEST_F(VrChoiceTest, OpeningThePanelShowsTheStoredChoice) {
  // Set to true beforehand, so the false expected below has to come from opening the panel.
  GamePlayModeSelection::gamePadConnectCheck = true;
  lw::PlayerPrefs::SetInt("VrMode", 0);
  MakeChoice();
  EXPECT_EQ(GamePlayModeSelection::Static.get(), choice);
  EXPECT_FALSE(vrTick->activeSelf());
  EXPECT_TRUE(phoneTick->activeSelf());
  EXPECT_EQ(phoneBtn->color, kOn);
  EXPECT_EQ(vrBtn->color, vec4(0, 0, 0, 1));  // the other keeps its tint
  EXPECT_FALSE(GamePlayModeSelection::gamePadConnectCheck);

  lw::PlayerPrefs::SetInt("VrMode", 1);
  world.input().SetJoystickNames({"Pad"});
  world.Step(1);  // the names are read at the next poll
  // Hiding and showing the panel runs its opening step again in the same menu, which reads both
  // the stored mode and the joystick names afresh.
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_TRUE(vrTick->activeSelf());
  EXPECT_FALSE(phoneTick->activeSelf());
  EXPECT_EQ(vrBtn->color, kOn);
  EXPECT_TRUE(GamePlayModeSelection::gamePadConnectCheck);
  EXPECT_EQ(status->text, "GAMEPAD CONNECTED");
}

TEST_F(VrChoiceTest, OnThePhoneScreenNextLoadsTheRide) {
  MakeChoice();
  // VR is pressed first so that the phone press has something to undo. Unlike opening the panel, a
  // press colours both buttons, which is why vrBtn ends in kOff here.
  choice->vrGameModeBtnClick();
  EXPECT_EQ(Stored("VrMode"), 1);
  choice->nonVrGameModeBtnClick();
  EXPECT_EQ(Stored("VrMode"), 0);
  EXPECT_TRUE(phoneTick->activeSelf());
  EXPECT_FALSE(vrTick->activeSelf());
  EXPECT_EQ(phoneBtn->color, kOn);
  EXPECT_EQ(vrBtn->color, kOff);

  choice->nextBtnClick();
  // With VrMode 0 the gamepad question is skipped, and this button goes straight to the loading
  // screen.
  EXPECT_FALSE(dialogue->activeSelf());
  EXPECT_TRUE(phoneLoading->activeSelf());
  EXPECT_TRUE(MainMenu::isLevelLoading);
  EXPECT_EQ(sounds, (std::vector<std::string>{"Click", "Click", "Click"}));
  // 2.6 s passes the 2.5 s delay, and the three extra frames give the scene time to load.
  world.StepSeconds(2.6);
  world.Step(3);
  EXPECT_EQ(Scene(), "Level1");
}

TEST_F(VrChoiceTest, InVrModeNextOpensTheGamePadDialogueWithHeadTilt) {
  MakeChoice();
  choice->vrGameModeBtnClick();
  // Switched on by hand, so the dialogue has to clear an old gamepad tick to open with head tilt
  // chosen.
  padTick->SetActive(true);
  choice->nextBtnClick();
  EXPECT_TRUE(dialogue->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Menu(), 14);
  EXPECT_EQ(Previous(), 13);
  EXPECT_TRUE(headTick->activeSelf());
  EXPECT_FALSE(padTick->activeSelf());
  EXPECT_EQ(headBtn->color, kOn);
  EXPECT_EQ(padBtn->color, kOff);
  // In VR the first next button only opens the dialogue; no load may start before nextBtnClick2.
  EXPECT_FALSE(phoneLoading->activeSelf());
  EXPECT_FALSE(vrLoading->activeSelf());

  choice->nextBtnClick2();
  EXPECT_TRUE(vrLoading->activeSelf());
  world.StepSeconds(2.6);
  world.Step(3);
  EXPECT_EQ(Scene(), "Level1");
}

TEST_F(VrChoiceTest, TheGamePadOptionNeedsAGamepad) {
  MakeChoice();
  choice->vrGameModeBtnClick();
  choice->nextBtnClick();

  // A lone uinput-fpc is one of the names that do not count as a gamepad, so the press below must
  // be refused.
  world.input().SetJoystickNames({"uinput-fpc"});
  world.Step(1);  // the names are read at the next poll
  choice->PlayWithGamePad();
  EXPECT_TRUE(notice->activeSelf());
  // This wording comes from the refused press and differs from the "Gamepad DisConnected" of the
  // status check, so the two texts are not interchangeable.
  EXPECT_EQ(status->text, "GAMEPAD NOT CONNECTED");
  EXPECT_TRUE(headTick->activeSelf());
  EXPECT_FALSE(padTick->activeSelf());

  world.input().SetJoystickNames({"Pad"});
  world.Step(1);  // the names are read at the next poll
  // The names are looked at again on each press, so plugging in a gamepad while the dialogue is
  // open is enough.
  choice->PlayWithGamePad();
  EXPECT_FALSE(headTick->activeSelf());
  EXPECT_TRUE(padTick->activeSelf());
  EXPECT_EQ(padBtn->color, kOn);
  EXPECT_EQ(headBtn->color, kOff);
  EXPECT_EQ(status->text, "GAMEPAD CONNECTED");

  // "Pad" is still connected here: head tilt stays available whether or not there is a gamepad.
  choice->PlayWithOutGamePad();
  EXPECT_TRUE(headTick->activeSelf());
  EXPECT_FALSE(padTick->activeSelf());
  EXPECT_EQ(headBtn->color, kOn);
}

TEST_F(VrChoiceTest, WithoutALocationScreenNextLoadsNothing) {
  MakeChoice();
  // Emptied after the panel is built, so both next buttons meet a missing location screen and must
  // cope with it.
  choice->lvlSelection.reset();
  choice->nonVrGameModeBtnClick();
  choice->nextBtnClick();
  choice->nextBtnClick2();
  // Longer than the 2.5 s delay, so a ride started by either button would have replaced the menu
  // by now.
  world.StepSeconds(3);
  EXPECT_EQ(Scene(), "Menu");
}

// Builds a control panel with a speed slider and five highlight objects. The order of marks is
// fixed: 0 and 1 are the two throttle modes, 2 to 4 the three steering modes. A list from Shown is
// read by these positions.
class ControlSelectionTest : public GarageTest {
 protected:
  void MakeControls() {
    build = [this] {
      panel = lw::NewGameObject("ControlPanel");
      controls = panel->AddComponent<controlSelection>();
      slider = lw::NewGameObject("Speed", panel->transform())->AddComponent<lw::Slider>();
      // The top of the range lies above both speeds used below, 14 and 21.5.
      slider->maxValue = 30;
      controls->steerSpeed = slider;
      for (int i = 0; i < 5; ++i) marks.push_back(lw::NewGameObject("Mark", panel->transform()));
      controls->AutoSelector = marks[0];
      controls->manualSelector = marks[1];
      controls->tiltselector = marks[2];
      controls->buttonSelector = marks[3];
      controls->steerselector = marks[4];
    };
    LoadMenu();
  }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (lw::GameObject* m : marks) out.push_back(m->activeSelf());
    return out;
  }

  lw::GameObject* panel = nullptr;
  controlSelection* controls = nullptr;
  lw::Slider* slider = nullptr;
  std::vector<lw::GameObject*> marks;
};

TEST_F(ControlSelectionTest, OpeningThePanelResetsBothModes) {
  // All four values differ from 0, so the resets are visible; the speed is the one that must
  // survive and reach the slider.
  lw::PlayerPrefs::SetInt("ThrottleMode", 1);
  lw::PlayerPrefs::SetInt("SteerMode", 2);
  lw::PlayerPrefs::SetFloat("SteerSpeed", 14);
  lw::PlayerPrefs::SetInt("ControllerType", 2);
  MakeControls();
  EXPECT_EQ(Stored("ThrottleMode"), 0);
  EXPECT_EQ(Stored("SteerMode"), 0);
  EXPECT_EQ(Stored("ControllerType"), 0) << "the ride steers as the panel shows";
  EXPECT_FLOAT_EQ(slider->value(), 14);
  // Positions 0 and 2 are on: throttle mode 0 and steering mode 0.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, false, false}));
}

TEST_F(ControlSelectionTest, ChoicesAreStoredAndHighlighted) {
  MakeControls();
  controls->SelectThrottleMode(1);
  controls->SelectSteerMode(2);
  EXPECT_EQ(Stored("ThrottleMode"), 1);
  EXPECT_EQ(Stored("SteerMode"), 2);
  // The ride applies "ControllerType" at its start, so the choice must reach it too.
  EXPECT_EQ(Stored("ControllerType"), 2);
  // Throttle mode 1 lights position 1, and steering mode 2 lights position 4, since the steering
  // highlights start at position 2.
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false, true}));
  // Other values are stored but change no highlight (nor the ride's steering type).
  controls->SelectThrottleMode(7);
  controls->SelectSteerMode(5);
  EXPECT_EQ(Stored("ThrottleMode"), 7);
  EXPECT_EQ(Stored("SteerMode"), 5);
  EXPECT_EQ(Stored("ControllerType"), 2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false, true}));

  slider->SetValue(21.5f);
  // Called by hand because this fixture does not connect the slider to the method.
  controls->SetSteerSpeed();
  EXPECT_FLOAT_EQ(lw::PlayerPrefs::GetFloat("SteerSpeed", 0), 21.5f);
}

// TEST_F takes its suite name from a class, so this empty one gives the tests their own name on
// the shared set-up.
class ControllerSelectionTest : public GarageTest {};

TEST_F(ControllerSelectionTest, TiltOrTouchThenTheLoadingScreen) {
  lw::GameObject* loading = nullptr;
  // Captures the local pointer by reference, so build may run only while this test body is still
  // active.
  build = [&] {
    loading = Inactive("LoadingScreen");
    lw::NewGameObject("ControllerPanel")->AddComponent<ControllerSelection>()->LoadingScreen =
        loading;
  };
  LoadMenu();
  // The event reaches the panel for each button name, and names other than its two must change
  // nothing.
  KiteButton::buttonDown.Raise("Btn_Other");
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_EQ(Stored("Controller"), -1);

  KiteButton::buttonDown.Raise("TouchMode");
  EXPECT_EQ(Stored("Controller"), 1);
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_EQ(Menu(), 2);
  EXPECT_EQ(tweens, (std::vector<std::string>{"ControllerSelection"}));

  // The loading screen is already open by now, so this press adds a "Loading" tween before the
  // panel's own; the first press only showed the screen.
  KiteButton::buttonDown.Raise("TiltMode");
  EXPECT_EQ(Stored("Controller"), 0);
  EXPECT_EQ(tweens,
            (std::vector<std::string>{"ControllerSelection", "Loading", "ControllerSelection"}));
}

}  // namespace
