// More checks of the road object creator and the road ring: the template shuffle is
// fair, the random placement offset keeps to each axis's bounds and multiplier, only the
// chain modes wait for the rider, creation by the rider's travel starts from the origin,
// the hard switch puts the hard templates before the easy ones, a scheduled creation can
// be cancelled, and the ring index steps on (and wraps) from any stored value.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "road/next_trigger.h"
#include "road/object_creator_on_scene.h"
#include "road/road_manager.h"
#include "road_ring_fixture.h"
#include "testkit/test_world.h"

namespace {

class CreatorReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = engine().CreateGameObject("Bike");
    player->tag = "Player";
  }

  lw::Engine& engine() { return world.engine(); }

  // A template whose copies carry an "End" child 10 ahead.
  lw::Prefab Template(const std::string& name) {
    return lw::Prefab{name, [this, name] {
                        auto* root = engine().CreateGameObject(name);
                        auto* end = engine().CreateGameObject("End", root->transform());
                        end->transform()->SetLocalPosition({0, 0, 10});
                        return root;
                      }};
  }
  std::vector<lw::Prefab> Templates(const std::string& prefix, int n) {
    std::vector<lw::Prefab> out;
    for (int i = 0; i < n; ++i) out.push_back(Template(prefix + std::to_string(i)));
    return out;
  }

  // A cursor with the creator under it; `setup` fills the fields before Awake. One frame
  // runs Start.
  ObjectCreatorOnScene* MakeCreator(const std::function<void(ObjectCreatorOnScene&)>& setup) {
    engine().BeginBuild();
    cursor = engine().CreateGameObject("Cursor");
    auto* c = engine()
                  .CreateGameObject("Creator", cursor->transform())
                  ->AddComponent<ObjectCreatorOnScene>();
    c->ObjectName = "Review";
    c->EasyObjects = Templates("E", 6);
    c->SelectedGenType = Generationtype::NewObjectEveryTime;
    c->DistanceToCreate = 1e9f;
    c->DistanceToStopCreating = 1e9f;
    setup(*c);
    engine().EndBuild();
    world.Step();
    return c;
  }

  static std::vector<std::string> Names(const std::vector<lw::Prefab>& list) {
    std::vector<std::string> out;
    for (const auto& p : list) out.push_back(p.name);
    return out;
  }

  lw::testkit::TestWorld world;
  lw::GameObject* player = nullptr;
  lw::GameObject* cursor = nullptr;
};

// A shuffle that draws from the whole list each time, or never leaves an entry in place,
// favours some orders; each of the six orders of three must come up about equally often.
TEST(TemplateShuffle, EveryOrderOfThreeIsEquallyLikely) {
  lw::testkit::TestWorld world;
  const std::vector<lw::Prefab> start{{"A", {}}, {"B", {}}, {"C", {}}};
  std::map<std::string, int> seen;
  constexpr int kRounds = 27000;
  for (int i = 0; i < kRounds; ++i) {
    std::vector<lw::Prefab> list = start;
    ObjectCreatorOnScene::randomizeList(list);
    std::string order;
    for (const auto& p : list) order += p.name;
    ++seen[order];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    EXPECT_NEAR(count, kRounds / 6, 250) << order;
  }
  // Lists too short to shuffle come back as they were.
  std::vector<lw::Prefab> none;
  ObjectCreatorOnScene::randomizeList(none);
  EXPECT_TRUE(none.empty());
  std::vector<lw::Prefab> one{{"A", {}}};
  ObjectCreatorOnScene::randomizeList(one);
  EXPECT_EQ(one[0].name, "A");
}

TEST_F(CreatorReviewTest, RandomOffsetKeepsToEachAxisBoundsTimesItsMultiplier) {
  auto* c = MakeCreator([](ObjectCreatorOnScene& c) {
    c.currentSelection = ReferencePoint::EndObjectPosition;
    c.RandomizeLastValueForX_negative = -2;
    c.RandomizeLastValueForX_positive = -1;
    c.X_multipler = 3;
    c.RandomizeLastValueForY_negative = 1;
    c.RandomizeLastValueForY_positive = 2;
    c.RandomizeLastValueForZ_negative = 0.5f;
    c.RandomizeLastValueForZ_positive = 1;
    c.Z_multipler = -2;
  });
  glm::vec3 lo(1e9f);
  glm::vec3 hi(-1e9f);
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 from = cursor->transform()->position();
    c->CreateObject();
    const glm::vec3 offset = c->TargetPoint - from;
    lo = glm::min(lo, offset);
    hi = glm::max(hi, offset);
    // The chain goes on from the new object's "End" child.
    ASSERT_EQ(cursor->transform()->position(), c->TargetPoint + glm::vec3(0, 0, 10));
  }
  EXPECT_EQ(c->CreatedObjCount, 200);
  const float eps = 1e-3f;
  EXPECT_GE(lo.x, -6 - eps);
  EXPECT_LE(hi.x, -3 + eps);
  EXPECT_GE(lo.y, 1 - eps);
  EXPECT_LE(hi.y, 2 + eps);
  EXPECT_GE(lo.z, -2 - eps);
  EXPECT_LE(hi.z, -1 + eps);
  // The offsets spread over the ranges rather than sitting on one value.
  EXPECT_GT(hi.x - lo.x, 2.5f);
  EXPECT_GT(hi.y - lo.y, 0.8f);
  EXPECT_GT(hi.z - lo.z, 0.8f);
}

