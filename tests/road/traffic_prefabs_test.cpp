// The traffic prefabs and traffic sets the ride scenes are built from: what each vehicle
// carries, the speeds they settle at, the lane headings of the two sets, and traffic
// flowing around a rider who rides through it.
#include "scenes/traffic_prefabs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/store/store.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "ride/score_trigger.h"
#include "road/ai_move_trigger.h"
#include "road/destroy_by_distance.h"
#include "road/traffic_car.h"
#include "road/traffic_car_two.h"
#include "road/traffic_car_wheel.h"
#include "road/traffic_manager.h"
#include "road/traffic_vehicle_spawner.h"
#include "road/vehicle_spawner.h"
#include "testkit/test_world.h"

namespace {

// Holds a world with physics and one default tuning. The tests build prefabs and traffic sets from
// that tuning and compare the results with the same values, so a change of tuning moves both sides
// together.
class TrafficPrefabsTest : public ::testing::Test {
 protected:
  TrafficPrefabsTest() { world.engine().AddSystem(&physics); }

  static int CountChildrenWith(lw::GameObject* root, const std::string& prefix) {
    int n = 0;
    for (lw::Transform* t : root->transform()->children()) {
      n += t->gameObject()->name.rfind(prefix, 0) == 0;
    }
    return n;
  }

  // Members are destroyed in reverse order, so physics must stay declared before the world: the
  // engine's colliders then go first, while the system they belong to still exists.
  lw::PhysicsWorld physics;
  lw::testkit::TestWorld world;
  TrafficTuning tuning;
};

TEST_F(TrafficPrefabsTest, EveryVehicleCarriesWhatTheRideNeeds) {
  // The checks below run inside a loop over this list, so a short or empty list would pass without
  // testing much.
  ASSERT_GE(tuning.vehicles.size(), 4u);
  float x = 0;
  for (const TrafficVehicleDef& def : tuning.vehicles) {
    lw::GameObject* go =
        lw::Instantiate(TrafficVehiclePrefab(def, tuning), {x, 0, 0}, glm::quat(1, 0, 0, 0));
    x += 20;
    SCOPED_TRACE(def.name);
    EXPECT_EQ(go->name, def.name);
    EXPECT_EQ(go->tag, "Traffic Car");
    auto* body = go->GetComponent<lw::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass, def.mass);
    auto* box = go->GetComponent<lw::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger);
    EXPECT_EQ(box->size, def.size);
    EXPECT_NE(go->GetComponent<DestroyByDistance>(), nullptr);

    // Close-pass zones on both flanks, invisible to sensor rays.
    std::vector<ScoreTrigger*> zones = go->GetComponentsInChildren<ScoreTrigger>();
    ASSERT_EQ(zones.size(), 2u);
    for (ScoreTrigger* zone : zones) {
      EXPECT_TRUE(zone->GetComponent<lw::BoxCollider>()->isTrigger);
      EXPECT_EQ(zone->gameObject()->layer, lw::LayerMask::kIgnoreRaycastLayer);
      // Half the width is the body's flank, so the centre of the zone has to lie outside the body.
      EXPECT_GT(std::abs(zone->transform()->localPosition().x), def.size.x * 0.5f);
    }

