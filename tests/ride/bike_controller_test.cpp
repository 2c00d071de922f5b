// The bike: labels written from the measured speed and distance, the throttle's share of
// the push, and (with the physics world) the push itself, the speed along the road axis,
// the held rotation and height, and the pickups.
#include "ride/bike_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/pref_keys.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/ui_elements.h"
#include "ride/game_play_manager.h"
#include "testkit/test_world.h"

namespace {

// The cases sit where rounding and truncating differ: 567 is 0.567 km and reads 0.56, not 0.57,
// and 999.9 stays at 0.99 instead of reaching 1.00 early.
TEST(DistanceLabelTest, KilometresWithTwoTruncatedDecimals) {
  const std::vector<std::pair<float, std::string>> cases = {
      {0, "0.00 KM"},
      {9.9f, "0.00 KM"},
      {50, "0.05 KM"},
      {567, "0.56 KM"},
      {999.9f, "0.99 KM"},
      {1000, "1.00 KM"},
      {1000.5f, "1.00 KM"},
      {1234, "1.23 KM"},
      {2050, "2.05 KM"},
      {12345, "12.34 KM"},
      {99999, "99.99 KM"},
      {123456, "123.45 KM"},
      {1234567.f, "1234.56 KM"},
  };
  for (const auto& [d, label] : cases) {
    EXPECT_EQ(BikeController::DistanceLabel(d), label) << "d = " << d;
  }
}

// A bike without a body: only what the per-frame and per-step work computes.
class BikeLogicTest : public ::testing::Test {
 protected:
  // No physics system and no rigidbody are added, so the bike moves only when a test sets its
  // transform. The final step lets the components start before a test reads their values.
  void SetUp() override {
    auto& engine = world.engine();
    engine.BeginBuild();
    lw::GameObject* managerGo = engine.CreateGameObject("GamePlayManager");
    manager = managerGo->AddComponent<GamePlayManager>();
    // The loop walks the addresses of the four label fields, so each field gets a Text of its own
    // and a label that is not written shows up separately.
    for (auto* label : {&manager->currentSpeedText, &manager->currentSpeedText1,
                        &manager->currentSpeedText2, &manager->distanceText}) {
      *label = engine.CreateGameObject("Label", managerGo->transform())->AddComponent<lw::Text>();
    }
    lw::GameObject* bikeGo = engine.CreateGameObject("Bike");
    // Starting at z = 100 and not at the origin reveals a first measurement taken from zero, which
    // would count 100 units that were never ridden.
    bikeGo->transform()->SetPosition({0, 0.43f, 100});
    bike = bikeGo->AddComponent<BikeController>();
    // This base sets the throttle limits used below: the factor climbs to 10 * 1000 = 10000 and
    // falls back to 1000.
    bike->moveSpeed = 1000;
    bike->speedText =
        engine.CreateGameObject("Speed", bikeGo->transform())->AddComponent<lw::TextMesh>();
    engine.EndBuild();
    world.Step();
  }

