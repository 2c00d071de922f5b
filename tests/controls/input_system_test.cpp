// Rider input: the modes read from the saved state and the control sets they show, the
// tilt dead zone, the on-screen operations and the keyboard path, on a small ride fixture
// (a bike with its wheelie, the rider input with its five control sets).
#include "controls/input_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/pref_keys.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/input/key_code.h"
#include "ride/bike_controller.h"
#include "ride/wheelie.h"
#include "testkit/test_world.h"

namespace {

using lw::KeyCode;

// Stored by Build() under PrefKeys::SteerSpeed. Expected steering is worked out from it as value *
// kFrame * kSteerSpeed * 2, so full input gives 14 / 60 * 2, about 0.467.
constexpr float kSteerSpeed = 14;
// The expected steering values hold only while one world.Step() lasts a sixtieth of a second.
constexpr float kFrame = 1.0f / 60.0f;

// Building is a separate call rather than part of SetUp(), so that a test can first fill the store
// and set the starting modes. Until Build() has run, the bike, wheelie and input pointers are
// null.
class InputSystemTest : public ::testing::Test {
 protected:
  // Saved values and the scene's initial modes are set before Build().
  void Build() {
    world.store().SetFloat(PrefKeys::SteerSpeed, kSteerSpeed);
    auto& engine = world.engine();
    engine.BeginBuild();
    lw::GameObject* bikeGo = engine.CreateGameObject("Bike");
    bikeGo->tag = "Player";
    bike = bikeGo->AddComponent<BikeController>();
    wheelie = bikeGo->AddComponent<Wheelie>();

    lw::GameObject* managerGo = engine.CreateGameObject("GamePlayManager");
    input = managerGo->AddComponent<InputSystem>();
    input->steerMode = initialSteer;
    input->throttleMode = initialThrottle;
    input->useKeyboard = useKeyboard;
    lw::GameObject* parent = engine.CreateGameObject("Controls");
    input->controlsParent = parent;
    input->throttleRight = engine.CreateGameObject("ThrottleRight", parent->transform());
    input->throttleSide = engine.CreateGameObject("ThrottleSide", parent->transform());
    input->steerButtons = engine.CreateGameObject("SteerButtons", parent->transform());
    input->steeringWheel = engine.CreateGameObject("SteeringWheel", parent->transform());
    engine.EndBuild();
    world.Step();  // the rider input finds the bike at the end of its first frame
  }

  // Which of the control sets are shown: parent, buttons, wheel, right, side.
  std::vector<bool> Shown() const {
    // activeSelf reads each object's own flag, so a set's entry tells what was chosen for that set
    // and the first entry tells whether the parent is on.
    return {input->controlsParent->activeSelf(), input->steerButtons->activeSelf(),
            input->steeringWheel->activeSelf(), input->throttleRight->activeSelf(),
            input->throttleSide->activeSelf()};
  }

