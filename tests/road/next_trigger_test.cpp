// The road-segment ring on the real physics: the rider passing a segment's trigger lays
// the next ring segment directly in front of it, in ring order, so there is always road
// under and ahead of the rider; each pass brings the laid segment's coins and magnet
// pickups back home; other bodies do not move the road; and over a long ride at speed
// the number of live objects stays bounded.
#include "road/next_trigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/scene_visuals.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "road/coins_movment.h"
#include "road/object_creator_on_scene.h"
#include "road/road_manager.h"
#include "road_ring_fixture.h"
#include "scenes/bike_prefabs.h"
#include "scenes/ride_hud.h"

namespace {

using roadtest::RoadWorld;

constexpr float kBeside = -3;  // where the road is looked for: on the road, off the rider

RoadTuning SmallRing() {
  RoadTuning t;
  t.segmentLength = 100;
  t.segmentCount = 3;
  t.startZ = -10;
  t.triggerOffset = 30;
  t.laneCount = 1;  // every coin in the rider's lane
  t.coinsPerRow = 4;
  t.coinRowGap = 25;
  t.magnetsPerSegment = 1;
  return t;
}

class RingTest : public RoadWorld {
 protected:
  void Build(const RoadTuning& t) {
    tuning = t;
    ring = BuildRoadRing(t);
    MakeRider({0, 0, 0});
    world.Step();
  }
  // The segment whose span holds z.
  lw::GameObject* SegmentAt(float z) const {
    for (lw::GameObject* s : ring.segments) {
      const float start = s->transform()->position().z;
      if (z >= start && z < start + tuning.segmentLength) return s;
    }
    return nullptr;
  }
  float RiderZ() const { return rider->transform()->position().z; }
  void RideAndCheckTheRing(double seconds);

  RoadTuning tuning;
  RoadRing ring;
};

// Rides `seconds` at 40 and checks every pass: the ring index runs 0, 1, 2, 0, ..., the
// segment laid lies directly in front of the rider's, and there is always road under and
// ahead of the rider.
void RingTest::RideAndCheckTheRing(double seconds) {
  const float L = tuning.segmentLength;
  std::vector<int> indices;
  int last = ring.manager->roadIndex;
  // Road ahead is guaranteed up to the end of the segment after the rider's.
  const float aheadGuaranteed = L - tuning.triggerOffset - tuning.triggerDepth / 2 - 1;
  bool roadAlways = true;
  Ride(seconds, 40, [&] {
    roadAlways =
        roadAlways && RoadAt(kBeside, RiderZ()) && RoadAt(kBeside, RiderZ() + aheadGuaranteed);
    const int now = ring.manager->roadIndex;
    if (now == last) return;
    indices.push_back(now);
    last = now;
    lw::GameObject* on = SegmentAt(RiderZ());
    ASSERT_NE(on, nullptr);
    const lw::GameObject* laid = ring.triggers[0]->roadGOs[static_cast<std::size_t>(now)].get();
    EXPECT_FLOAT_EQ(laid->transform()->position().z, on->transform()->position().z + L);
  });
  EXPECT_TRUE(roadAlways);
  // One pass per segment ridden.
  const auto segmentsRidden = static_cast<std::size_t>(seconds * 40 / L);
  EXPECT_GE(indices.size(), segmentsRidden - 1);
  EXPECT_LE(indices.size(), segmentsRidden + 1);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    EXPECT_EQ(indices[i], static_cast<int>(i % ring.segments.size())) << "pass " << i;
  }
  // The segments lie end to end with no gap and no overlap.
  std::vector<float> starts;
  for (lw::GameObject* s : ring.segments) starts.push_back(s->transform()->position().z);
  std::sort(starts.begin(), starts.end());
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_FLOAT_EQ(starts[i] - starts[i - 1], L);
  EXPECT_GT(starts.back() + L, RiderZ() + aheadGuaranteed);
}

TEST_F(RingTest, PassingATriggerLaysTheNextSegmentInFrontInRingOrder) {
  Build(SmallRing());
  ASSERT_EQ(ring.triggers.size(), 3u);
  EXPECT_FLOAT_EQ(NextTrigger::MeshLengthZ(*ring.segments[0]->transform()), tuning.segmentLength);
  EXPECT_EQ(ring.manager->roadIndex, -1);
  RideAndCheckTheRing(30);  // twelve segments
  EXPECT_EQ(world.log().errors(), 0);
}

// Sensor rays (traffic, the autopilot) must find the road: the asphalt from above and
// the edges from the side, all along a segment.
TEST_F(RingTest, RaysFindTheAsphaltAndTheEdgesAllAlongASegment) {
  Build(RoadTuning{});
  const float start = ring.segments[1]->transform()->position().z;
  const float half = RoadHalfWidth(tuning);
  int missedDown = 0;
  int missedSide = 0;
  for (float z = start + 0.25f; z < start + tuning.segmentLength; z += 0.5f) {
    missedDown += RoadAt(-3, z) ? 0 : 1;
    lw::RaycastHit hit;
    const bool side = lw::Physics::Raycast({0, 0.6f, z}, {1, 0, 0}, hit, 50);
    missedSide += side && hit.gameObject && hit.gameObject->CompareTag("Boundary") &&
                          std::abs(hit.point.x - half) < 0.01f
                      ? 0
                      : 1;
  }
  EXPECT_EQ(missedDown, 0);
  EXPECT_EQ(missedSide, 0);
}

