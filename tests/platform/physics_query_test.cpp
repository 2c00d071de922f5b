// Ray casts (nearest hit, layer masks, the Ignore Raycast layer, triggers, hit records),
// layer names and the layer collision matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

class PhysicsQueryTest : public ::testing::Test {
 protected:
  PhysicsQueryTest() { engine.AddSystem(&world); }

  lw::BoxCollider* Box(const std::string& name, const glm::vec3& pos, int layer = 0,
                       bool trigger = false) {
    auto* go = lw::NewGameObject(name);
    go->transform()->SetPosition(pos);
    go->layer = layer;
    auto* box = go->AddComponent<lw::BoxCollider>();
    box->isTrigger = trigger;
    return box;
  }
  lw::RaycastHit Cast(int mask = lw::Physics::DefaultRaycastLayers,
                      lw::QueryTriggerInteraction q = lw::QueryTriggerInteraction::UseGlobal,
                      float maxDistance = lw::Physics::kInfinity) {
    lw::RaycastHit hit;
    hits = lw::Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, maxDistance, mask, q);
    return hit;
  }
  std::string Name(const lw::RaycastHit& hit) const {
    return hit.gameObject ? hit.gameObject->name : std::string("(none)");
  }

  lw::Engine engine;
  lw::PhysicsWorld world;
  bool hits = false;
};

TEST_F(PhysicsQueryTest, RayHitsTheNearestColliderAndDescribesIt) {
  Box("far", {0, 0, 15});
  auto* near = Box("near", {0, 0, 5});
  Box("middle", {0, 0, 10});
  const lw::RaycastHit hit = Cast();  // no step needed: new colliders are found at once
  ASSERT_TRUE(hits);
  EXPECT_EQ(hit.collider.get(), near);
  EXPECT_EQ(Name(hit), "near");
  EXPECT_EQ(hit.transform.get(), near->transform());
  EXPECT_EQ(hit.rigidbody.get(), nullptr);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  EXPECT_FALSE(lw::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));  // too short
  EXPECT_FALSE(lw::Physics::Raycast({0, 0, 0}, {0, 0, -1}));       // nothing behind
  EXPECT_FALSE(lw::Physics::Raycast({0, 0, 0}, {0, 0, 0}));        // no direction
}

TEST_F(PhysicsQueryTest, MasksSkipLayersAndTriggersUnlessAsked) {
  ASSERT_TRUE(lw::LayerMask::SetLayerName(8, "Traffic"));
  Box("pickup", {0, 0, 3}, lw::LayerMask::NameToLayer("Ignore Raycast"), true);
  Box("hidden", {0, 0, 5}, lw::LayerMask::kIgnoreRaycastLayer);
  Box("zone", {0, 0, 7}, 0, true);
  Box("car", {0, 0, 9}, 8);
  Box("wall", {0, 0, 11});

  EXPECT_EQ(Name(Cast()), "car");
  EXPECT_EQ(Name(Cast(lw::Physics::DefaultRaycastLayers & ~lw::LayerMask::GetMask({"Traffic"}))),
            "wall");
  EXPECT_EQ(Name(Cast(lw::LayerMask::GetMask({"Traffic"}))), "car");
  EXPECT_EQ(Name(Cast(lw::Physics::AllLayers)), "hidden");
  EXPECT_EQ(Name(Cast(lw::Physics::AllLayers, lw::QueryTriggerInteraction::Collide)), "pickup");
  EXPECT_EQ(Name(Cast(lw::Physics::DefaultRaycastLayers, lw::QueryTriggerInteraction::Collide)),
            "zone");
  lw::Physics::SetQueriesHitTriggers(true);
  EXPECT_EQ(Name(Cast()), "zone");
  EXPECT_EQ(Name(Cast(lw::Physics::DefaultRaycastLayers, lw::QueryTriggerInteraction::Ignore)),
            "car");
  lw::Physics::SetQueriesHitTriggers(false);

  const auto all =
      lw::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, lw::Physics::kInfinity, lw::Physics::AllLayers);
  ASSERT_EQ(all.size(), 3u);  // hidden, car, wall; nearest first
  EXPECT_EQ(Name(all[0]), "hidden");
  EXPECT_EQ(Name(all[1]), "car");
  EXPECT_EQ(Name(all[2]), "wall");
  EXPECT_LT(all[0].distance, all[1].distance);
}

