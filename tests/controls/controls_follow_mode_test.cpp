// The on-screen controls follow the chosen control mode at every moment of a real ride:
// at the start, while the rider is down, after the respawn and after every change on the
// pause panel (TILT, ARROWS, WHEEL and KEYS are one choice of four); and every on-screen
// control works with the mouse. Driven only by mouse clicks at the controls' laid-out
// places, as a desktop player rides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/control_choice.h"
#include "controls/input_system.h"
#include "controls/vehicle_audio.h"
#include "framework/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/game_play_manager.h"
#include "ride/wheelie.h"
#include "road/traffic_spawner.h"
#include "scenes/level_scenes.h"
#include "testkit/test_world.h"

namespace {

enum class Mode { Keys, Tilt, Arrows, Wheel };

const char* Name(Mode m) {
  switch (m) {
    case Mode::Keys:
      return "Keys";
    case Mode::Tilt:
      return "Tilt";
    case Mode::Arrows:
      return "Arrows";
    case Mode::Wheel:
      return "Wheel";
  }
  return "?";
}

// The pause panel's button for each choice.
const char* ChoiceButton(Mode m) {
  switch (m) {
    case Mode::Keys:
      return "KeysToggle";
    case Mode::Tilt:
      return "TiltIcon";
    case Mode::Arrows:
      return "ArrowIcon";
    case Mode::Wheel:
      return "SteeringIcon";
  }
  return "?";
}

const std::vector<std::string> kControls = {"BrakeSide",  "GasSide",      "GasRight",
                                            "BrakeRight", "SteerLeft",    "SteerRight",
                                            "HornButton", "WheelieButton"};

// What a finger (or the mouse) can use in each mode; the wheel is no button.
struct Shown {
  std::vector<std::string> buttons;
  bool wheel = false;
  bool operator==(const Shown&) const = default;
};

Shown Expected(Mode m) {
  switch (m) {
    case Mode::Keys:
      return {};
    case Mode::Tilt:
      return {{"BrakeSide", "GasSide", "HornButton", "WheelieButton"}, false};
    case Mode::Arrows:
      return {{"GasRight", "BrakeRight", "SteerLeft", "SteerRight", "HornButton", "WheelieButton"},
              false};
    case Mode::Wheel:
      return {{"GasRight", "BrakeRight", "HornButton", "WheelieButton"}, true};
  }
  return {};
}

std::string Describe(const Shown& s) {
  std::string out = "{";
  for (const std::string& b : s.buttons) out += b + " ";
  return out + (s.wheel ? "+wheel}" : "}");
}

class ControlsFollowModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lw::Screen::SetSize(1280, 720);
    world.engine().AddSystem(&physics);
    world.engine().AddSystem(&ui);
  }

  static lw::SceneDef Ride(bool keyboard) {
    LevelTuning t = Level2Tuning();
    t.name = keyboard ? "KeyRide" : "TouchRide";
    t.hud.useKeyboard = keyboard;
    return LevelScene(t);
  }

  // A ride whose controls start in `mode`, with the throttle mode given.
  void StartRide(Mode mode, int throttleMode = 0) {
    const int steer = mode == Mode::Arrows ? 1 : mode == Mode::Wheel ? 2 : 0;
    world.store().SetInt(PrefKeys::SteerMode, steer);
    world.store().SetInt(PrefKeys::ControllerType, steer);
    world.store().SetInt(PrefKeys::ThrottleMode, throttleMode);
    world.store().SetInt(PrefKeys::VrMode, 0);
    world.store().SetFloat(PrefKeys::SteerSpeed, 14);
    world.store().SetFloat(PrefKeys::FXVolume, 0.3f);
    world.store().SetInt(PrefKeys::FirstHelp, 3);  // no help panel over the controls
    ASSERT_TRUE(world.Load(mode == Mode::Keys ? "KeyRide" : "TouchRide"));
    auto* found = lw::FindObjectOfType<BikeController>();
    ASSERT_NE(found, nullptr);
    if (!found->GetComponent<VehicleAudio>()) {
      auto* sound = found->gameObject()->AddComponent<VehicleAudio>();
      sound->EngineSound = lw::MakeClip("Engine", 2);
      sound->horn = lw::MakeClip("Horn", 1.2f);
    }
    world.Step(3);
    for (auto* spawner : lw::FindObjectsOfType<TrafficSpawner>()) spawner->isActive = false;
    bike = BikeController::Static.get();
    ASSERT_NE(bike, nullptr);
    ASSERT_TRUE(InputSystem::instance);
  }

  static Shown Visible() {
    Shown s;
    for (const std::string& n : kControls) {
      if (!lw::UiSystem::FindPressableButtons(n).empty()) s.buttons.push_back(n);
    }
    lw::GameObject* knob = lw::GameObject::Find("SteeringWheelKnob");
    s.wheel = knob && knob->activeInHierarchy();
    return s;
  }

  glm::vec2 Centre(const std::string& name) {
    ui.Layout();
    auto buttons = lw::UiSystem::FindPressableButtons(name);
    lw::GameObject* go =
        buttons.empty() ? lw::GameObject::Find(name) : buttons.front()->gameObject();
    EXPECT_NE(go, nullptr) << name << " is not shown";
    if (!go) return {-1000, -1000};
    return lw::RectTransform::Of(go)->screenRect().center();
  }
  // The mouse: the primary button down at the control's centre, and up again.
  void MouseDown(const std::string& name) {
    const glm::vec2 c = Centre(name);
    world.input().SetMousePosition(c.x, c.y);
    world.input().SetMouseButton(0, true);
  }
  void MouseUp() { world.input().SetMouseButton(0, false); }
  void Click(const std::string& name) {
    MouseDown(name);
    world.Step();
    MouseUp();
    world.Step();
  }

  // The name of the one marked choice on the pause panel ("" when none or several).
  std::string Marked() {
    GamePlayManager& m = *GamePlayManager::Static;
    auto* choice = lw::FindObjectOfType<ControlChoice>();
    std::vector<std::pair<std::string, lw::Image*>> marks = {{"TiltIcon", m.TiltImg.get()},
                                                             {"ArrowIcon", m.ArrowImg.get()},
                                                             {"SteeringIcon", m.SteeringImg.get()}};
    if (choice) marks.emplace_back("KeysToggle", choice->keysMark.get());
    std::string on;
    for (auto& [name, image] : marks) {
      if (image && image->sprite == m.Control_On) on = on.empty() ? name : "several";
    }
    return on == "several" ? "" : on;
  }

  // Down, then back on the road.
  void CrashAndRespawn(const Shown& expected, const std::string& when) {
    auto* crash = bike->GetComponent<CollisionController>();
    ASSERT_NE(crash, nullptr);
    crash->Dead();
    world.Step(2);
    EXPECT_EQ(Visible(), Shown{}) << "while the rider is down " << when;
    world.StepSeconds(crash->respawnTime + 0.2);
    EXPECT_TRUE(bike->enabled()) << "respawned " << when;
    EXPECT_EQ(Visible(), expected) << "after the respawn " << when << ": " << Describe(Visible());
  }

  lw::UiSystem ui;
  lw::PhysicsWorld physics;
  lw::testkit::TestWorld world{{Ride(true), Ride(false)}};
  BikeController* bike = nullptr;
};

