// Crash handling on a ride scene: what a crash does while the rider is down, the crash
// rules in and out of VR mode (respawn, respawn, revive offer, end; a revive allows one
// more crash), and the rag-doll pose copy.
#include "ride/collision_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/input_system.h"
#include "framework/go_blinker.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/scene_visuals.h"
#include "platform/services/analytics.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "ride/game_play_manager_fixture.h"
#include "ride/rag_doll_data_copier.h"
#include "road/vehicle_spawner.h"

namespace {

// Builds a small ride scene around one bike, crashes it and checks the run's state at chosen
// times. SetUp only stores a scene builder in `extra`; the objects exist once a test has called
// StartRun, so preferences such as VrMode are written before that call and pointers are read after
// it. A crash puts the rider down at once, and its outcome (respawn, revive offer or end) comes
// about three seconds later, so the tests step to just before or just after that moment.
class CrashTest : public RideSceneTest {
 protected:
  void SetUp() override {
    RideSceneTest::SetUp();
    // Runs again when the scene is rebuilt and refills the raw pointers below. That is how the VR
    // test can read the new bike's maxDead through `crash` after the retry.
    extra = [this] {
      lw::GameObject* bikeGo = lw::NewGameObject("Bike");
      bikeGo->tag = "Player";
      bikeGo->transform()->SetPosition({3.5f, 0.43f, 120});
      bike = bikeGo->AddComponent<BikeController>();
      auto* rider = lw::NewGameObject("Rider", bikeGo->transform());
      animator = rider->AddComponent<lw::Animator>();
      body = lw::NewGameObject("Body", bikeGo->transform());
      bike->carBody = body->transform();
      blinker = bikeGo->AddComponent<GoBLinker>();
      // Starts switched off, so finding it enabled after a crash proves that the respawn turned it
      // on.
      blinker->SetEnabled(false);
      crash = bikeGo->AddComponent<CollisionController>();
      crash->deadAnimation = animator;
      // The audio log lists sounds by clip name, so "Knock" here is the string the sound tests
      // compare with.
      crash->collisionSound = lw::MakeClip("Knock", 0.2f);
      spawner = lw::NewGameObject("VehicleSpawner")->AddComponent<VehicleSpawner>();
      lw::GameObject* car = lw::NewGameObject("Car");
      car->tag = "Traffic Car";
      traffic = car;
    };
  }

  // Steps 0.1 s past the three-second wait, so the crash's outcome is already in place when this
  // returns.
  void Crash() {
    crash->Dead();
    Seconds(3.1);
  }

  // A crash disables the bike's controller and a respawn enables it again, so the component's own
  // switch tells whether the rider is down.
  bool Down() const { return !bike->enabled(); }

