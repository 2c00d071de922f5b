// Wheelie: allowed only from targetSpeed up, toggled on request, dropped the first frame
// the bike is slower; while in progress it leans the body by leanValue (scaled by the
// tilt only with tilt steering) and publishes its state to the bike and the animator.
#include "ride/wheelie.h"

#include <gtest/gtest.h>

#include "controls/input_system.h"
#include "platform/core/game_object.h"
#include "platform/render/scene_visuals.h"
#include "ride/bike_controller.h"
#include "testkit/test_world.h"

namespace {

class WheelieTest : public ::testing::Test {
 protected:
  void Build(SteerMode mode) {
    // The rider input applies the stored mode at the end of its first frame.
    world.store().SetInt("SteerMode", static_cast<int>(mode));
    auto& engine = world.engine();
    engine.BeginBuild();
    input = engine.CreateGameObject("GamePlayManager")->AddComponent<InputSystem>();
    input->steerMode = mode;
    lw::GameObject* bikeGo = engine.CreateGameObject("Bike");
    bike = bikeGo->AddComponent<BikeController>();
    animator = bikeGo->AddComponent<lw::Animator>();
    body = engine.CreateGameObject("Body", bikeGo->transform())->transform();
    wheelie = bikeGo->AddComponent<Wheelie>();
    wheelie->carBody = body;
    engine.EndBuild();
    world.Step();
    bike->SetEnabled(false);   // the test sets the measured speed itself...
    input->SetEnabled(false);  // ...and the steering
  }
  float Roll() const {
    float z = body->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }

  lw::testkit::TestWorld world;
  InputSystem* input = nullptr;
  BikeController* bike = nullptr;
  lw::Animator* animator = nullptr;
  lw::Transform* body = nullptr;
  Wheelie* wheelie = nullptr;
};

TEST_F(WheelieTest, TogglesOnlyFromTargetSpeedAndEndsWhenSlower) {
  Build(SteerMode::Buttons);
  EXPECT_EQ(wheelie->controller.get(), bike);

  bike->currentSpeed = 42.9f;
  world.Step();
  wheelie->WheelieInput();
  EXPECT_FALSE(wheelie->state);
  EXPECT_FALSE(animator->GetBool("Wheelie"));

  bike->currentSpeed = 43;
  world.Step();
  EXPECT_TRUE(wheelie->canWheelie);
  wheelie->WheelieInput();
  EXPECT_TRUE(wheelie->state);
  EXPECT_TRUE(bike->isWheelie);
  EXPECT_TRUE(animator->GetBool("Wheelie"));
  world.Step(10);
  EXPECT_TRUE(wheelie->state);

  wheelie->WheelieInput();  // a second request ends it
  EXPECT_FALSE(bike->isWheelie);
  wheelie->WheelieInput();
  ASSERT_TRUE(bike->isWheelie);

  bike->currentSpeed = 30;
  world.Step();
  EXPECT_FALSE(wheelie->state);
  EXPECT_FALSE(wheelie->canWheelie);
  EXPECT_FALSE(bike->isWheelie);
  EXPECT_FALSE(animator->GetBool("Wheelie"));
}

TEST_F(WheelieTest, LeanIsLeanValueWithButtonsAndScalesWithTiltOtherwise) {
  Build(SteerMode::Buttons);
  EXPECT_FALSE(wheelie->isAccel);
  EXPECT_EQ(wheelie->accelInput, 1.0f);
  bike->currentSpeed = 60;
  world.Step();
  wheelie->WheelieInput();
  bike->steerInput = 1;
  world.Step();
  // One step of -leanValue, then eased back toward level by dt * 4.3.
  EXPECT_NEAR(Roll(), -0.3f * (1 - 4.3f / 60), 1e-3);
  bike->steerInput = -1;
  world.Step(200);
  EXPECT_GT(Roll(), 0.0f);
}

TEST_F(WheelieTest, TiltSteeringScalesTheLeanByTheSidewaysTilt) {
  Build(SteerMode::Accelerometer);
  EXPECT_TRUE(wheelie->isAccel);
  bike->currentSpeed = 60;
  world.Step();
  wheelie->WheelieInput();
  bike->steerInput = 1;
  world.input().SetAcceleration(0, 0, -1);
  world.Step(5);
  EXPECT_NEAR(Roll(), 0.0f, 1e-4);  // level device: no lean

  world.input().SetAcceleration(-0.5f, 0, -1);  // |tilt| counts, not its side
  world.Step();
  EXPECT_FLOAT_EQ(wheelie->accelInput, -0.5f);
  EXPECT_NEAR(Roll(), -0.15f * (1 - 4.3f / 60), 1e-3);
}

}  // namespace
