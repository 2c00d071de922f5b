// The bike prefabs on the real physics: what each one carries, the magnet volume pulling
// coins in for the pickup trigger (not collecting them itself), and a bike at top speed
// stopping at a vehicle instead of passing through it.
#include "scenes/bike_prefabs.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/go_blinker.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/scene_visuals.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/game_play_manager.h"
#include "ride/wheelie.h"
#include "road/coins_movment.h"
#include "road/magnet.h"
#include "testkit/test_world.h"

namespace {

// Prefabs are registered in a registry shared by the whole process, so every test fills it in
// SetUp and empties it in TearDown to leave nothing for the next one.
class BikePrefabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.engine().AddSystem(&physics);
    RegisterBikePrefabs();
  }
  void TearDown() override { lw::Prefabs::Clear(); }

  // Builds the run manager that receives the pickup points. The score is cleared after the three
  // start-up steps, so a test counts from zero whatever an earlier run or the start left in the
  // static.
  GamePlayManager* RunManager() {
    auto& engine = world.engine();
    engine.BeginBuild();
    auto* m = engine.CreateGameObject("GamePlayManager")->AddComponent<GamePlayManager>();
    engine.EndBuild();
    world.Step(3);
    GamePlayManager::CurrentScore = 0;
    return m;
  }

  lw::testkit::TestWorld world;
  lw::PhysicsWorld physics;
};

TEST_F(BikePrefabTest, SixBikesCarryTheRideComponents) {
  for (int i = 0; i < 6; ++i) {
    const std::string name = "Bike_" + std::to_string(i);
    SCOPED_TRACE(name);
    ASSERT_TRUE(lw::Prefabs::Has(name));
    lw::GameObject* go = world.engine().Instantiate(lw::Prefabs::Get(name));
    EXPECT_EQ(go->tag, "Player");
    auto* bike = go->GetComponent<BikeController>();
    ASSERT_NE(bike, nullptr);
    EXPECT_NE(go->GetComponent<lw::Rigidbody>(), nullptr);
    // Checked straight after Instantiate, before any step, so the reference must already point to
    // this copy's own rigidbody.
    EXPECT_EQ(bike->rigid.get(), go->GetComponent<lw::Rigidbody>());
    EXPECT_NE(go->GetComponent<Wheelie>(), nullptr);
    EXPECT_NE(go->GetComponent<CollisionController>(), nullptr);
    ASSERT_NE(go->GetComponent<GoBLinker>(), nullptr);
    EXPECT_FALSE(go->GetComponent<GoBLinker>()->enabled());  // until a respawn
    ASSERT_TRUE(bike->magnetGo);
    EXPECT_FALSE(bike->magnetGo->activeSelf());
    EXPECT_NE(bike->magnetGo->tag, "Magnet");  // the bike would collect its own volume
    auto* magnet = bike->magnetGo->GetComponent<Magnet>();
    ASSERT_NE(magnet, nullptr);
    EXPECT_TRUE(magnet->targetGo);
    ASSERT_TRUE(bike->handANim);
    EXPECT_NE((*bike->handANim)["Throttle"], nullptr);
    EXPECT_TRUE(bike->carBody && bike->parentCar && bike->COM && bike->speedText);
    auto* crash = go->GetComponent<CollisionController>();
    EXPECT_TRUE(crash->deadAnimation);
    EXPECT_TRUE(crash->scorePrefab);
    EXPECT_TRUE(crash->scorePosition);
    // Each bike is destroyed and a step is run before the next is created, so the six are checked
    // one at a time.
    world.engine().Destroy(go);
    world.Step();
  }
  EXPECT_FALSE(lw::Prefabs::Has("Bike_6"));
}

TEST_F(BikePrefabTest, TopSpeedsRiseFromAFirstBikeWithinTheTarget) {
  const auto tunings = DefaultBikeTunings();
  ASSERT_EQ(tunings.size(), 6u);
  // Strictly rising speeds also make the last tuning the fastest, which the vehicle test relies on
  // when it takes back().
  for (std::size_t i = 1; i < tunings.size(); ++i) {
    EXPECT_GT(tunings[i].topSpeed, tunings[i - 1].topSpeed);
  }
  EXPECT_GE(tunings[0].topSpeed, 220);
  EXPECT_LE(tunings[0].topSpeed, 300);
}

