// The bike's instruments: the needles' angles (not clamped, signed by rotationAxis.z), the
// rev needle holding still while the throttle is released, the wheels' fixed spin per
// frame and the handlebar pulled back to its rest orientation.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "controls/needle.h"
#include "controls/rpmneedle.h"
#include "controls/steering_wheel_lean.h"
#include "controls/wheel_rotator.h"
#include "platform/core/game_object.h"
#include "ride/bike_controller.h"
#include "testkit/test_world.h"

namespace {

class HeldBike : public BikeController {
 protected:
  void Start() override {}
  void Update() override {}
  void FixedUpdate() override {}
};

class InstrumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& e = world.engine();
    e.BeginBuild();
    bikeGo = e.CreateGameObject("Bike");
    bike = bikeGo->AddComponent<HeldBike>();
    speedGo = e.CreateGameObject("SpeedNeedle", bikeGo->transform());
    speed = speedGo->AddComponent<Needle>();
    revGo = e.CreateGameObject("RevNeedle", bikeGo->transform());
    rev = revGo->AddComponent<rpmneedle>();
    e.EndBuild();
  }

  // The angle that the needle would show for vel with the defaults (the quaternion z term
  // of the current orientation is small; compare the whole rotation instead).
  static bool Shows(const lw::Transform* t, float zDegrees, float tilt = 21) {
    const glm::quat want = lw::QuatFromEuler({tilt, 0, zDegrees});
    return std::abs(glm::dot(t->rotation(), want)) > 1 - 1e-4f;
  }

  lw::testkit::TestWorld world;
  lw::GameObject* bikeGo = nullptr;
  HeldBike* bike = nullptr;
  lw::GameObject* speedGo = nullptr;
  lw::GameObject* revGo = nullptr;
  Needle* speed = nullptr;
  rpmneedle* rev = nullptr;
};

TEST_F(InstrumentsTest, NeedleAnglesFollowTheSpeedUnclampedAndSignedByTheAxis) {
  EXPECT_EQ(speed->bike.get(), bike) << "found in the scene when created";
  struct Case {
    float vel, axisZ, degrees;
  };
  for (const Case& c : {Case{200, 1, 100}, Case{100, 1, 50}, Case{400, 1, 200}, Case{300, 1, 150},
                        Case{200, -1, -100}, Case{0, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "vel " << c.vel << " axis " << c.axisZ);
    speed->rotationAxis = {0, 0, c.axisZ};
    speedGo->transform()->SetRotation(glm::quat(1, 0, 0, 0));  // quaternion z = 0
    speed->SetNeedle(c.vel);
    EXPECT_TRUE(Shows(speedGo->transform(), c.degrees));
    const glm::vec3 e = speedGo->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 21, 1e-2);
    // The rev needle turns on the same scale.
    rev->rotationAxis = {0, 0, c.axisZ};
    revGo->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    rev->SetNeedle(c.vel);
    EXPECT_TRUE(Shows(revGo->transform(), c.degrees)) << "rev needle";
  }
  // The current orientation's quaternion z is added as degrees.
  speedGo->transform()->SetRotation(lw::QuatFromEuler({0, 0, 60}));
  const float qz = speedGo->transform()->rotation().z;
  speed->rotationAxis = {0, 0, 1};
  speed->SetNeedle(200);
  EXPECT_TRUE(Shows(speedGo->transform(), 100 + qz));
}

TEST_F(InstrumentsTest, TheRevNeedleHoldsWhileTheThrottleIsReleased) {
  bike->currentSpeed = 150;
  bike->isThrottle = true;
  world.Step(120);
  EXPECT_NEAR(speed->speed, 150, 0.01) << "eased to the bike's speed";
  EXPECT_NEAR(rev->speed, 150, 0.01);
  const glm::quat held = revGo->transform()->rotation();
  bike->isThrottle = false;
  bike->currentSpeed = 20;
  world.Step(60);
  EXPECT_NEAR(rev->speed, 20, 0.5) << "it still eases its shown speed";
  EXPECT_EQ(revGo->transform()->rotation(), held) << "but the needle stays";
  EXPECT_FALSE(Shows(speedGo->transform(), 0.0f)) << "the speed needle keeps following";
  EXPECT_TRUE(std::abs(speedGo->transform()->eulerAngles().z - 0.0f) > 1);
  bike->isThrottle = true;
  world.Step(1);
  EXPECT_NE(revGo->transform()->rotation(), held);
}

TEST_F(InstrumentsTest, WheelsSpinAFixedAmountPerFrameWhateverTheFrameTime) {
  auto& e = world.engine();
  e.BeginBuild();
  lw::GameObject* wheel = e.CreateGameObject("Wheel", bikeGo->transform());
  auto* spin = wheel->AddComponent<WheelRotator>();
  spin->wheels = {wheel->transform()};
  spin->speed = 10;
  spin->direction = {1, 0, 0};
  e.EndBuild();
  world.Step(3);
  const glm::quat three = wheel->transform()->localRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(three)), 30, 1e-3);
  world.engine().Frame(1.0 / 10);  // a long frame spins no more
  EXPECT_NEAR(glm::degrees(glm::angle(wheel->transform()->localRotation())), 40, 1e-3);
}

TEST_F(InstrumentsTest, TheHandlebarIsPulledBackToItsRestOrientation) {
  auto& e = world.engine();
  e.BeginBuild();
  lw::GameObject* front = e.CreateGameObject("Front", bikeGo->transform());
  lw::GameObject* bars = e.CreateGameObject("Handlebar", front->transform());
  bars->transform()->SetLocalEulerAngles({0, 5, 0});
  auto* lean = front->AddComponent<SteeringWheelLean>();
  lean->target = bars->transform();
  e.EndBuild();
  EXPECT_EQ(SteeringWheelLean::instance.get(), lean);
  EXPECT_EQ(lean->racer.get(), bike);
  bike->steerSpeed = 30;  // leanSpeed 3: 5% of the way back each frame
  bike->steerInput = -0.5f;
  bike->currentSpeed = 120;
  bars->transform()->SetLocalEulerAngles({0, 25, 0});
  world.Step();
  EXPECT_FLOAT_EQ(lean->leanSpeed, 3);
  EXPECT_FLOAT_EQ(lean->steerInput, -0.5f) << "copied from the bike";
  EXPECT_FLOAT_EQ(lean->currentSpeed, 12) << "a tenth of the bike's";
  const float after = bars->transform()->localEulerAngles().y;
  EXPECT_NEAR(after, 25 - 20 * 0.05f, 1e-2);
  world.Step(300);
  EXPECT_NEAR(bars->transform()->localEulerAngles().y, 5, 1e-2);
  // reUpdate takes the orientation of now as the rest.
  bars->transform()->SetLocalEulerAngles({0, 15, 0});
  lean->reUpdate();
  world.Step(60);
  EXPECT_NEAR(bars->transform()->localEulerAngles().y, 15, 1e-3);
}

}  // namespace
