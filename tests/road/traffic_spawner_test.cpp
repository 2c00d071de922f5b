// The traffic spawners: interval divisor, lane/template cycle, speed thresholds, riding
// ahead of the bike, the crash pause and the drive types without traffic.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/store.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "road/traffic_vehicle_spawner.h"
#include "road/vehicle_spawner.h"
#include "testkit/test_world.h"

namespace {

// One vehicle made by a Template prefab. Entries are appended as the vehicles are made, so
// spawns[i] is the i-th one placed.
struct Spawn {
  // Turns false once the object is destroyed, where a raw pointer would dangle.
  lw::Ref<lw::GameObject> object;
  int vehicle = -1;  // template index
};

class SpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override { NewWorld(); }
  void TearDown() override {
    // The Refs are dropped while the world their objects live in still exists.
    spawns.clear();
    world_.reset();
  }

  // A fresh world (only one engine may run at a time).
  void NewWorld() {
    spawns.clear();
    // make_unique runs before the assignment frees the old pointer, so without this reset two
    // engines would exist at once for a moment.
    world_.reset();
    world_ = std::make_unique<lw::testkit::TestWorld>();
    GamePlayManager::trafficRideMode = false;  // as a run of drive type 0 leaves it
  }
  lw::testkit::TestWorld& world() { return *world_; }

  // The rider's bike at `position`, its speed held (the controller itself is switched off
  // so nothing else writes currentSpeed).
  BikeController* MakeBike(float speed, glm::vec3 position = {0, 0, 0}) {
    world().engine().BeginBuild();
    lw::GameObject* go = lw::NewGameObject("Bike");
    // Most tests leave bikeController unset and rely on the spawner finding this bike by itself;
    // with none in the world it warns instead.
    go->tag = "Player";
    go->transform()->SetPosition(position);
    auto* controller = go->AddComponent<BikeController>();
    controller->SetEnabled(false);
    world().engine().EndBuild();
    controller->currentSpeed = speed;
    return controller;
  }

  // The factory keeps the fixture pointer, so the prefab must not be used after the test ends. It
  // records the vehicle before the caller has placed it, so positions are read from spawns only
  // after the step.
  lw::Prefab Template(int index) {
    const std::string name = "Vehicle" + std::to_string(index);
    return {name, [this, name, index] {
              lw::GameObject* go = lw::NewGameObject(name);
              go->tag = "Traffic Car";
              spawns.push_back({go, index});
              return go;
            }};
  }

  // A spawner at (3, 1, 0) with lane points under it at x = 10 * i, each turned by i * 10
  // degrees about y.
  template <class S>
  S* MakeSpawner(int lanes, int templates) {
    world().engine().BeginBuild();
    lw::GameObject* go = lw::NewGameObject("Spawner");
    go->transform()->SetPosition({3, 1, 0});
    auto* spawner = go->AddComponent<S>();
    for (int i = 0; i < lanes; ++i) {
      lw::GameObject* lane = lw::NewGameObject("Lane" + std::to_string(i), go->transform());
      // With the spawner at x = 3, lane 2 stands at world x = 23.
      lane->transform()->SetLocalPosition({10.0f * i, 0, 0});
      lane->transform()->SetLocalEulerAngles({0, 10.0f * i, 0});
      spawner->Lines.push_back(lane->transform());
    }
    for (int i = 0; i < templates; ++i) spawner->vehicles.push_back(Template(i));
    world().engine().EndBuild();
    return spawner;
  }

  // Lane index of a spawned vehicle, from where it was placed relative to the spawner.
  static int LaneOf(const Spawn& s, const TrafficSpawner& spawner) {
    // The spawner moves only along z, so its x is still the one the vehicle was placed from.
    // Adding 0.5 before the cast rounds to the nearest lane: an offset of 19.99 gives 2.499 and so
    // lane 2. This holds for offsets from zero up, as the cast truncates toward zero.
    const float dx = s.object->transform()->position().x - spawner.transform()->position().x;
    return static_cast<int>(dx / 10.0f + 0.5f);
  }