TEST_F(RingTest, ARiderWithTwoPlayerCollidersMakesOnePassPerTrigger) {
  tuning = SmallRing();
  tuning.segmentCount = 4;
  ring = BuildRoadRing(tuning);
  MakeRider({0, 0, 0}, /*pickupOnRoot=*/true);
  world.Step();
  RideAndCheckTheRing(30);
}

// The garage's bikes carry a solid box and a pickup trigger, both tagged "Player", on one
// body: riding one through the scenes' ring lays one segment per pass and picks up coins.
TEST_F(RingTest, AGarageBikeLaysOneSegmentPerPassAndCollectsCoins) {
  tuning = RoadTuning{};
  world.engine().BeginBuild();
  BuildRideHud();
  ring = BuildRoadRing(tuning);
  BuildSpawnPoint(BikePrefabs(), {LaneCentres(tuning)[2], 0, 0});
  world.engine().EndBuild();
  world.Step(2);
  rider = lw::GameObject::FindWithTag("Player");
  ASSERT_NE(rider, nullptr);
  auto* bike = rider->GetComponent<BikeController>();
  ASSERT_NE(bike, nullptr);

  std::vector<int> indices;
  bool roadAlways = true;
  for (int f = 0; f < 60 * 60; ++f) {
    bike->isThrottle = true;
    world.Step();
    roadAlways = roadAlways && RoadAt(kBeside, RiderZ());
    if (indices.empty() || indices.back() != ring.manager->roadIndex) {
      indices.push_back(ring.manager->roadIndex);
    }
  }
  EXPECT_TRUE(roadAlways);
  // indices[0] is the start (-1), then one pass per segment reached.
  const auto reached = static_cast<std::size_t>((RiderZ() - tuning.startZ - tuning.triggerOffset) /
                                                tuning.segmentLength) +
                       1;
  ASSERT_EQ(indices.size(), reached + 1);
  for (std::size_t i = 1; i < indices.size(); ++i) {
    EXPECT_EQ(indices[i], static_cast<int>((i - 1) % ring.segments.size()));
  }
  EXPECT_GT(GamePlayManager::CurrentScore, 0);
  EXPECT_EQ(GamePlayManager::CurrentScore % 5, 0);
}

TEST_F(RingTest, EachPassBringsTheLaidSegmentsPickupsBackHome) {
  Build(SmallRing());
  int perLap = 0;
  int magnetsPerLap = 0;
  for (const auto& seg : ring.pickups) {
    for (CoinsMovment* c : seg) (c->CompareTag("coin") ? perLap : magnetsPerLap)++;
  }
  ASSERT_GT(perLap, 0);
  ASSERT_EQ(magnetsPerLap, 3);

  // Move some coins off home as the magnet would, before the rider takes them.
  for (CoinsMovment* c : ring.pickups[1]) c->transform()->Translate({3, 0, 0});

  int last = ring.manager->roadIndex;
  bool allHome = true;
  Ride(22.5, 40, [&] {  // 900 units: three laps
    if (ring.manager->roadIndex == last) return;
    last = ring.manager->roadIndex;
    // The laid segment's pickups are all back, active, at their home places.
    const lw::GameObject* laid = ring.triggers[0]->roadGOs[static_cast<std::size_t>(last)].get();
    const auto k = static_cast<std::size_t>(
        std::find(ring.segments.begin(), ring.segments.end(), laid) - ring.segments.begin());
    for (CoinsMovment* c : ring.pickups[k]) {
      allHome =
          allHome && c->gameObject()->activeSelf() && c->transform()->localPosition() == c->tempPos;
    }
  });
  EXPECT_TRUE(allHome);
  // Every pickup was taken once per lap (the first lap's were there from the start).
  EXPECT_GE(collector->coins, 2 * perLap);
  EXPECT_LE(collector->coins, 3 * perLap + perLap / 3 + 1);
  EXPECT_GE(collector->magnets, 2 * magnetsPerLap);
}

TEST_F(RingTest, OnlyTheRiderMovesTheRoad) {
  Build(SmallRing());
  // A traffic body drives through the first triggers ahead of the rider.
  lw::GameObject* car = world.engine().CreateGameObject("Car");
  car->tag = "Traffic Car";
  car->transform()->SetPosition({0, 0, 5});
  auto* body = car->AddComponent<lw::Rigidbody>();
  body->isKinematic = true;
  car->AddComponent<lw::BoxCollider>()->size = {2, 1.5f, 4};
  for (int i = 0; i < 300; ++i) {
    car->transform()->Translate({0, 0, 1}, lw::Space::World);
    world.Step();
  }
  EXPECT_EQ(ring.manager->roadIndex, -1);
}

