// The ride's on-screen controls as a phone player uses them: a real ride scene with the
// UI system and physics, driven only by fingers on the screen (scripted touches at the
// controls' laid-out places). Which control set each steering mode shows, and a ride that
// accelerates, steers both ways with the buttons, brakes, sounds the horn, switches to the
// steering wheel from the pause panel and steers with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/ui_style.h"
#include "controls/input_system.h"
#include "controls/vehicle_audio.h"
#include "framework/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "road/traffic_spawner.h"
#include "scenes/level_scenes.h"
#include "testkit/test_world.h"

namespace {

lw::SceneDef PhoneRide() {
  LevelTuning t = Level2Tuning();
  t.hud.useKeyboard = false;  // a phone: tilt and the on-screen controls
  return LevelScene(t);
}

class OnScreenControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lw::Screen::SetSize(1280, 720);
    world.engine().AddSystem(&physics);
    world.engine().AddSystem(&ui);  // after the input poll
  }

  void StartRide(int steerMode, int throttleMode, int vrMode = 0) {
    world.store().SetInt(PrefKeys::SteerMode, steerMode);
    world.store().SetInt(PrefKeys::ControllerType, steerMode);
    world.store().SetInt(PrefKeys::ThrottleMode, throttleMode);
    world.store().SetInt(PrefKeys::VrMode, vrMode);
    world.store().SetFloat(PrefKeys::SteerSpeed, 14);
    world.store().SetFloat(PrefKeys::FXVolume, 0.3f);
    ASSERT_TRUE(world.Load("Level2"));
    GiveTheBikeItsSounds();
    world.Step(3);  // the run start and the rider input's start-up
    bike = BikeController::Static.get();
    ASSERT_NE(bike, nullptr);
    ASSERT_TRUE(InputSystem::instance);
  }

  // The bike's engine sound holds the horn clip the rider input plays.
  static void GiveTheBikeItsSounds() {
    auto* found = lw::FindObjectOfType<BikeController>();
    ASSERT_NE(found, nullptr) << "the spawn point made no bike";
    if (found->GetComponent<VehicleAudio>()) return;
    auto* sound = found->gameObject()->AddComponent<VehicleAudio>();
    sound->EngineSound = lw::MakeClip("Engine", 2);
    sound->horn = lw::MakeClip("Horn", 1.2f);
  }

  // Traffic would end a ride at the first touch; this ride is about the controls.
  void NoTraffic() {
    for (auto* spawner : lw::FindObjectsOfType<TrafficSpawner>()) spawner->isActive = false;
  }

  // Names of the on-screen controls a finger can use now.
  static std::vector<std::string> Usable(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names) {
      if (!lw::UiSystem::FindPressableButtons(n).empty()) out.push_back(n);
    }
    return out;
  }

  // The laid-out centre of the named active object (a button or the wheel).
  glm::vec2 Centre(const std::string& name) {
    ui.Layout();
    lw::GameObject* go = lw::GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name << " is not shown";
    if (!go) return {-1000, -1000};
    return lw::RectTransform::Of(go)->screenRect().center();
  }

  int Hold(const std::string& name) {
    const glm::vec2 c = Centre(name);
    return world.input().TouchDown(c.x, c.y);
  }
  void Release(int finger, const std::string& name) {
    const glm::vec2 c = Centre(name);
    world.input().TouchUp(finger, c.x, c.y);
  }
  void Tap(const std::string& name) {
    const int finger = Hold(name);
    world.Step();
    Release(finger, name);
    world.Step();
  }
  float BikeX() const { return bike->transform()->position().x; }

  lw::UiSystem ui;
  lw::PhysicsWorld physics;
  lw::testkit::TestWorld world{{PhoneRide()}};
  BikeController* bike = nullptr;
};