  std::unique_ptr<lw::testkit::TestWorld> world_;
  std::vector<Spawn> spawns;
};

// One RandomizeTime call: divisor is the value before it, next the value expected after it.
struct DivisorCase {
  bool rideMode;
  int divisor;
  float speed;
  int next;
};

TEST_F(SpawnerTest, DivisorFollowsSpeedAndMode) {
  // Up to and including 180 the divisor goes to 80, or 60 in ride mode, whatever it was. Above 180
  // it drops by one per call; once it has reached 30, or 25 in ride mode, the next call lifts it
  // to 60 or 50.
  const DivisorCase cases[] = {
      {false, 50, 100, 80}, {false, 80, 180, 80}, {false, 80, 180.1f, 79}, {false, 31, 200, 30},
      {false, 30, 200, 60}, {false, 60, 200, 59}, {false, 45, 150, 80},    {true, 50, 100, 60},
      {true, 60, 181, 59},  {true, 26, 200, 25},  {true, 25, 200, 50},     {true, 40, 180, 60},
  };
  BikeController* bike = MakeBike(0);
  auto* spawner = MakeSpawner<VehicleSpawner>(1, 1);
  // Set by hand because RandomizeTime is called here without stepping the world.
  spawner->bikeController = bike;
  for (const DivisorCase& c : cases) {
    GamePlayManager::trafficRideMode = c.rideMode;
    spawner->spawndivedetime = c.divisor;
    bike->currentSpeed = c.speed;
    spawner->RandomizeTime();
    EXPECT_EQ(spawner->spawndivedetime, c.next)
        << "mode " << c.rideMode << ", divisor " << c.divisor << ", speed " << c.speed;
  }
}

TEST_F(SpawnerTest, DivisorWavesAboveOneEighty) {
  BikeController* bike = MakeBike(100);
  auto* spawner = MakeSpawner<VehicleSpawner>(1, 1);
  spawner->bikeController = bike;
  spawner->RandomizeTime();
  ASSERT_EQ(spawner->spawndivedetime, 80);
  bike->currentSpeed = 200;
  std::vector<int> seen;
  // The first wave, 79 down to 30, takes 50 of these 80 calls, so the jump from 30 back to 60 is
  // crossed once.
  for (int i = 0; i < 80; ++i) {
    spawner->RandomizeTime();
    seen.push_back(spawner->spawndivedetime);
  }
  // 79 ... 30, then 60 ... 30, then 60 again.
  std::vector<int> expected;
  for (int d = 79; d >= 30; --d) expected.push_back(d);
  for (int d = 60; d >= 30 && expected.size() < 80; --d) expected.push_back(d);
  while (expected.size() < 80) expected.push_back(60);
  EXPECT_EQ(seen, expected);

  // A single call at exactly 180 ends the wave, wherever it stood.
  bike->currentSpeed = 180;
  spawner->RandomizeTime();
  EXPECT_EQ(spawner->spawndivedetime, 80);
}

TEST_F(SpawnerTest, IntervalShrinksWithSpeed) {
  BikeController* bike = MakeBike(100);
  auto* spawner = MakeSpawner<VehicleSpawner>(1, 1);
  spawner->bikeController = bike;
  // At 100 each call sets the divisor to 80, so the upper bound stays at 3 - 100/80 = 1.75.
  // Repeated draws test the bounds of a random value.
  for (int i = 0; i < 200; ++i) {
    const float t = spawner->RandomizeTime();
    EXPECT_GE(t, 1.0f);
    EXPECT_LE(t, 1.75f);
  }
  // At 200 with divisor 39 the upper formula is below the lower bound: the interval lies
  // between 3 - 200/39 and 1, often at or below zero (next frame).
  bike->currentSpeed = 200;
  int immediate = 0;
  for (int i = 0; i < 200; ++i) {
    // Each call lowers the divisor by one first, so resetting it to 40 makes every draw use 39.
    spawner->spawndivedetime = 40;
    const float t = spawner->RandomizeTime();
    EXPECT_GE(t, 3.0f - 200.0f / 39.0f);
    EXPECT_LE(t, 1.0f);
    immediate += t <= 0;
  }
  // The range runs from about -2.13 to 1, so an even draw is at or below zero about 68 times in
  // 100, some 136 of the 200. The limit of 100 leaves room for chance.
  EXPECT_GT(immediate, 100);
}

