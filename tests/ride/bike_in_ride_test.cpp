// The bike and its crash handling inside a ride scene with the run manager and the rider
// input: the wheelie follows the steering mode in force (also one changed mid-ride), the
// engine sound goes quiet for a crash and comes back with the respawn, and on the real
// physics a respawned bike rides on from the road centre and a contact's end stops the
// bike's spin.
#include <gtest/gtest.h>

#include <string>

#include "controls/input_system.h"
#include "controls/vehicle_audio.h"
#include "framework/go_blinker.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/scene_visuals.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/game_play_manager_fixture.h"
#include "ride/wheelie.h"

namespace {

class BikeInRideTest : public RideSceneTest {
 protected:
  void SetUp() override {
    RideSceneTest::SetUp();
    extra = [this] {
      lw::GameObject* bikeGo = lw::NewGameObject("Bike");
      bikeGo->tag = "Player";
      bikeGo->transform()->SetPosition({3.5f, 0.43f, 0});
      bike = bikeGo->AddComponent<BikeController>();
      bike->moveSpeed = 1000;
      bikeGo->AddComponent<lw::Animator>();
      body = lw::NewGameObject("Body", bikeGo->transform())->transform();
      wheelie = bikeGo->AddComponent<Wheelie>();
      wheelie->carBody = body;
      bikeGo->AddComponent<GoBLinker>()->SetEnabled(false);
      crash = bikeGo->AddComponent<CollisionController>();
      crash->deadAnimation =
          lw::NewGameObject("Rider", bikeGo->transform())->AddComponent<lw::Animator>();
    };
  }

  float Roll() const {
    float z = body->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }

  BikeController* bike = nullptr;
  lw::Transform* body = nullptr;
  Wheelie* wheelie = nullptr;
  CollisionController* crash = nullptr;
};

// The wheelie lean scales with the tilt only while the rider input steers by tilt.
TEST_F(BikeInRideTest, WheelieLeanScalesWithTiltOnlyWhenSteeringIsByTilt) {
  struct Case {
    int vrMode;
    int steerMode;
    bool tilt;
  };
  for (const Case c : {Case{0, 0, true}, Case{0, 1, false}, Case{0, 2, false}, Case{1, 1, true}}) {
    SCOPED_TRACE("VrMode " + std::to_string(c.vrMode) + ", SteerMode " +
                 std::to_string(c.steerMode));
    lw::PlayerPrefs::SetInt("VrMode", c.vrMode);
    lw::PlayerPrefs::SetInt("ControllerType", c.steerMode);  // the run start applies it
    input().SetAcceleration(0, 0, -1);                       // the phone held level
    StartRun();
    ASSERT_EQ(hud.input->steerMode == SteerMode::Accelerometer, c.tilt);
    EXPECT_EQ(wheelie->isAccel, c.tilt);

    hud.input->SetEnabled(false);  // the test steers
    bike->SetEnabled(false);       // and sets the measured speed
    bike->currentSpeed = 60;
    Frames(1);
    wheelie->WheelieInput();
    ASSERT_TRUE(wheelie->state);
    bike->steerInput = 1;
    Frames(1);
    // A level phone gives no lean with tilt steering; buttons and wheel lean by leanValue.
    const float lean = c.tilt ? 0.0f : -0.3f * (1 - 4.3f / 64);
    EXPECT_NEAR(Roll(), lean, 1e-3);
  }
}

// The steering choice of the pause menu applies a new mode after the wheelie has started.
TEST_F(BikeInRideTest, WheelieFollowsASteeringModeChangedDuringTheRide) {
  StartRun();
  ASSERT_TRUE(wheelie->isAccel);
  manager().ControllerTypeSet(1);
  manager().SelectSteerMode();
  Frames(1);
  ASSERT_EQ(hud.input->steerMode, SteerMode::Buttons);
  EXPECT_FALSE(wheelie->isAccel);
  EXPECT_EQ(wheelie->accelInput, 1.0f);
  manager().ControllerTypeSet(0);
  manager().SelectSteerMode();
  input().SetAcceleration(0.4f, 0, -1);
  Frames(1);
  EXPECT_TRUE(wheelie->isAccel);
  EXPECT_FLOAT_EQ(wheelie->accelInput, 0.4f);
}

class RespawnOnPhysicsTest : public BikeInRideTest {
 protected:
  void SetUp() override {
    BikeInRideTest::SetUp();
    engine().AddSystem(&world);
    world.SetGravity({0, 0, 0});
    auto previous = extra;
    extra = [this, previous] {
      previous();
      auto* rb = bike->gameObject()->AddComponent<lw::Rigidbody>();
      rb->useGravity = false;
      rb->mass = 100;
      rb->drag = 0.5f;
      bike->gameObject()->AddComponent<lw::BoxCollider>()->size = {0.6f, 1.2f, 2};
    };
  }