// A choice on the pause panel: TILT, ARROWS and WHEEL pick the on-screen steering (and
// leave the keys); KEYS turns the keyboard on or off.
struct Choice {
  bool keys;
  Mode steering;  // the stored on-screen steering
  Mode Shows() const { return keys ? Mode::Keys : steering; }
  Choice After(Mode pick) const {
    if (pick == Mode::Keys) return {!keys, steering};
    return {false, pick};
  }
};

class ControlsAtEveryMoment : public ControlsFollowModeTest,
                              public ::testing::WithParamInterface<Mode> {};

TEST_P(ControlsAtEveryMoment, StartCrashRespawnAndEveryPausePanelChoice) {
  const Mode start = GetParam();
  StartRide(start);
  Choice now{start == Mode::Keys, start == Mode::Keys ? Mode::Tilt : start};
  EXPECT_EQ(Visible(), Expected(start)) << "at the start: " << Describe(Visible());
  CrashAndRespawn(Expected(start), "at the start");

  // Every kind of change: a steering pick while the keys drive, keys on and off, and a
  // pick of what is already chosen.
  const std::vector<Mode> picks = {Mode::Arrows, Mode::Keys, Mode::Wheel, Mode::Keys,
                                   Mode::Keys,   Mode::Tilt, Mode::Tilt,  Mode::Keys};
  for (std::size_t i = 0; i < picks.size(); ++i) {
    const Choice next = now.After(picks[i]);
    const std::string when =
        std::string("after picking ") + Name(picks[i]) + " (step " + std::to_string(i) + ")";
    Click("PauseButton");
    ASSERT_TRUE(GamePlayManager::isPaused) << when;
    EXPECT_EQ(Marked(), ChoiceButton(now.Shows())) << "the panel marks the current choice";
    Click(ChoiceButton(picks[i]));
    EXPECT_EQ(Marked(), ChoiceButton(next.Shows())) << when;
    Click("ResumeButton");
    ASSERT_FALSE(GamePlayManager::isPaused) << when;
    world.Step();
    now = next;
    EXPECT_EQ(Visible(), Expected(now.Shows())) << when << ": " << Describe(Visible());
    EXPECT_EQ(InputSystem::instance->useKeyboard, now.keys) << when;
    if (!now.keys) {
      const SteerMode want = now.steering == Mode::Arrows  ? SteerMode::Buttons
                             : now.steering == Mode::Wheel ? SteerMode::SteeringWheel
                                                           : SteerMode::Accelerometer;
      EXPECT_EQ(InputSystem::instance->steerMode, want) << when;
    }
  }
  CrashAndRespawn(Expected(now.Shows()), "after the last change");
  EXPECT_EQ(world.log().errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ControlsAtEveryMoment,
                         ::testing::Values(Mode::Keys, Mode::Tilt, Mode::Arrows, Mode::Wheel),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                           return std::string(Name(info.param));
                         });