  BikeController* bike = nullptr;
  lw::Animator* animator = nullptr;
  CollisionController* crash = nullptr;
  GoBLinker* blinker = nullptr;
  lw::GameObject* body = nullptr;
  VehicleSpawner* spawner = nullptr;
  // A Ref rather than a raw pointer, because a test destroys this car and the Ref then tests false
  // instead of dangling.
  lw::Ref<lw::GameObject> traffic;
};

TEST_F(CrashTest, StartFindsTheRunAndPublishesItself) {
  StartRun();
  EXPECT_EQ(CollisionController::Static.get(), crash);
  EXPECT_EQ(crash->manager.get(), &manager());
  EXPECT_EQ(crash->inputSystem.get(), hud.input);
  EXPECT_EQ(crash->vehicleSpawner.get(), spawner);
  ASSERT_TRUE(crash->collisionSource);
  EXPECT_FLOAT_EQ(crash->collisionSource->volume, 0.25f);
  EXPECT_FALSE(crash->collisionSource->isPlaying());
}

TEST_F(CrashTest, ACrashPutsTheRiderDownUntilTheRespawn) {
  StartRun();
  bike->speedFactor = 500;
  bike->isThrottle = true;
  bike->steerInput = 0.4f;
  lw::AudioLog::Clear();
  crash->Dead();
  EXPECT_FALSE(bike->isThrottle);  // released (the rider input's auto throttle takes over)
  // The throttle is checked before this frame, since the rider's input may press it again as soon
  // as frames run.
  Frames(1);
  EXPECT_TRUE(Down());
  EXPECT_TRUE(Shown(manager().healthImage));
  EXPECT_TRUE(animator->GetBool("Dead"));
  EXPECT_EQ(crash->maxDead, 2);
  EXPECT_FALSE(spawner->isActive);
  EXPECT_EQ(bike->steerInput, 0.0f);
  EXPECT_FALSE(Shown(hud.input->controlsParent));
  ASSERT_EQ(crash->trafficVehicles.size(), 1u);
  EXPECT_EQ(crash->trafficVehicles[0], traffic);
  EXPECT_EQ(lw::AudioLog::started(), std::vector<std::string>{"Knock"});

  // The crash key while down does not count a second crash.
  input().SetKey(lw::KeyCode::F, true);
  // A second crash counted here would take maxDead from 2 to 1.
  Frames(1);
  input().SetKey(lw::KeyCode::F, false);
  EXPECT_EQ(crash->maxDead, 2);

  // Two frames plus 2.8 s is still short of three seconds; the 0.2 s step further down crosses it.
  Seconds(2.8);
  EXPECT_TRUE(Down());
  EXPECT_FALSE(blinker->enabled());
  Seconds(0.2);
  EXPECT_FALSE(Down());
  EXPECT_TRUE(Shown(hud.input->controlsParent));
  EXPECT_FALSE(Shown(manager().healthImage));
  EXPECT_FALSE(animator->GetBool("Dead"));
  EXPECT_TRUE(spawner->isActive);
  EXPECT_EQ(bike->speedFactor, 0.0f);
  EXPECT_TRUE(blinker->enabled());
  // The respawn moves the bike sideways only: it started at x 3.5, z 120 and returns at x 0, z
  // 120.
  const glm::vec3 p = bike->transform()->position();
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.z, 120.0f);

  // The bike's body flashes (hidden at the blink's start phase), then stays shown.
  EXPECT_FALSE(body->activeSelf());
  Seconds(blinker->DisableScriptTime + 0.1);
  EXPECT_FALSE(blinker->enabled());
  EXPECT_TRUE(body->activeSelf());
}

TEST_F(CrashTest, CrashKeyCrashesAndSoundOffStaysSilent) {
  // The stored value 1 means sound off.
  lw::PlayerPrefs::SetInt("Sounds", 1);
  StartRun();
  lw::AudioLog::Clear();
  input().SetKey(lw::KeyCode::F, true);
  Frames(1);
  EXPECT_TRUE(Down());
  EXPECT_EQ(crash->maxDead, 2);
  EXPECT_TRUE(lw::AudioLog::started().empty());
}

TEST_F(CrashTest, CrashRulesOutsideVrMode) {
  lw::PlayerPrefs::SetInt("TotalCurrency", 7);
  StartRun();
  manager().AddScore(100);

  Crash();
  EXPECT_FALSE(Down()) << "first crash respawns";
  Crash();
  EXPECT_FALSE(Down()) << "second crash respawns";
  Crash();
  EXPECT_TRUE(Down());
  EXPECT_TRUE(Shown(manager().RevieDialouge)) << "third crash offers the revive";

  // No frame is stepped before the next check, so the respawn has to happen inside this call,
  // without the three-second wait.
  manager().LifeReviveGiven();
  EXPECT_FALSE(Down()) << "a granted revive respawns at once";
  EXPECT_FALSE(Shown(manager().RevieDialouge));
  EXPECT_EQ(crash->maxDead, 1);
  EXPECT_EQ(Count(lw::Analytics::recordedNames(), "ReviveLifeGiven"), 1);

  Crash();
  EXPECT_TRUE(Down());
  EXPECT_FALSE(Shown(manager().RevieDialouge)) << "no second offer";
  EXPECT_TRUE(Shown(manager().DoubleCoin)) << "the run ended";
  // The 7 stored before the run plus the 100 scored in it, paid out when the run ends.
  EXPECT_EQ(Wallet(), 107);
}

TEST_F(CrashTest, RunEndsWhenTheReviveCountdownRunsOut) {
  StartRun();
  for (int i = 0; i < 3; ++i) Crash();
  ASSERT_TRUE(Shown(manager().RevieDialouge));
  // Nobody grants the revive, and four seconds outlast its countdown of little more than three.
  Seconds(4);
  EXPECT_FALSE(Shown(manager().RevieDialouge));
  EXPECT_TRUE(Shown(manager().endDialog));
  EXPECT_TRUE(Down());
}