  lw::PhysicsWorld world;
};

TEST_F(RespawnOnPhysicsTest, RespawnedBikeRidesOnFromTheRoadCentre) {
  StartRun();
  bike->transform()->SetPosition({4, 0.43f, 50});
  Frames(2);
  crash->Dead();
  Seconds(3.1);
  ASSERT_TRUE(bike->enabled());
  auto* rb = bike->GetComponent<lw::Rigidbody>();
  ASSERT_FALSE(rb->isKinematic);
  Frames(30);
  const glm::vec3 p = bike->transform()->position();
  EXPECT_NEAR(p.x, 0, 0.05f);
  EXPECT_NEAR(p.y, 0.43f, 1e-3);
  EXPECT_GT(p.z, 50.0f);  // pushed on from its base push, not back where it crashed
  EXPECT_NEAR(rb->position().x, 0, 0.05f);
}

// With sound off the first knock latches, so later contacts do nothing when they begin;
// when they end the bike still stops spinning.
TEST_F(RespawnOnPhysicsTest, LeavingTheRoadEdgeStopsTheSpinEvenWithSoundOff) {
  lw::PlayerPrefs::SetInt("Sounds", 1);
  extra = [previous = extra] {
    previous();
    lw::GameObject* edge = lw::NewGameObject("Edge");
    edge->tag = "Boundary";
    edge->transform()->SetPosition({-20, 0.43f, 0});
    edge->AddComponent<lw::BoxCollider>()->size = {1, 2, 400};
  };
  StartRun();
  auto* rb = bike->GetComponent<lw::Rigidbody>();
  for (int touch = 0; touch < 2; ++touch) {
    SCOPED_TRACE("touch " + std::to_string(touch));
    bike->transform()->SetPosition({-19.2f, 0.43f, 0});
    rb->SetAngularVelocity({0, 2, 0});
    Frames(3);
    ASSERT_TRUE(crash->onetimeCollisionSounf);
    bike->transform()->SetPosition({0, 0.43f, 0});
    rb->SetVelocity({0, 0, 0});
    Frames(2);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-4);
  }
}

// The crash silences the engine; the respawn gives it the effects volume less 0.25,
// never below silence.
TEST_F(BikeInRideTest, CrashSilencesTheEngineAndTheRespawnRestoresIt) {
  struct Case {
    float fxVolume;
    float afterRespawn;
  };
  const auto bikeOnly = extra;
  VehicleAudio* sound = nullptr;
  extra = [this, &sound, bikeOnly] {
    bikeOnly();
    sound = bike->gameObject()->AddComponent<VehicleAudio>();
    sound->EngineSound = lw::MakeClip("Engine", 2);
  };
  for (const Case c : {Case{0.5f, 0.25f}, Case{1, 0.75f}, Case{0.1f, 0}}) {
    SCOPED_TRACE("FXVolume " + std::to_string(c.fxVolume));
    lw::PlayerPrefs::SetFloat("FXVolume", c.fxVolume);
    StartRun();  // a fresh ride scene for each case
    Frames(1);
    ASSERT_TRUE(sound->engineSource);
    crash->Dead();
    Frames(1);
    EXPECT_FLOAT_EQ(sound->engineSource->volume, 0);
    Seconds(3.1);
    ASSERT_TRUE(bike->enabled());
    EXPECT_FLOAT_EQ(sound->engineSource->volume, c.afterRespawn);
  }
}

}  // namespace