TEST_F(SpawnerTest, LanesAndTemplatesCycleTogether) {
  MakeBike(200);
  auto* spawner = MakeSpawner<trafficVehicleSpawner>(3, 2);
  // The assert ends the test if fewer than 12 vehicles arrive, which keeps the indexing below in
  // range.
  ASSERT_TRUE(world().StepUntil([&] { return spawns.size() >= 12; }, 60 * 60));

  // Pairs of lane and template. Both indices start at 0 and step before use, so the first spawn is
  // {1, 1}. Three lanes and two templates repeat after six spawns, and twelve show the cycle
  // twice.
  const std::pair<int, int> cycle[] = {{1, 1}, {2, 0}, {0, 1}, {1, 0}, {2, 1}, {0, 0}};
  for (std::size_t i = 0; i < 12; ++i) {
    ASSERT_TRUE(spawns[i].object);
    EXPECT_EQ(LaneOf(spawns[i], *spawner), cycle[i % 6].first) << "spawn " << i;
    EXPECT_EQ(spawns[i].vehicle, cycle[i % 6].second) << "spawn " << i;
    // Placed with the lane point's heading, unparented.
    const lw::Transform* t = spawns[i].object->transform();
    EXPECT_NEAR(t->eulerAngles().y, 10.0f * cycle[i % 6].first, 1e-3f);
    // The spawner follows the bike, so a vehicle left as its child would be dragged along.
    EXPECT_EQ(t->parent(), nullptr);
  }
}

TEST_F(SpawnerTest, OneLaneOneTemplateAlwaysLaneZero) {
  MakeBike(200);
  auto* spawner = MakeSpawner<trafficVehicleSpawner>(1, 1);
  ASSERT_TRUE(world().StepUntil([&] { return spawns.size() >= 5; }, 60 * 60));
  for (const Spawn& s : spawns) {
    // With one entry in each list the index must wrap to 0 at every step; an index of 1 would be
    // past the end.
    EXPECT_EQ(LaneOf(s, *spawner), 0);
    EXPECT_EQ(s.vehicle, 0);
  }
}

struct ThresholdCase {
  bool mainSpawner;  // VehicleSpawner, else trafficVehicleSpawner
  float speed;
  bool spawns;
};

TEST_F(SpawnerTest, SpawnsOnlyAboveItsThreshold) {
  // The limits themselves do not spawn: 40 for trafficVehicleSpawner, 100 for VehicleSpawner. The
  // case at 60 lies between them and shows that the two limits differ.
  const ThresholdCase cases[] = {
      {false, 40, false},   {false, 40.1f, true}, {true, 100, false},
      {true, 100.1f, true}, {true, 60, false},
  };
  for (const ThresholdCase& c : cases) {
    // A bike or spawner left from the previous case would add its own vehicles or speed to this
    // one.
    NewWorld();
    MakeBike(c.speed);
    // The two branches have unrelated pointer types, so one is cast to the base and the other
    // converts to match.
    TrafficSpawner* spawner = c.mainSpawner
                                  ? static_cast<TrafficSpawner*>(MakeSpawner<VehicleSpawner>(2, 2))
                                  : MakeSpawner<trafficVehicleSpawner>(2, 2);
    world().StepSeconds(10);
    EXPECT_EQ(!spawns.empty(), c.spawns) << "speed " << c.speed;
    if (!c.spawns) {
      // Being too slow must not use up turns of the cycle either.
      EXPECT_EQ(spawner->lineNumber, 0);
      EXPECT_EQ(spawner->vehicleNumber, 0);
    }
  }
}