// Each on-screen control with the mouse (manual throttle, so the throttle control counts).
TEST_F(ControlsFollowModeTest, EveryOnScreenControlWorksWithTheMouse) {
  struct Case {
    Mode mode;
    const char *gas, *brake;
  };
  for (const Case& c :
       {Case{Mode::Tilt, "GasSide", "BrakeSide"}, Case{Mode::Arrows, "GasRight", "BrakeRight"},
        Case{Mode::Wheel, "GasRight", "BrakeRight"}}) {
    SCOPED_TRACE(Name(c.mode));
    StartRide(c.mode, /*manual throttle*/ 1);
    ASSERT_FALSE(bike->isThrottle);

    MouseDown(c.gas);
    world.StepSeconds(4);
    EXPECT_TRUE(bike->isThrottle);
    const float fast = bike->currentSpeed;
    EXPECT_GT(fast, 60);
    MouseUp();
    world.Step();
    EXPECT_FALSE(bike->isThrottle);

    MouseDown(c.brake);
    world.StepSeconds(2);
    EXPECT_TRUE(bike->isBrake);
    // Let go of the throttle alone and the bike still gathers speed for seconds (its push
    // falls back slowly); the brake takes that push away at once.
    EXPECT_LT(bike->currentSpeed, fast - 5) << "the brake slows the bike";
    MouseUp();
    world.Step();
    EXPECT_FALSE(bike->isBrake);
    EXPECT_FALSE(InputSystem::instance->isBraking);

    if (c.mode == Mode::Arrows) {
      for (const auto& [name, sign] : {std::pair{"SteerRight", 1.0f}, {"SteerLeft", -1.0f}}) {
        MouseDown(name);
        world.StepSeconds(0.3);
        EXPECT_GT(bike->steerInput * sign, 0) << name;
        MouseUp();
        world.Step();
        EXPECT_EQ(bike->steerInput, 0) << name;
      }
    }
    if (c.mode == Mode::Wheel) {
      // Grab the rim at its top and drag it a quarter turn clockwise.
      const glm::vec2 hub = Centre("SteeringWheelKnob");
      world.input().SetMousePosition(hub.x, hub.y + 100);
      world.input().SetMouseButton(0, true);
      world.Step();
      for (int i = 1; i <= 10; ++i) {
        const float a = 1.5707964f * (1 - i / 10.0f);
        world.input().SetMousePosition(hub.x + 100 * std::cos(a), hub.y + 100 * std::sin(a));
        world.Step();
      }
      EXPECT_GT(bike->steerInput, 0) << "the wheel turned right steers right";
      MouseUp();
      world.Step();
      EXPECT_EQ(bike->steerInput, 0);
    }

    MouseDown("HornButton");
    world.Step(2);
    ASSERT_TRUE(InputSystem::instance->hornSource);
    EXPECT_TRUE(InputSystem::instance->hornSource->isPlaying());
    MouseUp();
    world.Step();
    EXPECT_FALSE(InputSystem::instance->hornSource->isPlaying());

    // The lift needs speed.
    MouseDown(c.gas);
    world.StepSeconds(3);
    MouseUp();
    auto* wheelie = lw::FindObjectOfType<Wheelie>();
    ASSERT_NE(wheelie, nullptr);
    world.Step();
    ASSERT_TRUE(wheelie->canWheelie) << bike->currentSpeed;
    const bool lifted = wheelie->state;
    Click("WheelieButton");
    EXPECT_NE(wheelie->state, lifted);

    Click("PauseButton");
    EXPECT_TRUE(GamePlayManager::isPaused);
    Click("ResumeButton");
    EXPECT_FALSE(GamePlayManager::isPaused);
    EXPECT_EQ(world.log().errors(), 0);
  }
}

}  // namespace