TEST_F(CrashTest, VrRunEndsAtTheFirstCrashAndRetriesTwoSecondsLater) {
  lw::PlayerPrefs::SetInt("VrMode", 1);
  StartRun();
  manager().AddScore(5);
  crash->Dead();
  Seconds(2.9);
  EXPECT_FALSE(Shown(manager().endDialog_VR));
  Seconds(0.2);
  EXPECT_TRUE(Shown(manager().endDialog_VR));
  EXPECT_EQ(Wallet(), 5);
  EXPECT_EQ(crash->maxDead, 2);  // allowance left, but VR ends anyway
  // Taken after the end dialog appears, so the later comparison counts just the retry's load.
  const auto loads = engine().sceneHistory().size();
  Seconds(2.1);
  EXPECT_EQ(engine().sceneHistory().size(), loads + 1);
  EXPECT_EQ(GamePlayManager::CurrentScore, 0);
  EXPECT_EQ(crash->maxDead, 3);  // the fresh scene's bike
}

TEST_F(CrashTest, RespawnSkipsTrafficRemovedWhileDown) {
  StartRun();
  crash->Dead();
  lw::Destroy(traffic.get());
  Seconds(3.1);
  EXPECT_FALSE(Down());
  // The list keeps its slot for the destroyed car, now an empty reference, and the respawn has to
  // step over it.
  EXPECT_FALSE(crash->trafficVehicles.at(0));
}

// Contacts through the real physics: a bike body and traffic bodies with box colliders.
class CrashContactTest : public CrashTest {
 protected:
  void SetUp() override {
    CrashTest::SetUp();
    engine().AddSystem(&world);
    world.SetGravity({0, 0, 0});
    // Copied by value because `extra` is replaced on the next line. The copy must run first in the
    // new builder, as it creates the bike and car that get bodies here.
    auto previous = extra;
    extra = [this, previous] {
      previous();
      auto* body = bike->gameObject()->AddComponent<lw::Rigidbody>();
      body->useGravity = false;
      bike->gameObject()->AddComponent<lw::BoxCollider>()->size = {0.6f, 1.2f, 2};
      bike->transform()->SetPosition({0, 0.43f, 0});
      traffic->AddComponent<lw::Rigidbody>()->useGravity = false;
      traffic->AddComponent<lw::BoxCollider>()->size = {2, 1.5f, 4};
      // The car is 4 long and the bike 2, so their facing ends lie at z 4 and z 1. The gap of 3
      // units takes 0.1 s to close at speed 30.
      traffic->transform()->SetPosition({0, 0.43f, 6});
      lw::GameObject* other = lw::NewGameObject("OtherCar");
      other->tag = "Traffic Car";
      // Far from the bike's path, so whatever stops this car is the crash handling and not a
      // contact.
      other->transform()->SetPosition({30, 0.43f, 40});
      other->AddComponent<lw::Rigidbody>()->useGravity = false;
      other->AddComponent<lw::BoxCollider>()->size = {2, 1.5f, 4};
      otherCar = other;
      wall = lw::NewGameObject("Edge");
      wall->tag = "Boundary";
      // The wall is 1 wide, which puts its near face at x -19.5. A bike 0.6 wide placed at x -19.2
      // reaches exactly that far.
      wall->transform()->SetPosition({-20, 0.43f, 0});
      wall->AddComponent<lw::BoxCollider>()->size = {1, 2, 400};
    };
  }

  // Sends the car from 6 units ahead toward the bike at `speed` until they touch.
  void RamAt(float speed) {
    traffic->GetComponent<lw::Rigidbody>()->SetVelocity({0, 0, -speed});
    // The second car has to be moving, or freezing it would show no difference in position.
    otherCar->GetComponent<lw::Rigidbody>()->SetVelocity({0, 0, 10});
    Frames(8);
  }

  lw::PhysicsWorld world;
  lw::Ref<lw::GameObject> otherCar;
  lw::GameObject* wall = nullptr;
};