TEST_F(RingTest, TriggerWithoutMeshOrManagerLogsOnceAndLeavesTheRoad) {
  lw::Engine& e = world.engine();
  e.BeginBuild();
  auto* seg = e.CreateGameObject("Bare");  // no mesh
  auto* other = e.CreateGameObject("Other");
  auto* go = e.CreateGameObject("Trigger", seg->transform());
  go->transform()->SetLocalPosition({0, 0, 30});
  auto* box = go->AddComponent<lw::BoxCollider>();
  box->isTrigger = true;
  box->size = {20, 10, 20};
  auto* trigger = go->AddComponent<NextTrigger>();
  trigger->roadGOs = {other};
  trigger->root = seg;
  e.EndBuild();
  MakeRider({0, 0, 0});
  Ride(2, 40);
  EXPECT_EQ(other->transform()->position(), glm::vec3(0));
  EXPECT_EQ(world.log().errors(), 1);
}

// A long ride at speed on the full road: the ring, the roadside creators and the pickups.
TEST_F(RingTest, TwentyMinutesAtSpeedKeepRoadAheadAndObjectsBounded) {
  const RoadTuning t;  // the scenes' defaults
  tuning = t;
  ring = BuildRoadRing(t);
  RoadsideCreators creators = BuildRoadsideCreators(t);
  MakeRider({LaneCentres(t)[2], 0, 0});
  world.Step();

  const std::size_t startObjects = world.engine().activeScene().objectCount();
  std::size_t maxEarly = 0;  // the first two minutes (the hard switch is at 50 s)
  std::size_t maxLate = 0;   // the other eighteen
  int maxPhysics = 0;
  int frame = 0;
  bool roadAlways = true;
  const float ahead = t.segmentLength - t.triggerOffset - t.triggerDepth / 2 - 1;
  float minSceneryLead = 1e9f;
  Ride(20 * 60, 250, [&] {
    ++frame;
    if (frame % 30 != 0) return;
    const bool road = RoadAt(kBeside, RiderZ()) && RoadAt(kBeside, RiderZ() + ahead);
    if (!road && roadAlways) ADD_FAILURE() << "no road at " << RiderZ();
    roadAlways = roadAlways && road;
    const std::size_t objects = world.engine().activeScene().objectCount();
    (frame <= 2 * 60 * 60 ? maxEarly : maxLate) =
        std::max(frame <= 2 * 60 * 60 ? maxEarly : maxLate, objects);
    maxPhysics = std::max(maxPhysics, physics.objectCount());
    if (frame > 600) {
      for (ObjectCreatorOnScene* c : {creators.leftScenery, creators.rightScenery}) {
        minSceneryLead =
            std::min(minSceneryLead, c->transform()->parent()->position().z - RiderZ());
      }
    }
  });
  EXPECT_TRUE(roadAlways);
  EXPECT_NEAR(RiderZ(), 250.0f * 1200, 250.0f * 1200 * 1e-3f);

  // What the creators may hold at most: each pool one copy fewer than its easy list, and
  // after the hard switch as many again as the joined list allows; the fresh obstacle
  // flanks up to DestroyCountLimit plus those waiting out DestroyDelayTime. Every copy is
  // three objects (root, mesh, "End").
  const int scenery = t.sceneryKinds;
  const int sceneryHard = static_cast<int>(SceneryPrefabs(t, true).size());
  const int obstacleHard = static_cast<int>(ObstaclePrefabs(t, true).size());
  const int poolCap = 2 * ((scenery - 1) + (scenery + sceneryHard - 1)) + (t.obstacleKinds - 1) +
                      (t.obstacleKinds + obstacleHard - 1);
  const float placementsPerDelay =
      250 * creators.obstacles->DestroyDelayTime / creators.obstacles->DistanceToCreate;
  const int freshCap = creators.obstacles->DestroyCountLimit +
                       2 * (static_cast<int>(std::ceil(placementsPerDelay)) + 1);
  const std::size_t bound = startObjects + static_cast<std::size_t>(poolCap + freshCap) * 3;
  std::printf(
      "[ figures  ] objects: start %zu, max first 2 min %zu, max after %zu (bound %zu); "
      "physics objects max %d; coins %d\n",
      startObjects, maxEarly, maxLate, bound, maxPhysics, collector->coins);
  EXPECT_LE(maxEarly, bound);
  EXPECT_LE(maxLate, bound);
  // Steady after the switch: the long tail holds no more than the first minutes did.
  EXPECT_LE(maxLate, maxEarly + 6);
  EXPECT_LE(maxPhysics, static_cast<int>(bound));
  // The scenery chains keep up at speed, and the rider's lane had coins all along.
  EXPECT_GT(minSceneryLead, 0);
  EXPECT_GT(collector->coins, 1000);
  EXPECT_TRUE(world.log().Contains("Switched to Hard objects"));
  EXPECT_EQ(world.log().errors(), 0);
}

}  // namespace
