// Wheel colliders: a four-wheeled car on a box ground rests on its suspension, drives
// forward under motor torque, turns with steering and stops under brakes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

// A car with four wheel colliders stands on a flat box, and the tests check its suspension, drive,
// steering and brakes. The constructor builds ground, shell, body and wheels; each test then sets
// torques or angles on the wheels and lets time run through Seconds. Tests that drive first let
// the car settle, because it starts above its resting height. The order of the wheels vector
// matters: 0 and 1 steer, 2 and 3 drive.
class PhysicsWheelTest : public ::testing::Test {
 protected:
  PhysicsWheelTest() {
    engine.AddSystem(&world);
    auto* ground = lw::NewGameObject("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<lw::BoxCollider>()->size = {400, 1, 400};
    auto* car = lw::NewGameObject("car");
    car->transform()->SetPosition({0, 1.2f, 0});
    auto* shell = car->AddComponent<lw::BoxCollider>();
    shell->size = {2, 0.6f, 4};
    body = car->AddComponent<lw::Rigidbody>();
    body->mass = 1500;
    // Front pair first (steered), then the driven rear pair.
    for (glm::vec3 at : {glm::vec3(-0.9f, -0.2f, 1.4f), glm::vec3(0.9f, -0.2f, 1.4f),
                         glm::vec3(-0.9f, -0.2f, -1.4f), glm::vec3(0.9f, -0.2f, -1.4f)}) {
      auto* w = lw::NewGameObject("wheel", car->transform());
      w->transform()->SetLocalPosition(at);
      auto* wheel = w->AddComponent<lw::WheelCollider>();
      wheel->radius = 0.4f;
      wheel->suspensionDistance = 0.3f;
      wheels.push_back(wheel);
    }
  }
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the product
    // falls just short of a whole number.
    for (int i = 0; i < static_cast<int>(s * 50 + 0.5f); ++i) engine.Frame(0.02);
  }
  // The torque applies to each rear wheel and stays set until changed, so coasting or braking
  // needs Motor(0).
  void Motor(float torque) {
    wheels[2]->motorTorque = torque;
    wheels[3]->motorTorque = torque;
  }

  lw::Engine engine;
  lw::PhysicsWorld world;
  lw::Rigidbody* body = nullptr;
  std::vector<lw::WheelCollider*> wheels;
};

TEST_F(PhysicsWheelTest, CarRestsOnItsSuspensionAtTheTargetPosition) {
  Seconds(3);
  for (auto* w : wheels) {
    EXPECT_TRUE(w->isGrounded());
    glm::vec3 pos;
    glm::quat rot;
    w->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 0.4f, 0.02f);  // the wheel's centre one radius above the ground
    lw::WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "ground");
    // The load is shared evenly because the wheels sit symmetrically about the body: 14715 / 4 is
    // about 3679 per wheel.
    EXPECT_NEAR(hit.force, 1500 * 9.81f / 4, 100);
  }
  // Anchor at 0.4 + half of the 0.3 travel; the body's centre 0.2 above the anchors.
  EXPECT_NEAR(body->position().y, 0.4f + 0.15f + 0.2f, 0.02f);
  EXPECT_LT(glm::length(body->velocity()), 0.01f);
  EXPECT_NEAR(body->position().x, 0, 1e-3f);
  EXPECT_NEAR(body->position().z, 0, 1e-3f);
}

TEST_F(PhysicsWheelTest, MotorTorqueDrivesForwardAndSteeringTurnsRight) {
  Seconds(1);
  Motor(600);
  Seconds(3);
  const glm::vec3 straight = body->position();
  EXPECT_GT(straight.z, 3);
  EXPECT_NEAR(straight.x, 0, 0.05f);
  EXPECT_GT(wheels[0]->rpm(), 10);
  EXPECT_GT(body->velocity().z, 2);

  wheels[0]->steerAngle = 25;
  wheels[1]->steerAngle = 25;
  Seconds(1);
  const float yaw = body->transform()->eulerAngles().y;  // positive turns toward +x
  EXPECT_GT(yaw, 20);
  // The upper bound catches a car that spins round instead of following a curve, with the motor
  // still pulling.
  EXPECT_LT(yaw, 90);
  EXPECT_GT(body->position().x, straight.x + 1);
  for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
  EXPECT_GT(body->transform()->up().y, 0.95f);  // still on its wheels
}

TEST_F(PhysicsWheelTest, BrakesStopTheCar) {
  Seconds(1);
  Motor(800);
  Seconds(3);
  ASSERT_GT(body->velocity().z, 2);
  Motor(0);
  // Brakes go on all four wheels, the undriven front pair included.
  for (auto* w : wheels) w->brakeTorque = 3000;
  Seconds(4);
  EXPECT_LT(glm::length(body->velocity()), 0.05f);
  EXPECT_NEAR(wheels[2]->rpm(), 0, 1);
}

TEST_F(PhysicsWheelTest, WheelInTheAirIsNotGroundedAndHangsAtFullTravel) {
  body->SetPosition({0, 5, 0});
  // Without gravity the car stays where it was put, so the wheels cannot reach the ground during
  // the test.
  body->useGravity = false;
  Seconds(0.1f);
  glm::vec3 pos;
  glm::quat rot;
  wheels[0]->GetWorldPose(pos, rot);
  EXPECT_FALSE(wheels[0]->isGrounded());
  // With the body at 5 the anchor is at 4.8 and the wheel centre hangs the whole 0.3 below it, at
  // 4.5.
  EXPECT_NEAR(pos.y, body->position().y - 0.2f - 0.3f, 1e-3f);
}

}  // namespace