TEST_F(SpawnerTest, RidesAheadOfTheBikeAlongZOnly) {
  // Speed 0 is below the threshold, so only the movement is tested. The spawner keeps 1000 ahead:
  // 500 gives 1500, and 2500 gives 3500.
  BikeController* bike = MakeBike(0, {4, 0, 500});
  auto* spawner = MakeSpawner<VehicleSpawner>(2, 1);
  world().Step(2);
  EXPECT_EQ(spawner->transform()->position(), glm::vec3(3, 1, 1500));
  // x and y change as well, to show that the spawner ignores them.
  bike->transform()->SetPosition({-7, 2, 2500});
  world().Step();
  EXPECT_EQ(spawner->transform()->position(), glm::vec3(3, 1, 3500));
  // Lane points come along with it.
  EXPECT_EQ(spawner->Lines[1]->position(), glm::vec3(13, 1, 3500));
}

TEST_F(SpawnerTest, PausedSpawnerPlacesNothingAndResumesItsCycle) {
  MakeBike(200);
  auto* spawner = MakeSpawner<VehicleSpawner>(3, 2);
  // Two spawns move the indices to lane 2 and template 0, so a restart from the beginning would
  // differ from a resumed cycle.
  ASSERT_TRUE(world().StepUntil([&] { return spawns.size() >= 2; }, 60 * 60));
  spawner->isActive = false;
  const int lane = spawner->lineNumber;
  const int vehicle = spawner->vehicleNumber;
  const std::size_t count = spawns.size();
  const int divisor = spawner->spawndivedetime;
  world().StepSeconds(10);
  EXPECT_EQ(spawns.size(), count);
  EXPECT_EQ(spawner->lineNumber, lane);
  EXPECT_EQ(spawner->vehicleNumber, vehicle);
  EXPECT_NE(spawner->spawndivedetime, divisor);  // the timer kept running

  spawner->isActive = true;
  ASSERT_TRUE(world().StepUntil([&] { return spawns.size() > count; }, 60 * 60));
  // From lane 2 and template 0 the next spawn is lane 0 and template 1: the pause skipped no turn.
  EXPECT_EQ(LaneOf(spawns[count], *spawner), (lane + 1) % 3);
  EXPECT_EQ(spawns[count].vehicle, (vehicle + 1) % 2);
}

TEST_F(SpawnerTest, DriveTypesTwoAndThreeRideWithoutIt) {
  for (int driveType : {0, 1, 2, 3}) {
    NewWorld();
    // Stored before the spawner is built, so the choice is there when it first looks.
    lw::PlayerPrefs::SetInt(PrefKeys::SelectedDriveType, driveType);
    lw::Ref<lw::GameObject> object = MakeSpawner<VehicleSpawner>(1, 1)->gameObject();
    // The object outlives the build for every drive type; for 2 and 3 it is gone after the next
    // step.
    EXPECT_TRUE(object);
    world().Step();
    EXPECT_EQ(static_cast<bool>(object), driveType < 2) << "drive type " << driveType;
  }
}

TEST_F(SpawnerTest, WithoutBikeOrTemplatesNothingSpawnsAndItSaysSo) {
  auto* spawner = MakeSpawner<trafficVehicleSpawner>(2, 2);
  world().StepSeconds(5);
  EXPECT_TRUE(spawns.empty());
  EXPECT_TRUE(world().log().Contains("found no Player bike", lw::LogLevel::Warning));
  // With no bike to follow, the spawner stays where it was built.
  EXPECT_EQ(spawner->transform()->position(), glm::vec3(3, 1, 0));

  NewWorld();
  // Well above the threshold of 100, so speed cannot be what stops the spawning.
  MakeBike(250);
  MakeSpawner<VehicleSpawner>(0, 2);
  world().StepSeconds(5);
  EXPECT_TRUE(spawns.empty());
  EXPECT_TRUE(world().log().Contains("has no lanes or no vehicles", lw::LogLevel::Warning));
}

}  // namespace
