// Traffic and coins at the edges of their timing: a fast bike's spawner placing vehicles
// far ahead at most once a frame, the sensor step growing with the frame time, a parked
// vehicle that neither drives nor drifts, and a coin pull that keeps up with a moving
// target.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "road/coins_movment.h"
#include "road/traffic_car_two.h"
#include "road/traffic_vehicle_spawner.h"
#include "testkit/test_world.h"
#include "traffic_car_fixture.h"

namespace {

// --- Spawner -------------------------------------------------------------------------

class FastSpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override { GamePlayManager::trafficRideMode = false; }

  lw::testkit::TestWorld world;
  std::vector<lw::Ref<lw::GameObject>> spawned;
};

// At speed 250 most intervals come out at or below zero; each such pass waits for the next
// frame, so the spawner never places two vehicles in one frame, and every vehicle appears
// at its lane point, which rides DistanceFromPlayer ahead of the bike.
TEST_F(FastSpawnerTest, FastBikeGetsAtMostOneVehiclePerFrameFarAhead) {
  lw::Engine& e = world.engine();
  e.BeginBuild();
  lw::GameObject* bike = lw::NewGameObject("Bike");
  bike->tag = "Player";
  bike->transform()->SetPosition({-2, 0, 500});
  auto* controller = bike->AddComponent<BikeController>();
  controller->SetEnabled(false);  // keeps currentSpeed as set here
  lw::GameObject* go = lw::NewGameObject("Spawner");
  go->transform()->SetPosition({3, 1, 0});
  auto* spawner = go->AddComponent<trafficVehicleSpawner>();
  for (int i = 0; i < 2; ++i) {
    lw::GameObject* lane = lw::NewGameObject("Lane" + std::to_string(i), go->transform());
    lane->transform()->SetLocalPosition({10.0f * i, 0, 0});
    spawner->Lines.push_back(lane->transform());
  }
  spawner->vehicles.push_back({"Car", [this] {
                                 lw::GameObject* car = lw::NewGameObject("Car");
                                 spawned.push_back(car);
                                 return car;
                               }});
  e.EndBuild();
  controller->currentSpeed = 250;

  int busyFrames = 0;
  int backToBack = 0;  // spawns in the frame right after another spawn
  bool last = false;
  for (int frame = 0; frame < 600; ++frame) {
    const std::size_t before = spawned.size();
    world.Step();
    ASSERT_LE(spawned.size(), before + 1) << "frame " << frame;
    const bool busy = spawned.size() > before;
    busyFrames += busy;
    backToBack += busy && last;
    last = busy;
  }
  // About two passes in three resume at the next frame; the rest wait up to a second.
  EXPECT_GT(busyFrames, 30);
  EXPECT_GT(backToBack, 10);
  std::set<float> lanes;  // the x of every car: each lane point, and nothing else
  for (const lw::Ref<lw::GameObject>& car : spawned) {
    ASSERT_TRUE(car);
    const glm::vec3 p = car->transform()->position();
    EXPECT_EQ(p.z, 1500);
    EXPECT_EQ(p.y, 1);
    lanes.insert(p.x);
  }
  EXPECT_EQ(lanes, (std::set<float>{3, 13}));
}

// --- Traffic vehicles ----------------------------------------------------------------

class VehicleTimingTest : public roadtest::TrafficCarTest {};

// One sensor ray moves moveSpeed and the drag by clamp(frame time x 10) of the way: a
// sixth at 60 frames per second, half at 20, the whole way in frames of 0.1 s or more.
TEST_F(VehicleTimingTest, SensorStepGrowsWithFrameTimeUpToTheWholeWay) {
  struct StepCase {
    double frame;
    float share;
  };
  const StepCase cases[] = {{1.0 / 60, 1.0f / 6}, {1.0 / 20, 0.5f}, {0.2, 1}, {0.3, 1}};
  float x = 0;
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.frame);
    TrafficCarTwo* car = MakeCar({x, 0, 0}, 0, 40, /*active=*/false);
    lw::GameObject* block = MakeBlock({x, 0, 2.3f + 12}, {4, 4, 2});  // its origin 12 from the spot
    x += 20;
    for (int i = 0; i < 30 && car->moveSpeed == 40; ++i) world.engine().Frame(c.frame);
    ASSERT_NE(car->moveSpeed, 40);
    EXPECT_NEAR(car->moveSpeed, 40 + (12 - 40) * c.share, 1e-3f);
    EXPECT_NEAR(car->car->drag, 1 + (3 - 1) * c.share, 1e-4f);
    lw::Destroy(car->gameObject());
    lw::Destroy(block);
    world.Step();
  }
}

// isActive gates the whole drive: a parked vehicle is neither pushed nor drifted sideways,
// whichever way it is set to drift.
TEST_F(VehicleTimingTest, ParkedVehicleNeitherDrivesNorDrifts) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right" : "left");
    const glm::vec3 start = right ? glm::vec3(0, 0, 0) : glm::vec3(20, 0, 0);  // line at 10
    TrafficCarTwo* car = MakeCar(start, 0, 40, /*active=*/false);
    car->moveRight = right;
    car->moveLeft = !right;
    world.StepSeconds(1);
    EXPECT_EQ(car->transform()->position(), start);
    EXPECT_EQ(car->car->velocity(), glm::vec3(0));
    lw::Destroy(car->gameObject());
    world.Step();
  }
}

// --- Coins ---------------------------------------------------------------------------

// The pull aims each frame at where the target is now, so a coin chases a bike that keeps
// moving instead of flying to where the bike was when the pull began; it is carried along
// by the target's own movement first, so it closes in rather than trailing behind.
TEST(CoinPullTest, EachStepMovesWithTheTargetAndAimsAtItsPositionNow) {
  lw::testkit::TestWorld world;
  lw::GameObject* c = world.engine().CreateGameObject("Coin");
  c->tag = "coin";
  c->transform()->SetPosition({0, 1, 40});
  auto* coin = c->AddComponent<CoinsMovment>();
  lw::GameObject* target = world.engine().CreateGameObject("MagnetPoint");
  target->transform()->SetPosition({0, 1, 0});
  world.Step(30);  // settle the smoothed frame time at 1/60: a quarter of the way a frame
  ASSERT_NEAR(lw::Time::smoothDeltaTime(), 1.0f / 60, 1e-6);

  coin->StartCoroutine(coin->PoolCoins(target), CoinsMovment::kPullRoutine);
  for (int frame = 0; frame < 8; ++frame) {
    const glm::vec3 moved = glm::vec3(1, 0, 2);
    const glm::vec3 p = coin->transform()->position() + moved;
    const glm::vec3 q = target->transform()->position() + moved;
    target->transform()->SetPosition(q);
    world.Step();
    const glm::vec3 expected = p + (q - p) * 0.25f;
    EXPECT_NEAR(coin->transform()->position().x, expected.x, 1e-3f) << "frame " << frame;
    EXPECT_NEAR(coin->transform()->position().z, expected.z, 1e-3f) << "frame " << frame;
  }
}

}  // namespace