    // The drive kind decides the parts: SideSensors means a TrafficCar with two side triggers,
    // Plain a TrafficCarTwo without them, and Wheels a TrafficCar_Wheel with neither of those
    // drivers.
    const bool sensors = def.drive == TrafficDrive::SideSensors;
    EXPECT_EQ(go->GetComponentsInChildren<AIMoveTrigger>().size(), sensors ? 2u : 0u);
    EXPECT_EQ(go->GetComponent<TrafficCar>() != nullptr, sensors);
    EXPECT_EQ(go->GetComponent<TrafficCarTwo>() != nullptr, def.drive == TrafficDrive::Plain);
    for (AIMoveTrigger* sensor : go->GetComponentsInChildren<AIMoveTrigger>()) {
      EXPECT_EQ(sensor->tCar.get(), go->GetComponent<TrafficCar>());
      // The sensor's flag must agree with the side it sits on, or traffic on the right would block
      // the left lane.
      EXPECT_EQ(sensor->isRight, sensor->transform()->localPosition().x > 0);
    }
    if (auto* wheels = go->GetComponent<TrafficCar_Wheel>()) {
      EXPECT_EQ(def.drive, TrafficDrive::Wheels);
      EXPECT_EQ(wheels->wheel_Colliders.size(), 4u);
    } else {
      // The sensor point sits ahead of the front bumper, facing forward.
      auto* car = go->GetComponent<TrafficCarBase>();
      ASSERT_NE(car, nullptr);
      ASSERT_TRUE(car->raycastSpot);
      // Half the length is the front face, so the ray starts outside the vehicle's own box.
      EXPECT_GT(car->raycastSpot->localPosition().z, def.size.z * 0.5f);
      EXPECT_EQ(car->raycastSpot->forward(), glm::vec3(0, 0, 1));
      EXPECT_EQ(car->raycastLength, tuning.raycastLength);
    }
  }
}

TEST_F(TrafficPrefabsTest, VehiclesSettleAtTheirSpeedWithinTheRange) {
  // A road surface for the wheels to run on (the bodies ride just above it).
  lw::GameObject* road = lw::NewGameObject("Road");
  // The slab is 1 high and centred at -0.5, so its top is at y = 0. Along z it runs from -100 to
  // 1100; a vehicle holding 120 covers 960 in the eight seconds below and stays on it.
  road->transform()->SetPosition({0, -0.5f, 500});
  road->AddComponent<lw::BoxCollider>()->size = {400, 1, 1200};
  // The definition pointers stay valid because tuning.vehicles is not changed here. The bodies are
  // held by Ref, which turns empty if a vehicle is removed during the run.
  std::vector<std::pair<const TrafficVehicleDef*, lw::Ref<lw::Rigidbody>>> driving;
  float x = 0;
  for (const TrafficVehicleDef& def : tuning.vehicles) {
    lw::GameObject* go =
        lw::Instantiate(TrafficVehiclePrefab(def, tuning), {x, 0, 0}, glm::quat(1, 0, 0, 0));
    driving.emplace_back(&def, go->GetComponent<lw::Rigidbody>());
    // Spacing keeps the vehicles apart; two that touched would remove each other.
    x += 20;
  }
  world.StepSeconds(8);
  for (const auto& [def, body] : driving) {
    ASSERT_TRUE(body) << def->name;
    const float speed = body->velocity().z;
    EXPECT_GE(speed, tuning.minSpeed - 2) << def->name;
    EXPECT_LE(speed, tuning.maxSpeed + 2) << def->name;
    // Five percent either way: a cruise speed of 80 accepts 76 to 84.
    EXPECT_NEAR(speed, def->cruiseSpeed, def->cruiseSpeed * 0.05f) << def->name;
    EXPECT_NEAR(body->velocity().x, 0, 1e-2f) << def->name;
    EXPECT_NEAR(body->transform()->position().y, 0, 1e-3f) << def->name;
    std::printf("%s settles at %.1f\n", def->name.c_str(), speed);
  }
}

struct SetCase {
  int gameMode;
  bool twoWay;
};