TEST_F(PhysicsQueryTest, HitOnABodyNamesTheBodyAndFollowsItAfterSteps) {
  auto* car = lw::NewGameObject("car");
  car->transform()->SetPosition({0, 0, 20});
  auto* rb = car->AddComponent<lw::Rigidbody>();
  rb->useGravity = false;
  auto* door = lw::NewGameObject("door", car->transform());
  door->transform()->SetLocalPosition({0, 0, -2});
  auto* box = door->AddComponent<lw::BoxCollider>();
  engine.Frame(0.02);
  lw::RaycastHit hit = Cast();
  ASSERT_TRUE(hits);
  EXPECT_EQ(hit.collider.get(), box);
  EXPECT_EQ(hit.rigidbody.get(), rb);
  EXPECT_EQ(hit.transform.get(), car->transform());
  EXPECT_EQ(Name(hit), "door");
  EXPECT_NEAR(hit.distance, 17.5f, 1e-3f);

  rb->SetVelocity({0, 0, -50});
  for (int i = 0; i < 5; ++i) engine.Frame(0.02);
  hit = Cast();
  EXPECT_NEAR(hit.distance, 12.5f, 1e-3f);

  // A kept hit reads empty once its collider is gone.
  lw::Destroy(car);
  engine.Frame(0.02);
  EXPECT_EQ(hit.collider.get(), nullptr);
  EXPECT_EQ(hit.gameObject.get(), nullptr);
  EXPECT_FALSE(lw::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

struct LongBoxCase {
  const char* name;
  glm::vec3 size;
  glm::vec3 center;
  float roll;        // degrees about z
  bool onBody;       // a child collider of a (kinematic) body rather than a static one
  glm::vec3 origin;  // of the first ray; the others follow along z, one unit apart
  glm::vec3 dir;
  int rays;
};

// The road is laid in boxes 1200 long; every ray onto them lands on the surface, wherever
// along the box, as it does on a small one (wheels ride on these hits).
TEST_F(PhysicsQueryTest, RaysLandExactlyOnBoxesOfAnyLength) {
  const LongBoxCase cases[] = {
      {"down onto a slab", {20, 1, 1200}, {0, -0.5f, 600}, 0, false, {-3, 50, 1}, {0, -1, 0}, 1198},
      {"across onto a wall",
       {0.8f, 1.2f, 1200},
       {10, 0.6f, 600},
       0,
       false,
       {0, 0.6f, 1},
       {1, 0, 0},
       1198},
      {"across onto a wall on a body",
       {0.8f, 1.2f, 1200},
       {10, 0.6f, 600},
       0,
       true,
       {0, 0.6f, 1},
       {1, 0, 0},
       1198},
      {"down onto a tilted slab",
       {20, 1, 1200},
       {0, -0.5f, 600},
       5,
       false,
       {-3, 50, 1},
       {0, -1, 0},
       1198},
      {"down onto a slab far down the road",
       {20, 1, 1200},
       {0, -0.5f, 300000},
       0,
       false,
       {-3, 50, 299401},
       {0, -1, 0},
       1198},
  };
  for (const LongBoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    lw::GameObject* holder = lw::NewGameObject("holder");
    lw::GameObject* go = holder;
    if (c.onBody) {
      auto* rb = holder->AddComponent<lw::Rigidbody>();
      rb->isKinematic = true;
      go = lw::NewGameObject("part", holder->transform());
    }
    go->transform()->SetPosition(c.center);
    go->transform()->SetEulerAngles({0, 0, c.roll});
    auto* box = go->AddComponent<lw::BoxCollider>();
    box->size = c.size;
    engine.Frame(0.02);
    // The surface the rays meet: the face whose outward normal opposes them.
    const glm::quat turn = go->transform()->rotation();
    const glm::vec3 normal = turn * (-c.dir);
    const float reach = glm::dot(glm::abs(-c.dir), c.size * 0.5f);
    const glm::vec3 onFace = c.center + normal * reach;
    int missed = 0, tilted = 0;
    float worst = 0;
    for (int i = 0; i < c.rays; ++i) {
      const glm::vec3 from = c.origin + glm::vec3(0, 0, static_cast<float>(i));
      lw::RaycastHit hit;
      if (!lw::Physics::Raycast(from, c.dir, hit, 100) || hit.collider.get() != box) {
        ++missed;
        continue;
      }
      // Where the ray meets the face's plane.
      const float expected = glm::dot(onFace - from, normal) / glm::dot(c.dir, normal);
      worst = std::max(worst, std::abs(hit.distance - expected));
      tilted += glm::dot(hit.normal, normal) < 1 - 1e-4f ? 1 : 0;
    }
    EXPECT_EQ(missed, 0) << "of " << c.rays;
    EXPECT_LT(worst, 1e-3f);
    EXPECT_EQ(tilted, 0) << "normals off the face's";
    lw::Destroy(holder);
    engine.Frame(0.02);
  }
}

// Boxes laid end to end: a ray right along their seam still finds the road.
TEST_F(PhysicsQueryTest, RayAlongTheSeamOfTwoBoxesHitsOne) {
  for (float z : {25.0f, 75.0f}) {
    auto* tile = Box("tile", {0, -0.5f, z});
    tile->size = {20, 1, 50};
  }
  lw::RaycastHit hit;
  ASSERT_TRUE(lw::Physics::Raycast({-3, 50, 50}, {0, -1, 0}, hit, 100));
  EXPECT_NEAR(hit.distance, 50, 1e-4f);
}

// A road segment as the ride lays it (asphalt and two edges, 1200 long), its solids either
// cut into 50-long tiles or whole. Every ray the ride casts onto it (wheels looking down,
// sensors along the road, rays across onto the edges, rays slanting down the road) must
// land the same on both, seams and far-down-the-road segments included.
struct RayFamily {
  const char* name;
  glm::vec3 from;  // of the first ray; the others follow `spacing` further along z
  glm::vec3 dir;
  float length;
  float spacing;
  int count;
  bool hits;  // every ray of the family lands on the road (else none does)
};

class RoadSegmentRays : public PhysicsQueryTest {
 protected:
  // Hit or not, distance and normal of every ray of every family, the segment starting at
  // `startZ` with its solids in tiles `tile` long.
  std::vector<glm::vec4> Cast(float startZ, float tile, const std::vector<RayFamily>& families) {
    auto* root = lw::NewGameObject("segment");
    root->transform()->SetPosition({0, 0, startZ});
    auto run = [tile](lw::GameObject* on, glm::vec2 across, glm::vec2 at) {
      const int tiles = static_cast<int>(std::ceil(kLength / tile));
      const float each = kLength / static_cast<float>(tiles);
      for (int i = 0; i < tiles; ++i) {
        auto* box = on->AddComponent<lw::BoxCollider>();
        box->size = {across.x, across.y, each};
        box->center = {at.x, at.y, (static_cast<float>(i) + 0.5f) * each};
      }
    };
    run(root, {2 * (kHalf + kEdge), 1}, {0, -0.5f});
    for (int side : {-1, 1}) {
      auto* edge = lw::NewGameObject("edge", root->transform());
      edge->transform()->SetLocalPosition({side * (kHalf + kEdge / 2), 0, 0});
      run(edge, {kEdge, kEdgeHeight}, {0, kEdgeHeight / 2});
    }
    engine.Frame(0.02);
    std::vector<glm::vec4> out;
    for (const RayFamily& f : families) {
      for (int i = 0; i < f.count; ++i) {
        const glm::vec3 from = f.from + glm::vec3(0, 0, startZ + f.spacing * static_cast<float>(i));
        lw::RaycastHit hit;
        if (lw::Physics::Raycast(from, f.dir, hit, f.length)) {
          out.emplace_back(hit.normal, hit.distance);
        } else {
          out.emplace_back(0, 0, 0, -1);
        }
      }
    }
    lw::Destroy(root);
    engine.Frame(0.02);
    return out;
  }

  static constexpr float kLength = 1200, kHalf = 9.5f, kEdge = 0.8f, kEdgeHeight = 1.2f;
};

TEST_F(RoadSegmentRays, WholeSegmentSolidsAnswerRaysAsTilesDo) {
  const glm::vec3 slant = glm::normalize(glm::vec3(0, -0.05f, 1));
  const glm::vec3 edgeward = glm::normalize(glm::vec3(1, -0.02f, 0.6f));
  const std::vector<RayFamily> families = {
      // Wheels: short rays down, across every lane, over the seams too.
      {"wheel, left lane", {-6, 0.6f, 0.05f}, {0, -1, 0}, 1.5f, 0.37f, 3240, true},
      {"wheel, right shoulder", {8.7f, 0.6f, 0}, {0, -1, 0}, 1.5f, 0.5f, 2400, true},
      {"wheel from high up", {2, 40, 0.2f}, {0, -1, 0}, 60, 1.1f, 1090, true},
      // Sensors: along the road above the asphalt, and over an edge: nothing there.
      {"sensor ahead", {-2, 0.75f, 0}, {0, 0, 1}, 30, 7, 165, false},
      {"sensor behind", {6, 0.75f, 30}, {0, 0, -1}, 30, 7, 165, false},
      {"over the right edge", {0, 1.25f, 0}, {1, 0, 0}, 20, 3, 399, false},
      // Across onto the edges, low and in the middle.
      {"to the right edge, low", {0, 0.1f, 0.02f}, {1, 0, 0}, 20, 0.5f, 2398, true},
      {"to the left edge", {3, 0.6f, 0.3f}, {-1, 0, 0}, 20, 0.5f, 2398, true},
      // Slanting down the road, crossing seams as they go.
      {"slanting down the road", {-2, 2, 0}, slant, 60, 9.7f, 118, true},
      {"slanting into an edge", {0, 0.9f, 0}, edgeward, 40, 11, 105, true},
  };
  for (float startZ : {-10.0f, 57590.0f, 240000.0f}) {
    SCOPED_TRACE("segment at z " + std::to_string(startZ));
    const std::vector<glm::vec4> tiled = Cast(startZ, 50, families);
    const std::vector<glm::vec4> whole = Cast(startZ, kLength, families);
    ASSERT_EQ(tiled.size(), whole.size());
    std::size_t at = 0;
    for (const RayFamily& f : families) {
      int differ = 0, hits = 0;
      for (int i = 0; i < f.count; ++i, ++at) {
        const glm::vec4& a = tiled[at];
        const glm::vec4& b = whole[at];
        hits += a.w >= 0 ? 1 : 0;
        const bool same = (a.w < 0) == (b.w < 0) &&
                          (a.w < 0 || (std::abs(a.w - b.w) < 1e-3f &&
                                       glm::dot(glm::vec3(a), glm::vec3(b)) > 1 - 1e-4f));
        differ += same ? 0 : 1;
      }
      EXPECT_EQ(differ, 0) << f.name << ": of " << f.count << " rays (" << hits << " hit tiles)";
      EXPECT_EQ(hits, f.hits ? f.count : 0) << f.name;
    }
  }
}

TEST_F(PhysicsQueryTest, LayerNamesAndMasks) {
  EXPECT_EQ(lw::LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(lw::LayerMask::NameToLayer("TransparentFX"), 1);
  EXPECT_EQ(lw::LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(lw::LayerMask::NameToLayer("IgnoreRaycast"), 2);
  EXPECT_EQ(lw::LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(lw::LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(lw::LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(lw::LayerMask::GetMask({"Default", "Water", "Nope"}), 1 | (1 << 4));
  EXPECT_FALSE(lw::LayerMask::SetLayerName(2, "Mine"));  // built in
  EXPECT_FALSE(lw::LayerMask::SetLayerName(32, "Mine"));
  EXPECT_TRUE(lw::LayerMask::SetLayerName(9, "Road"));
  EXPECT_EQ(lw::LayerMask::LayerToName(9), "Road");
  EXPECT_EQ(lw::Physics::DefaultRaycastLayers & (1 << 2), 0);
}

TEST_F(PhysicsQueryTest, IgnoredLayerPairsPassThroughEachOther) {
  auto* ground = Box("ground", {0, -0.5f, 0}, 9);
  ground->size = {20, 1, 20};
  auto make = [](const char* name, float x, int layer) {
    auto* go = lw::NewGameObject(name);
    go->transform()->SetPosition({x, 1, 0});
    go->layer = layer;
    go->AddComponent<lw::BoxCollider>();
    return go->AddComponent<lw::Rigidbody>();
  };
  auto* ghost = make("ghost", 0, 8);
  auto* solid = make("solid", 3, 0);
  lw::Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(lw::Physics::GetIgnoreLayerCollision(9, 8));
  for (int i = 0; i < 60; ++i) engine.Frame(0.02);
  EXPECT_LT(ghost->position().y, -2);
  EXPECT_NEAR(solid->position().y, 0.5f, 0.05f);
  // Allowed again: a body that falls onto the ground afterwards stops on it.
  lw::Physics::IgnoreLayerCollision(8, 9, false);
  ghost->SetPosition({0, 2, 0});
  ghost->SetVelocity({0, 0, 0});
  for (int i = 0; i < 60; ++i) engine.Frame(0.02);
  EXPECT_NEAR(ghost->position().y, 0.5f, 0.05f);
}

}  // namespace