  lw::testkit::TestWorld world;
  GamePlayManager* manager = nullptr;
  BikeController* bike = nullptr;
};

TEST_F(BikeLogicTest, StartTakesTheStoredSteerSpeedAndPublishesTheBike) {
  EXPECT_EQ(BikeController::Static.get(), bike);
  // The absent key's 0.0 cannot steer: the first-run value stands in.
  EXPECT_EQ(bike->steerSpeed, 14.0f);
  EXPECT_EQ(bike->moveSpeedTemp, 1000.0f);
  EXPECT_EQ(bike->manager.get(), manager);
  EXPECT_EQ(bike->currentSpeed, 0.0f);  // the first step measures from the spawn place
}

TEST_F(BikeLogicTest, SidewaysMovementCountsAsDistanceButNotAsSpeed) {
  lw::Transform* t = bike->transform();
  // 30 moves of 0.5 add 15 units of distance. Speed is taken along the road axis alone, so it
  // stays exactly zero.
  for (int i = 0; i < 30; ++i) {
    t->SetPosition(t->position() + glm::vec3(0.5f, 0, 0));
    world.Step();
  }
  EXPECT_NEAR(bike->distanceTravelled, 15, 1e-3);
  EXPECT_EQ(bike->currentSpeed, 0.0f);

  // 2 units per frame along the road: 120 units per second.
  for (int i = 0; i < 60; ++i) {
    t->SetPosition(t->position() + glm::vec3(0, 0, 2));
    world.Step();
  }
  EXPECT_NEAR(bike->currentSpeed, 120, 25);  // steps and frames do not line up exactly
  // The 15 sideways units remain in the total, and 60 moves of 2 along the road add 120, giving
  // 135.
  EXPECT_NEAR(bike->distanceTravelled, 135, 1e-2);
}

TEST_F(BikeLogicTest, LabelsShowTheWholeSpeedAndTheDistance) {
  lw::Transform* t = bike->transform();
  // The jump is written relative to the spawn place at z = 100, so the distance is 567 and the
  // label truncates it to 0.56.
  t->SetPosition({0, 0.43f, 100 + 567});
  world.Step();
  EXPECT_EQ(manager->distanceText->text, "0.56 KM");

  // The fixed steps come before Update, so each frame's labels show that frame's speed.
  for (int i = 0; i < 10; ++i) {
    // 1.7 units per frame at 60 frames per second is about 102 units per second, which leaves room
    // above the closing check of 80 when steps and frames do not line up.
    t->SetPosition(t->position() + glm::vec3(0, 0, 1.7f));
    world.Step();
    const std::string whole = std::to_string(static_cast<int>(bike->currentSpeed));
    EXPECT_EQ(manager->currentSpeedText->text, whole + " KMH");
    EXPECT_EQ(manager->currentSpeedText1->text, whole + " KMH");
    EXPECT_EQ(manager->currentSpeedText2->text, whole + " KMH");
    // The label on the bike has its own format, \"KM \" with a trailing space, unlike the \"KMH\"
    // of the three manager labels.
    EXPECT_EQ(bike->speedText->text, whole + " KM ");
  }
  EXPECT_GT(bike->currentSpeed, 80.0f);
}

TEST_F(BikeLogicTest, ThrottleRaisesTheFactorToTenTimesTheBaseAndReleaseLetsItFall) {
  const float frame = 1.0f / 60;
  EXPECT_EQ(bike->speedFactor, 0.0f);
  world.Step(30);
  EXPECT_EQ(bike->speedFactor, 0.0f);  // never throttled: the base push alone

  bike->isThrottle = true;
  world.Step();
  // One throttled frame adds 300000 / 60 = 5000, so the limit of 10000 is reached within a few
  // frames and can be passed by up to one such step.
  EXPECT_FLOAT_EQ(bike->speedFactor, frame * 300000);
  world.Step(10);
  // Compared before the step, so it may end one step beyond the limit.
  EXPECT_GE(bike->speedFactor, 10000.0f);
  EXPECT_LT(bike->speedFactor, 10000.0f + frame * 300000 + 1);

  bike->isThrottle = false;
  const float before = bike->speedFactor;
  world.Step();
  // Releasing takes off 74 * 743 = 54982 per second, about 916 per frame. Even from 15000 the
  // factor is down to 1000 in 16 frames, well within the 60 stepped below.
  EXPECT_FLOAT_EQ(bike->speedFactor, before - frame * 74 * 743);
  world.Step(60);
  EXPECT_LE(bike->speedFactor, 1000.0f);
  EXPECT_GT(bike->speedFactor, 1000.0f - frame * 74 * 743 - 1);

  bike->isThrottle = true;
  world.Step(10);
  bike->isThrottle = false;
  bike->isBrake = true;
  world.Step();
  EXPECT_LE(bike->speedFactor, 1000.0f);  // braking drops 3000000 per second
  // A braking frame takes off 50000, more than the whole factor, so it can end far below zero. The
  // lower bound allows one full step below 1000.
  EXPECT_GT(bike->speedFactor, 1000.0f - frame * 3000000 - 1);
}

TEST_F(BikeLogicTest, GearChangeRunsTheHandClipBackwardsThenForwards) {
  auto* hand = bike->gameObject()->AddComponent<lw::Animation>();
  hand->AddClip("Throttle", 0.5f);
  bike->handANim = hand;
  bike->animDelay = 0.5f;
  bike->SetEnabled(false);  // keep the per-frame throttle handling out of the way
  // The clip runs backwards at double speed and is clamped, so it holds its end pose until the
  // delay of 0.5 s switches it to normal playback.
  bike->ChangeGearAnimation();
  EXPECT_EQ((*hand)["Throttle"]->speed, -2.0f);
  EXPECT_EQ((*hand)["Throttle"]->wrapMode, lw::WrapMode::ClampForever);
  world.StepSeconds(0.25);
  bike->ChangeGearAnimation();  // restarts the wait
  world.StepSeconds(0.4);
  // By now 0.65 s have passed since the first call but only 0.4 s since the second. A first wait
  // left running would already have switched the speed at 0.5 s.
  EXPECT_EQ((*hand)["Throttle"]->speed, -2.0f);
  // This brings the second wait to 0.6 s, past its delay. The wait finishes although the component
  // is disabled.
  world.StepSeconds(0.2);
  EXPECT_EQ((*hand)["Throttle"]->speed, 1.0f);
  EXPECT_EQ((*hand)["Throttle"]->wrapMode, lw::WrapMode::Once);
}

TEST_F(BikeLogicTest, CameraFovEasesTowardSixtyOrTheBoostValue) {
  auto* cam = world.engine().CreateGameObject("Main Camera")->AddComponent<lw::Camera>();
  cam->gameObject()->tag = "MainCamera";
  cam->fieldOfView = 80;
  bike->mainCamera = cam;
  // Gives CameraFOV a frame time of 1/60 s to ease by; the step itself leaves the field of view at
  // 80.
  world.Step();
  bike->CameraFOV();
  EXPECT_NEAR(cam->fieldOfView, 80 - 20.0f / 60, 1e-4);
  bike->Boost = true;
  cam->fieldOfView = 60;
  bike->CameraFOV();
  // The boost target is 67, approached at a tenth of the normal rate: 7 * 0.1 / 60 in one frame.
  // Starting from 60 keeps the normal easing out of the result.
  EXPECT_NEAR(cam->fieldOfView, 60 + 7 * 0.1f / 60, 1e-4);
}

// A bike on the real physics: a body with a box, pushed by the formulas.
class BikePhysicsTest : public ::testing::Test {
 protected:
  // Mass 10000, drag 0.5 and moveSpeed 100000 are the inputs of the speed formulas in the tests
  // below, so changing one of them changes the expected speeds. Gravity is off because the bike
  // holds its own height.
  void SetUp() override {
    world.engine().AddSystem(&physics);
    world.store().SetFloat(PrefKeys::SteerSpeed, 14);
    auto& engine = world.engine();
    engine.BeginBuild();
    lw::GameObject* managerGo = engine.CreateGameObject("GamePlayManager");
    manager = managerGo->AddComponent<GamePlayManager>();
    manager->coinCollect = lw::MakeClip("coin", 0.2f);

    lw::GameObject* bikeGo = engine.CreateGameObject("Bike");
    bikeGo->tag = "Player";
    bikeGo->transform()->SetPosition({0, 0.43f, 0});
    body = bikeGo->AddComponent<lw::Rigidbody>();
    body->mass = 10000;
    body->drag = 0.5f;
    body->useGravity = false;
    auto* box = bikeGo->AddComponent<lw::BoxCollider>();
    box->size = {0.8f, 1.2f, 2};
    bike = bikeGo->AddComponent<BikeController>();
    bike->moveSpeed = 100000;
    body_ = engine.CreateGameObject("Body", bikeGo->transform());
    bike->carBody = body_->transform();
    bike->parentCar = engine.CreateGameObject("ParentCar", bikeGo->transform())->transform();
    burst =
        engine.CreateGameObject("Burst", bikeGo->transform())->AddComponent<lw::ParticleSystem>();
    // The burst must be silent at the start, or isPlaying could not prove that a coin pickup
    // triggered it.
    burst->playOnAwake = false;
    burst->looping = false;
    bike->coinsPickup_Particle_Go = burst;
    magnetGo = engine.CreateGameObject("MagnetVolume", bikeGo->transform());
    magnetGo->SetActive(false);
    bike->magnetGo = magnetGo;
    engine.EndBuild();
    world.Step(3);  // the run starts and publishes itself
  }

