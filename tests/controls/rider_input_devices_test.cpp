// Rider input, further cases: the horn source made at start-up (the bike's horn clip at the
// stored effects volume), each path reading only its own devices, and the on-screen
// steering controls letting go when they are hidden while a finger holds them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/input_system.h"
#include "controls/vehicle_audio.h"
#include "framework/pref_keys.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/key_code.h"
#include "ride/bike_controller.h"
#include "ride/wheelie.h"
#include "testkit/test_world.h"

namespace {

using lw::KeyCode;

class RiderInputTest : public ::testing::Test {
 protected:
  // A fresh world for the next case of a table.
  void NewWorld() {
    world_.reset();
    world_ = std::make_unique<lw::testkit::TestWorld>();
  }
  lw::testkit::TestWorld& world() { return *world_; }

  // Saved values, useKeyboard and the horn clip are set before Build().
  void Build() {
    world().store().SetFloat(PrefKeys::SteerSpeed, 14);
    auto& engine = world().engine();
    engine.BeginBuild();
    lw::GameObject* bikeGo = engine.CreateGameObject("Bike");
    bikeGo->tag = "Player";
    bike = bikeGo->AddComponent<BikeController>();
    wheelie = bikeGo->AddComponent<Wheelie>();
    if (hornClip) bikeGo->AddComponent<VehicleAudio>()->horn = hornClip;

    input = engine.CreateGameObject("GamePlayManager")->AddComponent<InputSystem>();
    input->useKeyboard = useKeyboard;
    lw::GameObject* parent = engine.CreateGameObject("Controls");
    input->controlsParent = parent;
    input->throttleRight = engine.CreateGameObject("ThrottleRight", parent->transform());
    input->throttleSide = engine.CreateGameObject("ThrottleSide", parent->transform());
    lw::GameObject* buttons = engine.CreateGameObject("SteerButtons", parent->transform());
    input->steerButtons = buttons;
    steerRight = engine.CreateGameObject("SteerRight", buttons->transform())
                     ->AddComponent<SteerHoldButton>();
    lw::GameObject* wheelGo = engine.CreateGameObject("SteeringWheel", parent->transform());
    input->steeringWheel = wheelGo;
    wheelGo->transform()->SetPosition({300, 200, 0});  // the wheel turns about this point
    wheel = wheelGo->AddComponent<SteeringWheelControl>();
    engine.EndBuild();
    world().Step();  // the rider input's start-up ends with the first frame
  }

  void Mode(int steer, int throttle) {
    world().store().SetInt(PrefKeys::SteerMode, steer);
    world().store().SetInt(PrefKeys::ThrottleMode, throttle);
  }

  std::unique_ptr<lw::testkit::TestWorld> world_ = std::make_unique<lw::testkit::TestWorld>();
  bool useKeyboard = false;
  lw::AudioClip hornClip;
  BikeController* bike = nullptr;
  Wheelie* wheelie = nullptr;
  InputSystem* input = nullptr;
  SteerHoldButton* steerRight = nullptr;
  SteeringWheelControl* wheel = nullptr;
};

TEST_F(RiderInputTest, HornSourcePlaysTheBikesHornAtTheStoredEffectsVolume) {
  struct Case {
    std::optional<float> fxVolume;
    float volume;
  };
  const std::vector<Case> cases = {{std::nullopt, 0.0f}, {0.35f, 0.35f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fxVolume ? "FXVolume " + std::to_string(*c.fxVolume) : "no FXVolume");
    NewWorld();
    hornClip = lw::MakeClip("Horn", 1);
    if (c.fxVolume) world().store().SetFloat(PrefKeys::FXVolume, *c.fxVolume);
    Build();
    ASSERT_TRUE(input->hornSource);
    const lw::AudioSource& horn = *input->hornSource;
    EXPECT_EQ(horn.gameObject(), input->gameObject()) << "on the rider input's own object";
    EXPECT_EQ(horn.clip, hornClip);
    EXPECT_FLOAT_EQ(horn.volume, c.volume);
    EXPECT_EQ(horn.spatialBlend, 0.0f);
    EXPECT_FALSE(horn.loop);
    EXPECT_FALSE(horn.playOnAwake);
    EXPECT_FALSE(horn.isPlaying());
    input->Horn(true);
    EXPECT_TRUE(horn.isPlaying());
    input->Horn(false);
    EXPECT_FALSE(horn.isPlaying());
  }
}

// Keys act only on the keyboard path and tilt only on the touch path.
TEST_F(RiderInputTest, EachPathReadsOnlyItsOwnDevices) {
  for (bool keyboard : {false, true}) {
    SCOPED_TRACE(keyboard ? "keyboard" : "touch");
    NewWorld();
    useKeyboard = keyboard;
    hornClip = lw::MakeClip("Horn", 5);
    Mode(0, 1);  // tilt steering, manual throttle
    Build();
    bike->SetEnabled(false);  // hold the measured speed where the test puts it
    bike->currentSpeed = 60;
    world().Step();
    ASSERT_TRUE(wheelie->canWheelie);

    world().input().SetAcceleration(0.5f, 0, -1);
    for (KeyCode key : {KeyCode::W, KeyCode::S, KeyCode::LeftShift, KeyCode::Space}) {
      world().input().SetKey(key, true);
    }
    world().Step();
    EXPECT_EQ(bike->isThrottle, keyboard);
    EXPECT_EQ(bike->isBrake, keyboard);
    EXPECT_EQ(input->isBraking, keyboard);
    EXPECT_EQ(wheelie->state, keyboard);
    EXPECT_EQ(input->hornSource->isPlaying(), keyboard);
    // The keyboard steers by the horizontal axis only, which is centred here.
    EXPECT_EQ(bike->steerInput != 0.0f, !keyboard);
  }
}

// A steering control hidden under a holding finger gets no release; it must let go itself,
// or the bike keeps turning with nothing held (here: switching the steering mode).
TEST_F(RiderInputTest, SteeringControlsHiddenWhileHeldLetGo) {
  Mode(1, 0);
  Build();
  lw::PointerEventData finger;
  finger.position = {300, 300};
  steerRight->OnPointerDown(finger);
  world().Step(10);
  ASSERT_GT(bike->steerInput, 0.5f);
  Mode(2, 0);
  input->UpdateSettings();
  ASSERT_FALSE(input->steerButtons->activeSelf());
  EXPECT_EQ(bike->steerInput, 0.0f);
  world().Step(10);
  EXPECT_EQ(bike->steerInput, 0.0f);
  EXPECT_FALSE(steerRight->held());

  // The wheel turned a quarter clockwise: from its top round to its right side.
  finger.position = {300, 300};
  wheel->OnPointerDown(finger);
  finger.position = {400, 200};
  wheel->OnDrag(finger);
  world().Step(10);
  ASSERT_GT(bike->steerInput, 0.5f);
  Mode(1, 0);
  input->UpdateSettings();
  ASSERT_FALSE(input->steeringWheel->activeSelf());
  EXPECT_EQ(bike->steerInput, 0.0f);
  EXPECT_EQ(wheel->angle(), 0.0f);
  world().Step(10);
  EXPECT_EQ(bike->steerInput, 0.0f);

  // Hiding a control nobody holds leaves the steering to whoever set it.
  bike->steerInput = 0.25f;
  Mode(2, 0);
  input->UpdateSettings();
  EXPECT_EQ(bike->steerInput, 0.25f);
}

}  // namespace
