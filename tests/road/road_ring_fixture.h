// A small road world for the road tests: the test kit's world with a physics world, a
// rider (a kinematic body tagged "Player" moved along the road by its transform, with a
// pickup trigger that collects coins and magnets the way the bike does) and helpers to
// ride and to look for road under a point.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "scenes/road_prefabs.h"
#include "testkit/test_world.h"

namespace roadtest {

// Collects what the bike collects: coins (counted) and magnet pickups (counted).
class TestPickup : public lw::Behaviour {
 public:
  int coins = 0;
  int magnets = 0;

 protected:
  void OnTriggerEnter(lw::Collider* other) override {
    if (other->CompareTag("coin")) {
      other->gameObject()->SetActive(false);
      ++coins;
    } else if (other->CompareTag("Magnet")) {
      other->gameObject()->SetActive(false);
      ++magnets;
    }
  }
};

class RoadWorld : public ::testing::Test {
 protected:
  // The rider: a solid box on the root and a pickup trigger on a child, or (as on the
  // bike prefabs) both on the root, so that both are tagged "Player".
  lw::GameObject* MakeRider(const glm::vec3& at, bool pickupOnRoot = false) {
    lw::Engine& e = world.engine();
    e.BeginBuild();
    rider = e.CreateGameObject("Rider");
    rider->tag = "Player";
    rider->transform()->SetPosition(at);
    auto* body = rider->AddComponent<lw::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* box = rider->AddComponent<lw::BoxCollider>();
    box->size = {0.8f, 1.4f, 2.0f};
    box->center = {0, 0.7f, 0};
    lw::GameObject* pickup =
        pickupOnRoot ? rider : e.CreateGameObject("Pickup", rider->transform());
    auto* trigger = pickup->AddComponent<lw::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {1.2f, 2.0f, 2.4f};
    trigger->center = {0, 1, 0};
    collector = pickup->AddComponent<TestPickup>();
    e.EndBuild();
    return rider;
  }

  // Rides `seconds` at `speed` along +z, at x, one frame at a time; `each` runs after
  // every frame.
  template <class F>
  void Ride(double seconds, float speed, F&& each) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      rider->transform()->Translate({0, 0, speed / 60.0f}, lw::Space::World);
      world.Step();
      each();
    }
  }
  void Ride(double seconds, float speed) {
    Ride(seconds, speed, [] {});
  }

  // Whether asphalt lies under (x, z): a downward ray from above hits a segment's root.
  // (Look beside the rider, or the ray finds the rider.)
  static bool RoadAt(float x, float z) {
    lw::Physics::SyncTransforms();
    lw::RaycastHit hit;
    if (!lw::Physics::Raycast({x, 50, z}, {0, -1, 0}, hit, 100)) return false;
    return hit.gameObject && hit.gameObject->name.rfind("RoadSegment_", 0) == 0;
  }

  lw::PhysicsWorld physics;  // made first, so it outlives the engine's colliders
  lw::testkit::TestWorld world;
  lw::GameObject* rider = nullptr;
  TestPickup* collector = nullptr;

 public:
  RoadWorld() { world.engine().AddSystem(&physics); }
  ~RoadWorld() override = default;
};

}  // namespace roadtest