TEST_F(CrashContactTest, OnlyAHitFasterThanThirtyCrashes) {
  struct Case {
    float speed;
    bool crash;
  };
  // The two speeds sit on either side of the limit: exactly 30 does not crash, 31 does. StartRun
  // in each round gives fresh bodies.
  for (const Case c : {Case{30, false}, Case{31, true}}) {
    SCOPED_TRACE("relative speed " + std::to_string(c.speed));
    StartRun();
    RamAt(c.speed);
    EXPECT_EQ(Down(), c.crash);
    EXPECT_EQ(traffic->activeSelf(), !c.crash) << "the hit car leaves the road";
    EXPECT_EQ(otherCar->GetComponent<lw::Rigidbody>()->isKinematic, c.crash);
    EXPECT_EQ(bike->GetComponent<lw::Rigidbody>()->isKinematic, c.crash);
  }
}

TEST_F(CrashContactTest, FrozenTrafficMovesOnAfterTheRespawn) {
  StartRun();
  RamAt(50);
  ASSERT_TRUE(Down());
  const float z = otherCar->transform()->position().z;
  Seconds(1);
  EXPECT_FLOAT_EQ(otherCar->transform()->position().z, z) << "frozen where it was";
  // With the second above this makes 3.5 s since the hit, past the respawn.
  Seconds(2.5);
  EXPECT_FALSE(Down());
  auto* bikeBody = bike->GetComponent<lw::Rigidbody>();
  EXPECT_FALSE(bikeBody->isKinematic);
  EXPECT_EQ(bikeBody->collisionDetectionMode, lw::CollisionDetectionMode::Continuous);
  EXPECT_FALSE(otherCar->GetComponent<lw::Rigidbody>()->isKinematic);
}

TEST_F(CrashContactTest, BoundaryKnocksAtMostOnceEveryOneAndAHalfSeconds) {
  StartRun();
  auto touch = [&] {
    bike->transform()->SetPosition({-19.2f, 0.43f, 0});
    Frames(3);
    bike->transform()->SetPosition({0, 0.43f, 0});
    // Clears any push from the wall, so the bike stays put until the next touch.
    bike->GetComponent<lw::Rigidbody>()->SetVelocity({0, 0, 0});
    Frames(3);
  };
  lw::AudioLog::Clear();
  touch();
  touch();
  EXPECT_EQ(lw::AudioLog::started(), std::vector<std::string>{"Knock"});
  EXPECT_FALSE(Down());
  // Counted from after the second touch, so more than 1.5 s have passed since the knock that
  // sounded.
  Seconds(1.5);
  touch();
  EXPECT_EQ(lw::AudioLog::started(), (std::vector<std::string>{"Knock", "Knock"}));
}

TEST_F(CrashContactTest, WithSoundOffTheFirstBoundaryContactLatchesForGood) {
  lw::PlayerPrefs::SetInt("Sounds", 1);
  StartRun();
  lw::AudioLog::Clear();
  bike->transform()->SetPosition({-19.2f, 0.43f, 0});
  Frames(3);
  EXPECT_TRUE(crash->onetimeCollisionSounf);
  // Well over the 1.5 s after which a knock can sound again in the test above, yet the flag is
  // still set.
  Seconds(5);
  EXPECT_TRUE(crash->onetimeCollisionSounf);
  EXPECT_TRUE(lw::AudioLog::started().empty());
}

TEST(RagDollDataCopier, CopiesEachSourcePoseOntoItsTarget) {
  lw::Engine engine;
  lw::GameObject* figure = lw::NewGameObject("Figure");
  lw::GameObject* pose = lw::NewGameObject("Pose", figure->transform());
  pose->transform()->SetLocalPosition({1, 2, 3});
  pose->transform()->SetLocalEulerAngles({0, 90, 0});
  lw::GameObject* limb = lw::NewGameObject("Limb");
  lw::GameObject* spare = lw::NewGameObject("Spare");
  spare->transform()->SetPosition({9, 9, 9});
  auto* copier = figure->AddComponent<RagDollDataCopier>();
  // Each pair is source, then target. The second has no source, so its target must keep its
  // position of 9, 9, 9.
  copier->bodyParts = {{pose->transform(), limb->transform()}, {nullptr, spare->transform()}};
  engine.Frame(1.0 / 60);
  // The figure stands at the origin, so the pose's local 1, 2, 3 is also the world position
  // expected on the unparented limb.
  const glm::vec3 p = limb->transform()->position();
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_FLOAT_EQ(p.z, 3);
  EXPECT_NEAR(limb->transform()->eulerAngles().y, 90, 1e-3);
  EXPECT_FLOAT_EQ(spare->transform()->position().x, 9);
}

}  // namespace