// Runs the vehicles one after another, so a lane changer never meets another on its way across.
TEST_F(TrafficPrefabsTest, LaneChangersDriftAcrossTheLanesAndStopBeforeTheShoulder) {
  int drifting = 0;
  for (const TrafficVehicleDef& def : tuning.vehicles) {
    SCOPED_TRACE(def.name);
    // Spawned in the far lane on the other side, so the whole way lies ahead.
    const float from = def.drift > 0 ? tuning.laneX.front() : tuning.laneX.back();
    lw::GameObject* go =
        lw::Instantiate(TrafficVehiclePrefab(def, tuning), {from, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* drive = go->GetComponent<TrafficCarBase>();
    // Vehicles without drift, or without a TrafficCarBase driver, have nothing to measure; where
    // there is a driver, both of its drift flags must be off.
    if (def.drift == 0 || !drive) {
      if (drive) {
        EXPECT_FALSE(drive->moveLeft || drive->moveRight);
      }
      lw::Destroy(go);
      continue;
    }
    ++drifting;
    EXPECT_EQ(drive->moveRight, def.drift > 0);
    EXPECT_EQ(drive->moveLeft, def.drift < 0);
    world.StepSeconds(1);
    // After exactly one second the distance moved equals the signed drift, so a drift of -3 would
    // end at from - 3.
    EXPECT_NEAR(go->transform()->position().x, from + def.drift, 0.05f) << "units per second";
    world.StepSeconds(30);
    // The tolerance is 0.05 seconds of drift, three frames at 60 per second, because a vehicle
    // stops just after crossing its line and not exactly on it.
    EXPECT_NEAR(go->transform()->position().x, def.driftTo, std::abs(def.drift) * 0.05f);
    // Adds half the body's width to the final centre, so the outer flank is what must stay within
    // 4 units of the outermost lane's centre.
    EXPECT_LT(std::abs(def.driftTo) + def.size.x / 2, std::abs(tuning.laneX.back()) + 4)
        << "stops inside the shoulder";
    lw::Destroy(go);
  }
  // Without this count, a tuning with no drift at all would skip the whole loop and still pass.
  EXPECT_GE(drifting, 2) << "lane changers both ways";
}

TEST_F(TrafficPrefabsTest, TrafficSetsFaceTheirLanes) {
  for (const SetCase& c : {SetCase{0, false}, SetCase{1, true}}) {
    // Must be stored before the build: the sets are checked right after EndBuild, with no step in
    // between, so the mode has been read by then.
    lw::PlayerPrefs::SetInt(PrefKeys::GameMode, c.gameMode);
    world.engine().BeginBuild();
    TrafficManager* manager = BuildTrafficManager(tuning);
    world.engine().EndBuild();
    SCOPED_TRACE(c.gameMode);
    EXPECT_EQ(manager->OneWayTrafficPool->activeSelf(), !c.twoWay);
    EXPECT_EQ(manager->TwoWayTrafficPool->activeSelf(), c.twoWay);

    // The active set's VehicleSpawner is the one crash handling finds.
    auto* main = lw::FindObjectOfType<VehicleSpawner>();
    auto* extra = lw::FindObjectOfType<trafficVehicleSpawner>();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(extra, nullptr);
    lw::GameObject* active =
        c.twoWay ? manager->TwoWayTrafficPool.get() : manager->OneWayTrafficPool.get();
    EXPECT_TRUE(main->transform()->IsChildOf(active->transform()));
    // A count of one shows that the switched-off set adds no spawner to the search.
    EXPECT_EQ(lw::FindObjectsOfType<VehicleSpawner>().size(), 1u);

    for (TrafficSpawner* spawner :
         {static_cast<TrafficSpawner*>(main), static_cast<TrafficSpawner*>(extra)}) {
      EXPECT_EQ(spawner->DistanceFromPlayer, tuning.spawnDistance);
      EXPECT_EQ(spawner->vehicles.size(), tuning.vehicles.size());
      // Asserted, not just expected, because the loop indexes Lines by the position of the lane in
      // laneX.
      ASSERT_EQ(spawner->Lines.size(), tuning.laneX.size());
      for (std::size_t i = 0; i < tuning.laneX.size(); ++i) {
        const lw::Transform* lane = spawner->Lines[i].get();
        // A lane faces backwards only in the two-way set and strictly below the border. With a
        // border of 0, a lane at -6 faces -1 and one at 6 faces +1; in the one-way set both face
        // +1.
        const bool oncoming = c.twoWay && tuning.laneX[i] < tuning.oncomingBelowX;
        EXPECT_NEAR(lane->position().x, tuning.laneX[i], 1e-4f);
        EXPECT_NEAR(lane->forward().z, oncoming ? -1 : 1, 1e-4f);
      }
    }
    // The second spawner's lane points sit further ahead, so their drops never coincide.
    EXPECT_NEAR(extra->Lines[0]->localPosition().z - main->Lines[0]->localPosition().z,
                tuning.secondSpawnerOffset, 1e-4f);
    // The step completes the removal, so the searches in the next round cannot find this round's
    // spawners.
    lw::Destroy(manager->gameObject());
    world.Step();
  }
}

// A rider at 200 through the two-way set: traffic comes in, drives at 40-120 each way and
// is cleared behind, so the live count stays bounded.
TEST_F(TrafficPrefabsTest, TrafficFlowsAroundARiderAndIsClearedBehind) {
  // Static state outlives a single test, so it is set here and not assumed.
  GamePlayManager::trafficRideMode = false;
  lw::PlayerPrefs::SetInt(PrefKeys::GameMode, 1);
  world.engine().BeginBuild();
  lw::GameObject* rider = lw::NewGameObject("Bike");
  rider->tag = "Player";
  auto* bike = rider->AddComponent<BikeController>();
  // Switched off so that the Translate call below is what moves the rider. The speed is then set
  // by hand to the same 200.
  bike->SetEnabled(false);
  BuildTrafficManager(tuning);
  world.engine().EndBuild();
  bike->currentSpeed = 200;

  int maxLive = 0;
  int oncoming = 0;
  int along = 0;
  // 60 * 40 = 2400 frames, 40 seconds at 60 frames per second, in which the rider covers about
  // 8000 units.
  for (int frame = 0; frame < 60 * 40; ++frame) {
    rider->transform()->Translate({0, 0, 200 * lw::Time::deltaTime()}, lw::Space::World);
    world.Step();
    const auto traffic = lw::GameObject::FindGameObjectsWithTag("Traffic Car");
    // Taken on every frame, since the peak could fall between the once-a-second samples used for
    // the checks below.
    maxLive = std::max(maxLive, static_cast<int>(traffic.size()));
    if (frame % 60 != 0) continue;
    for (lw::GameObject* go : traffic) {
      const float vz = go->GetComponent<lw::Rigidbody>()->velocity().z;
      const float ahead = go->transform()->position().z - rider->transform()->position().z;
      // A vehicle 350 ahead at -80 is checked; one at 12 is still gathering speed or braking and
      // would say little about its lane.
      if (ahead < 300 || std::abs(vz) < 30) continue;  // up ahead, under way
      EXPECT_LE(std::abs(vz), tuning.maxSpeed + 2);
      (vz < 0 ? oncoming : along) += 1;
      // Lane changers drift across the middle; the others keep to their side.
      const auto* drive = go->GetComponent<TrafficCarBase>();
      // Wheel-driven vehicles have no TrafficCarBase, so the pointer is null and they go on to the
      // side check.
      if (drive && (drive->moveLeft || drive->moveRight)) continue;
      EXPECT_EQ(vz < 0, go->transform()->position().x < tuning.oncomingBelowX);
    }
  }
  // These count sightings, not vehicles: one that stays far ahead for several samples is counted
  // each time. Both must be above zero, or the checks in the loop may never have run for one
  // direction.
  EXPECT_GT(oncoming, 0);
  EXPECT_GT(along, 0);
  EXPECT_GT(maxLive, 5);
  // The upper bound is what shows the clearing at work, as vehicles left behind would otherwise
  // pile up over the ride.
  EXPECT_LT(maxLive, 150);
  std::printf("max live traffic at 200 through the two-way set: %d\n", maxLive);
}

}  // namespace