  lw::testkit::TestWorld world;
  // Build() copies this and the next two fields into the rider input. Changing them afterwards
  // does nothing; from then on a test writes to the fields of input itself.
  SteerMode initialSteer = SteerMode::Accelerometer;
  ThrottleMode initialThrottle = ThrottleMode::Auto;
  bool useKeyboard = false;
  BikeController* bike = nullptr;
  Wheelie* wheelie = nullptr;
  InputSystem* input = nullptr;
};

TEST_F(InputSystemTest, FindsTheBikeOneFrameAfterStart) {
  Build();
  EXPECT_EQ(InputSystem::instance.get(), input);
  EXPECT_EQ(input->bikeRider.get(), bike);
  EXPECT_EQ(input->wheelie.get(), wheelie);
  ASSERT_TRUE(input->hornSource);
  // A horn that does not loop ends by itself, which the held-horn test below relies on when it
  // counts plays.
  EXPECT_FALSE(input->hornSource->loop);
  EXPECT_FALSE(input->hornSource->isPlaying());
}

// One row of the table: the three stored integers, the modes in force before UpdateSettings(),
// then the modes and control sets expected after it.
struct ModeCase {
  int vr, steer, throttle;
  SteerMode initialSteer;
  ThrottleMode initialThrottle;
  SteerMode steerMode;
  ThrottleMode throttleMode;
  std::vector<bool> shown;  // parent, buttons, wheel, right, side
};

TEST_F(InputSystemTest, ModeTableFromTheSavedState) {
  using S = SteerMode;
  using T = ThrottleMode;
  // Third row as an example: steer 2 turns Accelerometer into SteeringWheel and throttle 1 turns
  // Auto into Manual, so the parent, the wheel and the right throttle are on. The side throttle
  // goes with tilt steering, the right one with buttons or the wheel.
  const std::vector<ModeCase> cases = {
      {0, 0, 0, S::Buttons, T::Manual, S::Accelerometer, T::Auto, {1, 0, 0, 0, 1}},
      {0, 1, 0, S::Accelerometer, T::Manual, S::Buttons, T::Auto, {1, 1, 0, 1, 0}},
      {0, 2, 1, S::Accelerometer, T::Auto, S::SteeringWheel, T::Manual, {1, 0, 1, 1, 0}},
      // The viewer forces tilt steering and automatic throttle whatever was stored.
      {1, 1, 1, S::Buttons, T::Manual, S::Accelerometer, T::Auto, {1, 0, 0, 0, 1}},
      {1, 2, 1, S::SteeringWheel, T::Manual, S::Accelerometer, T::Auto, {1, 0, 0, 0, 1}},
      // Values outside the enumerations keep the current modes.
      {0, 5, 7, S::Buttons, T::Manual, S::Buttons, T::Manual, {1, 1, 0, 1, 0}},
      {0, -1, 2, S::SteeringWheel, T::Auto, S::SteeringWheel, T::Auto, {1, 0, 1, 1, 0}},
  };
  Build();
  for (const ModeCase& c : cases) {
    SCOPED_TRACE("vr " + std::to_string(c.vr) + " steer " + std::to_string(c.steer) + " throttle " +
                 std::to_string(c.throttle));
    world.store().SetInt(PrefKeys::VrMode, c.vr);
    world.store().SetInt(PrefKeys::SteerMode, c.steer);
    world.store().SetInt(PrefKeys::ThrottleMode, c.throttle);
    // All rows share one ride, so the starting modes are set anew each time. Otherwise the last
    // two rows, which expect the current modes to be kept, would see what the row before left
    // behind.
    input->steerMode = c.initialSteer;
    input->throttleMode = c.initialThrottle;
    input->UpdateSettings();
    EXPECT_EQ(input->steerMode, c.steerMode);
    EXPECT_EQ(input->throttleMode, c.throttleMode);
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(InputSystemTest, KeyboardHidesTheOnScreenControls) {
  useKeyboard = true;
  world.store().SetInt(PrefKeys::SteerMode, 1);
  Build();
  // The stored steering mode is still read with the keyboard on; it is the parent object that
  // hides the controls.
  EXPECT_EQ(input->steerMode, SteerMode::Buttons);
  EXPECT_FALSE(input->controlsParent->activeSelf());
}

TEST_F(InputSystemTest, SwitchingToManualReleasesTheThrottleAtOnce) {
  Build();
  world.Step();
  ASSERT_TRUE(bike->isThrottle);  // automatic throttle
  world.store().SetInt(PrefKeys::ThrottleMode, 1);
  input->UpdateSettings();
  // Checked with no frame in between, so UpdateSettings() itself has to release the throttle.
  EXPECT_FALSE(bike->isThrottle);
  world.Step(5);
  EXPECT_FALSE(bike->isThrottle);  // manual: nothing but the control sets it
  input->Throttle(true);
  world.Step();
  EXPECT_TRUE(bike->isThrottle);
}

// Beyond the dead zone the whole tilt counts, not just the part past 0.05: 0.05 gives 0, while
// 0.051 gives 0.051 / 60 * 14 * 2, about 0.0238.
TEST_F(InputSystemTest, TiltDeadZoneIncludesItsEnds) {
  Build();
  const std::vector<std::pair<float, float>> cases = {
      {0.0f, 0.0f},
      {0.05f, 0.0f},
      {-0.05f, 0.0f},
      {0.051f, 0.051f * kFrame * kSteerSpeed * 2},
      {-0.051f, -0.051f * kFrame * kSteerSpeed * 2},
      {0.5f, 0.5f * kFrame * kSteerSpeed * 2},
  };
  for (const auto& [tilt, steer] : cases) {
    SCOPED_TRACE("tilt " + std::to_string(tilt));
    world.input().SetAcceleration(tilt, 0, -1);
    world.Step();
    EXPECT_FLOAT_EQ(bike->steerInput, steer);
    EXPECT_FLOAT_EQ(bike->motorInput, 1.0f);
  }
}

TEST_F(InputSystemTest, TiltIsIgnoredWithButtonSteering) {
  world.store().SetInt(PrefKeys::SteerMode, 1);
  Build();
  // A tilt of 0.4 is far outside the dead zone, so a steering input of zero can only come from the
  // mode.
  world.input().SetAcceleration(0.4f, 0, -1);
  world.Step(3);
  EXPECT_EQ(bike->steerInput, 0.0f);
}

TEST_F(InputSystemTest, AutoThrottleDropsWhileBraking) {
  Build();
  world.Step();
  EXPECT_TRUE(bike->isThrottle);
  input->Brake(true);
  EXPECT_TRUE(bike->isBrake);
  // Brake() sets isBrake within the call, but the automatic throttle is worked out per frame, so
  // its drop and its return each need a step.
  world.Step();
  EXPECT_FALSE(bike->isThrottle);
  input->Brake(false);
  EXPECT_FALSE(bike->isBrake);
  world.Step();
  EXPECT_TRUE(bike->isThrottle);
}

TEST_F(InputSystemTest, SteerEasesOnlyWithButtonsOrWheel) {
  Build();  // tilt steering
  input->Steer(1);
  // With tilt steering the call leaves the steering input untouched.
  EXPECT_EQ(bike->steerInput, 0.0f);

  world.store().SetInt(PrefKeys::SteerMode, 1);
  input->UpdateSettings();
  input->Steer(1);
  const float t = kFrame * kSteerSpeed * 2;
  EXPECT_FLOAT_EQ(bike->steerInput, t);
  input->Steer(-1);
  // Each call covers the share t of the way left to the target: from 0.467 towards -1 it moves by
  // -1.467 * 0.467 and lands near -0.218.
  EXPECT_FLOAT_EQ(bike->steerInput, t + (-1 - t) * t);

  // A frame long enough for the whole way lands on the value exactly.
  bike->steerSpeed = 60;
  // At steerSpeed 60 the share would be 60 / 60 * 2 = 2. It has to be capped at 1, or the input
  // would shoot past 0.3 to about 0.82.
  input->Steer(0.3f);
  EXPECT_EQ(bike->steerInput, 0.3f);

  // Unlike Steer(), SteerUp() acts in all three modes and goes to zero in one call, without
  // easing.
  for (int mode : {0, 1, 2}) {
    world.store().SetInt(PrefKeys::SteerMode, mode);
    input->UpdateSettings();
    bike->steerInput = 0.7f;
    input->SteerUp();
    EXPECT_EQ(bike->steerInput, 0.0f) << "mode " << mode;
  }
}

TEST_F(InputSystemTest, WheelieRequestNeedsCanWheelie) {
  Build();
  bike->SetEnabled(false);  // hold the measured speed where the test puts it
  bike->currentSpeed = 20;
  // The step lets the wheelie take in the new speed before the request. The two speeds only place
  // the limit somewhere between 20 and 50.
  world.Step();
  input->StartWheelie();
  EXPECT_FALSE(wheelie->state);
  EXPECT_FALSE(bike->isWheelie);

  bike->currentSpeed = 50;
  world.Step();
  input->StartWheelie();
  EXPECT_TRUE(wheelie->state);
  EXPECT_TRUE(bike->isWheelie);
  // A second request ends the wheelie, so the call is a toggle; the bike's isWheelie flag changes
  // with it, before another frame runs.
  input->StartWheelie();
  EXPECT_FALSE(wheelie->state);
  EXPECT_FALSE(bike->isWheelie);
}

class KeyboardTest : public InputSystemTest {
 protected:
  // Runs before the test body, hence before Build() copies the flag.
  void SetUp() override { useKeyboard = true; }
  // The key keeps this state until the next call for it, and the bike reacts only when a frame is
  // stepped.
  void Hold(KeyCode key, bool down) { world.input().SetKey(key, down); }
};

TEST_F(KeyboardTest, ManualThrottleFollowsWOrUpArrow) {
  world.store().SetInt(PrefKeys::ThrottleMode, 1);
  Build();
  for (KeyCode key : {KeyCode::W, KeyCode::UpArrow}) {
    SCOPED_TRACE(std::string(lw::KeyName(key)));
    world.Step();
    EXPECT_FALSE(bike->isThrottle);
    Hold(key, true);
    world.Step();
    EXPECT_TRUE(bike->isThrottle);
    // Ten more frames show that the throttle follows the held key and not just the moment of the
    // press.
    world.Step(10);
    EXPECT_TRUE(bike->isThrottle);
    Hold(key, false);
    world.Step();
    EXPECT_FALSE(bike->isThrottle);
  }
}

TEST_F(KeyboardTest, BrakeFollowsSOrDownArrowAndLiftsAutoThrottle) {
  Build();
  world.Step();
  EXPECT_TRUE(bike->isThrottle);
  for (KeyCode key : {KeyCode::S, KeyCode::DownArrow}) {
    SCOPED_TRACE(std::string(lw::KeyName(key)));
    Hold(key, true);
    world.Step();
    EXPECT_TRUE(bike->isBrake);
    EXPECT_TRUE(input->isBraking);
    // The brake is checked after one frame and the throttle after a second, so the test does not
    // depend on which of them is handled first within a frame.
    world.Step();
    EXPECT_FALSE(bike->isThrottle);
    Hold(key, false);
    world.Step();
    EXPECT_FALSE(bike->isBrake);
    EXPECT_FALSE(input->isBraking);
    world.Step();
    EXPECT_TRUE(bike->isThrottle);
  }
}

TEST_F(KeyboardTest, SteeringFollowsTheHorizontalAxis) {
  Build();
  const float full = kFrame * kSteerSpeed * 2;  // about 0.47
  const std::vector<std::pair<KeyCode, float>> cases = {
      {KeyCode::D, full},
      {KeyCode::RightArrow, full},
      {KeyCode::A, -full},
      {KeyCode::LeftArrow, -full},
  };
  for (const auto& [key, steer] : cases) {
    SCOPED_TRACE(std::string(lw::KeyName(key)));
    Hold(key, true);
    world.Step(60);  // the keyboard axis eases to full within a third of a second
    EXPECT_NEAR(bike->steerInput, steer, 1e-5);
    Hold(key, false);
    // The axis also needs time to ease back. Without this wait the next key would start from what
    // is left of the previous one.
    world.Step(60);
    EXPECT_NEAR(bike->steerInput, 0.0f, 1e-6);
  }
}

TEST_F(KeyboardTest, LeftShiftTogglesTheWheelie) {
  Build();
  bike->SetEnabled(false);
  bike->currentSpeed = 60;
  world.Step();
  Hold(KeyCode::LeftShift, true);
  world.Step();
  EXPECT_TRUE(wheelie->state);
  world.Step(5);  // held: no further toggles
  EXPECT_TRUE(wheelie->state);
  Hold(KeyCode::LeftShift, false);
  // A frame with the key up is needed for the next press to count as a new one.
  world.Step();
  Hold(KeyCode::LeftShift, true);
  world.Step();
  EXPECT_FALSE(wheelie->state);
}

TEST_F(KeyboardTest, HeldHornDoesNotRestartButReplaysAfterItsEnd) {
  Build();
  // Half a second is about 30 frames. After 21 frames the first play is still running; after 41 it
  // has ended and the second is under way.
  input->hornSource->clip = lw::MakeClip("horn", 0.5f);
  Hold(KeyCode::Space, true);
  world.Step();
  EXPECT_TRUE(input->hornSource->isPlaying());
  EXPECT_EQ(input->hornSource->playCount(), 1u);
  world.Step(20);
  EXPECT_EQ(input->hornSource->playCount(), 1u);
  world.Step(20);  // the clip ended while the key is held: it starts again
  EXPECT_EQ(input->hornSource->playCount(), 2u);
  Hold(KeyCode::Space, false);
  world.Step();
  // The second play would last until about frame 61, so the silence here comes from letting go of
  // the key, not from the clip's end.
  EXPECT_FALSE(input->hornSource->isPlaying());
}

}  // namespace