  // A static trigger pickup on the road ahead.
  lw::GameObject* Pickup(const std::string& tag, const glm::vec3& at) {
    // All pickups share the same shape and layer, and only the tag tells them apart. An
    // \"Untagged\" one therefore serves as a control that the bike must ride through without
    // taking.
    lw::GameObject* go = world.engine().CreateGameObject(tag + " pickup");
    go->tag = tag;
    go->layer = 2;
    go->transform()->SetPosition(at);
    auto* s = go->AddComponent<lw::SphereCollider>();
    s->radius = 0.5f;
    s->isTrigger = true;
    return go;
  }

  lw::testkit::TestWorld world;
  lw::PhysicsWorld physics;
  GamePlayManager* manager = nullptr;
  lw::Rigidbody* body = nullptr;
  BikeController* bike = nullptr;
  // The visible body that leans, not the rigidbody, which is the field named body without the
  // underscore.
  lw::GameObject* body_ = nullptr;
  lw::ParticleSystem* burst = nullptr;
  lw::GameObject* magnetGo = nullptr;
};

TEST_F(BikePhysicsTest, BasePushSettlesWhereTheFormulaSays) {
  // Never throttled: 0.2 * moveSpeed / mass per second against drag 0.5.
  world.StepSeconds(20);
  // The push gives 0.2 * 100000 / 10000 = 2 units per second squared, and drag 0.5 balances it at
  // 2 / 0.5 = 4. The speed approaches this with a time constant of 2 s, so 20 s is ample.
  const float expected = 0.2f * 100000 / 10000 / 0.5f;  // 4 units per second
  EXPECT_NEAR(bike->currentSpeed, expected, expected * 0.05f);
  EXPECT_NEAR(bike->currentSpeed, body->velocity().z, 0.05f);
  EXPECT_NEAR(bike->distanceTravelled, bike->transform()->position().z, 1e-2);
}

TEST_F(BikePhysicsTest, ThrottleRaisesTheSpeedTowardElevenTimesTheBase) {
  bike->isThrottle = true;
  world.StepSeconds(30);
  // At full throttle the factor is ten times moveSpeed on top of the base push, hence 11 * 4 = 44
  // units per second.
  const float top = 0.2f * 11 * 100000 / 10000 / 0.5f;
  EXPECT_NEAR(bike->currentSpeed, top, top * 0.06f);
  bike->isThrottle = false;
  bike->isBrake = true;
  world.StepSeconds(30);
  // Back to the base push plus a factor within one braking step of moveSpeed.
  EXPECT_LE(bike->currentSpeed, top * 2 / 11 + 0.2f);
  // One braking step of 50000 is half of moveSpeed, so the factor ends between 0.5 and 1 times
  // moveSpeed. That settles the speed between 1.5 * 4 = 6 and 2 * 4 = 8, give or take 0.2.
  EXPECT_GE(bike->currentSpeed, top * 1.5f / 11 - 0.2f);
}

TEST_F(BikePhysicsTest, SteeringMovesSidewaysWithoutCountingAsSpeedOrTurningTheBody) {
  const glm::quat level = body->rotation();
  bike->steerInput = 0.5f;
  world.StepSeconds(1);
  EXPECT_GT(bike->transform()->position().x, 1.0f);
  EXPECT_GT(body->velocity().x, 1.0f);
  EXPECT_NEAR(bike->currentSpeed, std::abs(body->velocity().z), 0.05f);
  EXPECT_LT(bike->currentSpeed, 4.0f);
  EXPECT_EQ(body->rotation(), level);
  EXPECT_NEAR(bike->transform()->position().y, 0.43f, 1e-4);
  // The visible body leans right (negative roll) while steering right.
  float roll = bike->carBody->localEulerAngles().z;
  // Euler angles are reported from 0 to 360, so a small negative roll reads as a value just under
  // 360.
  EXPECT_GT(roll, 180.0f);

  bike->steerInput = 0;
  world.StepSeconds(3);
  roll = bike->carBody->localEulerAngles().z;
  // The remainder maps 359.8 to -0.2, so an angle slightly to either side of upright passes.
  EXPECT_NEAR(std::remainder(roll, 360.0f), 0.0f, 0.5f) << roll;  // eased back upright
}

TEST_F(BikePhysicsTest, HeightIsHeldOverTheRoad) {
  // Lifted to 3, the bike must be back at 0.43 after a single step, while its place along the road
  // is kept.
  bike->transform()->SetPosition({1, 3, 5});
  world.Step();
  EXPECT_NEAR(bike->transform()->position().y, 0.43f, 1e-5);
  EXPECT_NEAR(bike->transform()->position().z, 5, 0.1f);
}

TEST_F(BikePhysicsTest, EachCoinAddsFiveOnceThroughTheRunManager) {
  ASSERT_EQ(GamePlayManager::Static.get(), manager);
  // The score is static and outlives a scene, so it is cleared before coins are counted.
  GamePlayManager::CurrentScore = 0;
  lw::GameObject* first = Pickup("coin", {0, 1, 6});
  lw::GameObject* second = Pickup("coin", {0, 1, 12});
  lw::GameObject* other = Pickup("Untagged", {0, 1, 9});
  bike->isThrottle = true;
  // The untagged pickup lies between the two coins, and z = 20 is past all three. Exactly 10
  // points then means each coin counted once and the control not at all.
  ASSERT_TRUE(world.StepUntil([&] { return bike->transform()->position().z > 20; }, 1200));
  world.Step(10);
  EXPECT_EQ(GamePlayManager::CurrentScore, 10);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  EXPECT_TRUE(other->activeSelf());
  EXPECT_TRUE(burst->isPlaying());
}

TEST_F(BikePhysicsTest, MagnetLastsTenSecondsFromTheFirstPickup) {
  lw::GameObject* first = Pickup("Magnet", {0, 1, 3});
  world.StepUntil([&] { return !first->activeSelf(); }, 1200);
  ASSERT_FALSE(first->activeSelf());
  EXPECT_TRUE(magnetGo->activeSelf());
  EXPECT_TRUE(BikeController::magnetBool);

  world.StepSeconds(5);
  const float z = bike->transform()->position().z;
  // Placed just ahead of the bike so that reaching it takes only a fraction of a second. The
  // checks below allow less than 0.3 s for this before the first magnet's time is up.
  lw::GameObject* second = Pickup("Magnet", {0, 1, z + 2});
  world.StepUntil([&] { return !second->activeSelf(); }, 600);
  ASSERT_FALSE(second->activeSelf());
  world.StepSeconds(4.7);
  EXPECT_TRUE(magnetGo->activeSelf());
  world.StepSeconds(0.5);  // 10 s after the first pickup
  // Had the second pickup restarted the time, the magnet would still be active here for almost
  // another 5 s.
  EXPECT_FALSE(magnetGo->activeSelf());
  EXPECT_FALSE(BikeController::magnetBool);
}

TEST_F(BikePhysicsTest, ADisabledBikeKeepsItsLastSpeed) {
  bike->isThrottle = true;
  world.StepSeconds(3);
  const float speed = bike->currentSpeed;
  // The base push alone settles at 4, so a speed above 5 shows the throttle took effect.
  ASSERT_GT(speed, 5.0f);
  bike->SetEnabled(false);
  // The body stops moving, so a bike that still measured would report zero.
  body->isKinematic = true;
  world.StepSeconds(1);
  EXPECT_EQ(bike->currentSpeed, speed);
}

}  // namespace