TEST_F(OnScreenControlsTest, EachSteeringModeShowsItsControlSet) {
  const std::vector<std::string> all = {"BrakeSide",  "GasSide",       "GasRight",
                                        "BrakeRight", "SteerLeft",     "SteerRight",
                                        "HornButton", "WheelieButton", "PauseButton"};
  struct Case {
    int steer, vr;
    std::vector<std::string> shown;
    bool wheel;
  };
  const std::vector<Case> cases = {
      {0, 0, {"BrakeSide", "GasSide", "HornButton", "WheelieButton", "PauseButton"}, false},
      {1,
       0,
       {"GasRight", "BrakeRight", "SteerLeft", "SteerRight", "HornButton", "WheelieButton",
        "PauseButton"},
       false},
      {2, 0, {"GasRight", "BrakeRight", "HornButton", "WheelieButton", "PauseButton"}, true},
      // The viewer: nothing to touch.
      {1, 1, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("steer mode " + std::to_string(c.steer) + " vr " + std::to_string(c.vr));
    StartRide(c.steer, 0, c.vr);
    EXPECT_EQ(Usable(all), c.shown);
    EXPECT_EQ(lw::GameObject::Find("SteeringWheelKnob") != nullptr, c.wheel);
    if (c.wheel) {
      // The wheel stands out from its see-through disc (on the dark road) as a control
      // must, at 3 : 1 or better.
      const lw::Image* wheel = lw::GameObject::Find("SteeringWheelKnob")->GetComponent<lw::Image>();
      const lw::Image* disc = lw::GameObject::Find("SteeringWheelDisc")->GetComponent<lw::Image>();
      ASSERT_TRUE(wheel && disc);
      const glm::vec4 seen = glm::mix(disc->color * disc->color.w, wheel->color, wheel->color.w);
      EXPECT_GE(art::style::Contrast(seen, disc->color * disc->color.w), 3.0f);
    }
    // Every control shown lies on the screen.
    ui.Layout();
    for (const std::string& n : c.shown) {
      const lw::UiRect r = lw::RectTransform::Of(lw::GameObject::Find(n))->screenRect();
      EXPECT_GE(r.min.x, 0) << n;
      EXPECT_GE(r.min.y, 0) << n;
      EXPECT_LE(r.max.x, 1280) << n;
      EXPECT_LE(r.max.y, 720) << n;
    }
  }
}

TEST_F(OnScreenControlsTest, ARideThroughTheOnScreenControlsOnly) {
  StartRide(/*buttons*/ 1, /*manual throttle*/ 1);
  NoTraffic();
  ASSERT_FALSE(bike->isThrottle) << "manual throttle starts released";

  // Throttle held: the bike gets going.
  const int gas = Hold("GasRight");
  world.StepSeconds(4);
  EXPECT_TRUE(bike->isThrottle);
  const float cruising = bike->currentSpeed;
  EXPECT_GT(cruising, 60);

  // Steering right with a second finger, then left.
  const float x0 = BikeX();
  int steer = Hold("SteerRight");
  world.StepSeconds(0.5);
  EXPECT_GT(bike->steerInput, 0);
  EXPECT_GT(BikeX(), x0 + 0.5f);
  Release(steer, "SteerRight");
  world.Step();
  EXPECT_EQ(bike->steerInput, 0) << "letting go centres the steering";
  const float x1 = BikeX();
  steer = Hold("SteerLeft");
  world.StepSeconds(0.5);
  EXPECT_LT(bike->steerInput, 0);
  EXPECT_LT(BikeX(), x1 - 0.5f);
  Release(steer, "SteerLeft");
  world.Step();
  EXPECT_EQ(bike->steerInput, 0);

  // The horn sounds while held.
  const int horn = Hold("HornButton");
  world.Step(2);
  ASSERT_TRUE(InputSystem::instance->hornSource);
  EXPECT_EQ(InputSystem::instance->hornSource->clip->name, "Horn");
  EXPECT_TRUE(InputSystem::instance->hornSource->isPlaying());
  Release(horn, "HornButton");
  world.Step();
  EXPECT_FALSE(InputSystem::instance->hornSource->isPlaying());

  // Throttle off and brake: the bike slows.
  Release(gas, "GasRight");
  world.Step();
  EXPECT_FALSE(bike->isThrottle);
  const int brake = Hold("BrakeRight");
  const float before = bike->currentSpeed;
  world.StepSeconds(2);
  EXPECT_TRUE(bike->isBrake);
  EXPECT_LT(bike->currentSpeed, before);
  Release(brake, "BrakeRight");
  world.Step();
  EXPECT_FALSE(bike->isBrake);
  EXPECT_FALSE(InputSystem::instance->isBraking);

  // Pause, choose the steering wheel, resume: the wheel set replaces the buttons.
  Tap("PauseButton");
  EXPECT_TRUE(GamePlayManager::isPaused);
  Tap("SteeringIcon");
  EXPECT_EQ(world.store().GetInt(PrefKeys::ControllerType), 2);
  Tap("ResumeButton");
  EXPECT_FALSE(GamePlayManager::isPaused);
  EXPECT_EQ(InputSystem::instance->steerMode, SteerMode::SteeringWheel);
  EXPECT_EQ(Usable({"SteerLeft", "SteerRight"}), std::vector<std::string>{});
  ASSERT_NE(lw::GameObject::Find("SteeringWheelKnob"), nullptr);

  // Throttle again, then turn the wheel clockwise a quarter turn from its top.
  const int gas2 = Hold("GasRight");
  world.StepSeconds(1);
  const glm::vec2 hub = Centre("SteeringWheelKnob");
  const float radius = 100;
  const int hand = world.input().TouchDown(hub.x, hub.y + radius);
  world.Step();
  for (int i = 1; i <= 10; ++i) {  // round the rim to the right side
    const float a = 1.5707964f * (1 - i / 10.0f);
    world.input().TouchMove(hand, hub.x + radius * std::cos(a), hub.y + radius * std::sin(a));
    world.Step();
  }
  auto* wheel = lw::GameObject::Find("SteeringWheelKnob")->GetComponent<SteeringWheelControl>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_NEAR(wheel->angle(), -90, 10);
  const float x2 = BikeX();
  world.StepSeconds(0.5);
  EXPECT_GT(bike->steerInput, 0);
  EXPECT_GT(BikeX(), x2 + 0.5f);
  world.input().TouchUp(hand, hub.x + radius, hub.y);
  world.Step();
  EXPECT_EQ(bike->steerInput, 0);
  world.StepSeconds(0.5);
  EXPECT_EQ(wheel->angle(), 0) << "the wheel springs back";
  Release(gas2, "GasRight");
  world.Step();
  EXPECT_EQ(world.log().errors(), 0);
}

}  // namespace