TEST_F(BikePrefabTest, MagnetPullsCoinsInForThePickupTrigger) {
  RunManager();
  lw::GameObject* go = world.engine().Instantiate(lw::Prefabs::Get("Bike_0"),
                                                  glm::vec3(0, 0.43f, 0), glm::quat(1, 0, 0, 0));
  auto* bike = go->GetComponent<BikeController>();
  world.Step();

  auto& engine = world.engine();
  engine.BeginBuild();
  lw::GameObject* coin = engine.CreateGameObject("Coin");
  coin->tag = "coin";
  coin->layer = 2;
  coin->transform()->SetPosition({6, 1, 0});  // inside the magnet's reach, off the bike
  auto* sphere = coin->AddComponent<lw::SphereCollider>();
  sphere->radius = 0.5f;
  sphere->isTrigger = true;
  coin->AddComponent<CoinsMovment>();
  engine.EndBuild();
  world.Step(5);
  EXPECT_TRUE(coin->activeSelf());  // the magnet is off
  // Exact equality is intended: while the magnet volume is inactive nothing may move the coin, not
  // even slightly.
  EXPECT_EQ(coin->transform()->position().x, 6.0f);

  bike->magnetGo->SetActive(true);
  world.Step(2);
  EXPECT_TRUE(coin->activeSelf());  // pulled, not yet taken
  // Two steps are enough to see the coin move inward but too few for it to cover the 6 units to
  // the bike. This separates being pulled from being collected.
  EXPECT_LT(coin->transform()->position().x, 6.0f);
  world.StepSeconds(1);
  EXPECT_FALSE(coin->activeSelf());
  // Five points are one coin's worth, so the coin was counted a single time, by the bike's own
  // trigger.
  EXPECT_EQ(GamePlayManager::CurrentScore, 5);
}

TEST_F(BikePrefabTest, TheFastestBikeStopsAtAVehicleInsteadOfPassingThrough) {
  RunManager();
  const BikeTuning fastest = DefaultBikeTunings().back();
  lw::GameObject* go = world.engine().Instantiate(lw::Prefabs::Get(fastest.name),
                                                  glm::vec3(0, 0.43f, 0), glm::quat(1, 0, 0, 0));
  auto* bike = go->GetComponent<BikeController>();
  auto* crash = go->GetComponent<CollisionController>();
  world.Step();
  // Ten times the base is the limit the throttle climbs to, so the bike starts with its full push
  // and does not need a long run-up. It is set after the step above, once moveSpeedTemp has been
  // filled in at the start.
  bike->speedFactor = bike->moveSpeedTemp * 10;
  bike->isThrottle = true;
  // Gives the body its top speed at once, so the car at 150 is met at full speed.
  go->GetComponent<lw::Rigidbody>()->SetVelocity({0, 0, fastest.topSpeed});

  auto& engine = world.engine();
  engine.BeginBuild();
  lw::GameObject* car = engine.CreateGameObject("Car");
  car->tag = "Traffic Car";
  car->transform()->SetPosition({0, 0.78f, 150});
  auto* carBody = car->AddComponent<lw::Rigidbody>();
  carBody->mass = 1200;
  carBody->useGravity = false;
  carBody->constraints = lw::RigidbodyConstraints::FreezeRotation;
  car->AddComponent<lw::BoxCollider>()->size = {1.9f, 1.45f, 4.5f};
  engine.EndBuild();

  // The slowest tuning already reaches at least 220 units per second, so 1.5 s would carry an
  // unhindered bike more than 330 units, over twice the distance to the car.
  world.StepSeconds(1.5);  // far past the car at top speed
  EXPECT_TRUE(crash->isDown());
  // The car's centre is at 150, so a bike that had passed through would be beyond it. The position
  // is checked together with isDown because a bike that merely stalled on the way would also be
  // short of 150.
  EXPECT_LT(go->transform()->position().z, 150.0f);
  EXPECT_FALSE(car->activeSelf());  // a hard hit takes the vehicle off the road
}

}  // namespace