// The cursor lies 100 ahead of the rider, the limit is `limit`: the chain modes wait
// while the cursor is farther than the limit; placement by the rider never waits.
TEST_F(CreatorReviewTest, OnlyTheChainModesWaitForTheRider) {
  struct Case {
    ReferencePoint mode;
    float limit;
    bool creates;
  };
  const std::vector<Case> cases{
      {ReferencePoint::lastObjectPostion, 99, false},
      {ReferencePoint::lastObjectPostion, 100, true},  // not farther than the limit
      {ReferencePoint::EndObjectPosition, 99, false},
      {ReferencePoint::EndObjectPosition, 100, true},
      {ReferencePoint::FromPlayer, 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.mode));
    SCOPED_TRACE(k.limit);
    auto* c = MakeCreator([&](ObjectCreatorOnScene& c) {
      c.currentSelection = k.mode;
      c.DistanceToStopCreating = k.limit;
      c.OffsetPosition_Z = 10;
    });
    cursor->transform()->SetPosition({0, 0, 100});
    c->CreateObject();
    EXPECT_EQ(c->CreatedObjCount, k.creates ? 1 : 0);
    EXPECT_EQ(c->DestroyList.empty(), !k.creates);
    lw::Destroy(cursor);
    world.Step();
  }
}

// The rider's travel is measured from the origin at first: a rider that starts far out
// gets one creation in the first physics step, then one each time it has gone more than
// DistanceToCreate from the last one.
TEST_F(CreatorReviewTest, TravelIsMeasuredFromTheOriginAndThenFromTheLastCreation) {
  player->transform()->SetPosition({0, 0, 500});
  auto* c = MakeCreator([](ObjectCreatorOnScene& c) {
    c.currentSelection = ReferencePoint::FromPlayer;
    c.DistanceToCreate = 50;
  });
  world.Step(2);
  EXPECT_EQ(c->CreatedObjCount, 1);
  EXPECT_EQ(c->lastPos, glm::vec3(0, 0, 500));

  struct Move {
    float z;
    int created;
  };
  for (const Move& m : std::vector<Move>{{520, 1}, {550, 1}, {551, 2}, {600, 2}, {602, 3}}) {
    player->transform()->SetPosition({0, 0, m.z});
    world.Step(2);
    EXPECT_EQ(c->CreatedObjCount, m.created) << "rider at " << m.z;
  }
  EXPECT_EQ(c->lastPos, glm::vec3(0, 0, 602));
}

// The joined list is the hard templates followed by the easy ones, then shuffled: with
// the random source seeded just before the switch, shuffling that list by hand gives the
// same order.
TEST_F(CreatorReviewTest, HardSwitchShufflesTheHardTemplatesFollowedByTheEasyOnes) {
  auto* c = MakeCreator([this](ObjectCreatorOnScene& c) {
    c.HardObjects = Templates("H", 4);
    c.SwitchObjectTime = 1;
  });
  world.StepSeconds(0.5);
  std::vector<lw::Prefab> expected = c->HardObjects;
  expected.insert(expected.end(), c->EasyObjects.begin(), c->EasyObjects.end());
  lw::Random::InitState(77);
  world.StepSeconds(0.6);
  ASSERT_TRUE(world.log().Contains("Switched to Hard objects"));
  lw::Random::InitState(77);
  ObjectCreatorOnScene::randomizeList(expected);
  EXPECT_EQ(Names(c->AllObjects), Names(expected));
  EXPECT_TRUE(c->EasyObjects.empty());
}

TEST_F(CreatorReviewTest, StopCreatingCancelsAScheduledCreation) {
  auto* c =
      MakeCreator([](ObjectCreatorOnScene& c) { c.currentSelection = ReferencePoint::FromPlayer; });
  c->Invoke("CreateObject", 0.5f, [c] { c->CreateObject(); });
  c->StopCreating();
  EXPECT_FALSE(c->IsInvoking("CreateObject"));
  world.StepSeconds(1);
  EXPECT_EQ(c->CreatedObjCount, 0);
  EXPECT_FALSE(c->stopCreating);
  EXPECT_TRUE(world.log().Contains("Stopped creating for Creator"));
  // Creation itself still works afterwards.
  c->CreateObject();
  EXPECT_EQ(c->CreatedObjCount, 1);
}

// The ring index steps on by one from whatever it holds and wraps to 0 at the ring's
// size, also from a value past the end; the segment at the new index is laid in front of
// the passed one and the others stay where they are.
class RingIndexTest : public roadtest::RoadWorld {};

TEST_F(RingIndexTest, StepsOnAndWrapsFromAnyStoredIndex) {
  RoadTuning t;
  t.segmentLength = 100;
  t.segmentCount = 3;
  t.startZ = -10;
  t.triggerOffset = 30;
  struct Case {
    int stored;
    int next;
  };
  for (const Case& k : std::vector<Case>{{-1, 0}, {0, 1}, {1, 2}, {2, 0}, {7, 0}}) {
    SCOPED_TRACE(k.stored);
    RoadRing ring = BuildRoadRing(t);
    ring.manager->roadIndex = k.stored;
    MakeRider({0, 0, 0});
    std::vector<float> startZ;
    for (lw::GameObject* s : ring.segments) startZ.push_back(s->transform()->position().z);
    Ride(1, 40);  // through the first segment's trigger only
    EXPECT_EQ(ring.manager->roadIndex, k.next);
    const lw::GameObject* laid = ring.triggers[0]->roadGOs[static_cast<std::size_t>(k.next)].get();
    for (std::size_t s = 0; s < ring.segments.size(); ++s) {
      const float z = ring.segments[s]->transform()->position().z;
      EXPECT_FLOAT_EQ(z, ring.segments[s] == laid ? startZ[0] + t.segmentLength : startZ[s])
          << "segment " << s;
    }
    // Clear the scene for the next case.
    lw::Destroy(ring.manager->gameObject());
    for (lw::GameObject* s : ring.segments) lw::Destroy(s);
    lw::Destroy(rider);
    world.Step();
  }
}

}  // namespace
