// Ray casts (nearest hit, layer masks, the Ignore Raycast layer, triggers, hit records),
// layer names and the layer collision matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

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
