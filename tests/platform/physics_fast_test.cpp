// Fast bodies: at 300 units/s (6 units per fixed step) a continuous body must stop at a
// vehicle-sized box or a thin road-edge wall, whatever its centre of mass, and must still
// slide freely along the ground it rests on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

constexpr float kSpeed = 300;

class Hits : public lw::Behaviour {
 public:
  int enters = 0;

 protected:
  void OnCollisionEnter(const lw::Collision&) override { ++enters; }
};

enum class Target { VehicleBox, MovingVehicle, OncomingVehicle, ThinWall };

struct FastCase {
  const char* name;
  Target target;
  bool sideways;  // moving along x, broadside, instead of head-on along z
  glm::vec3 centerOfMass;
  bool compound;  // the body is two child colliders
  lw::CollisionDetectionMode mode;
};

class PhysicsFastTest : public lw::physicstest::PhysicsFixture {};

TEST_F(PhysicsFastTest, FastBodiesDoNotPassThroughVehiclesOrWalls) {
  using M = lw::CollisionDetectionMode;
  const glm::vec3 none(0.0f), offset(0, -0.4f, 0.9f);
  const FastCase cases[] = {
      {"head-on into a vehicle box", Target::VehicleBox, false, none, false, M::Continuous},
      {"head-on into a vehicle box, offset centre of mass", Target::VehicleBox, false, offset,
       false, M::Continuous},
      {"into the side of a vehicle box", Target::VehicleBox, true, none, false,
       M::ContinuousDynamic},
      {"head-on into a driving vehicle", Target::MovingVehicle, false, none, false,
       M::ContinuousDynamic},
      {"head-on into a driving vehicle, offset centre of mass", Target::MovingVehicle, false,
       offset, false, M::ContinuousSpeculative},
      // Closing at 420: more than the two lengths together in one step.
      {"head-on into an oncoming vehicle", Target::OncomingVehicle, false, none, false,
       M::ContinuousDynamic},
      {"head-on into an oncoming vehicle, offset centre of mass", Target::OncomingVehicle, false,
       offset, false, M::Continuous},
      {"head-on into a thin wall", Target::ThinWall, false, none, false, M::Continuous},
      {"sideways into a thin wall", Target::ThinWall, true, none, false, M::ContinuousSpeculative},
      {"sideways into a thin wall, offset centre of mass", Target::ThinWall, true, offset, false,
       M::Continuous},
      {"compound body head-on into a thin wall", Target::ThinWall, false, offset, true,
       M::Continuous},
      {"compound body into the side of a vehicle box", Target::VehicleBox, true, none, true,
       M::ContinuousDynamic},
  };
  world.SetGravity({0, 0, 0});
  float lane = 0;
  for (const FastCase& c : cases) {
    SCOPED_TRACE(c.name);
    lane += 50;
    const glm::vec3 axis = c.sideways ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 base(lane, 0, 0);
    // The target, 40 units ahead: its near face at 40 - depth / 2 along the axis.
    auto* target = lw::NewGameObject("target");
    target->transform()->SetPosition(base + axis * 40.0f);
    auto* targetBox = target->AddComponent<lw::BoxCollider>();
    float depth = 0;
    if (c.target == Target::ThinWall) {
      targetBox->size = c.sideways ? glm::vec3(0.5f, 3, 20) : glm::vec3(20, 3, 0.5f);
      depth = 0.5f;
    } else {
      targetBox->size = c.sideways ? glm::vec3(4.5f, 1.5f, 2) : glm::vec3(2, 1.5f, 4.5f);
      depth = 4.5f;
    }
    if (c.target == Target::MovingVehicle || c.target == Target::OncomingVehicle) {
      auto* car = target->AddComponent<lw::Rigidbody>();
      car->mass = 1500;
      car->useGravity = false;
      // Driving away, as traffic does, or toward the bike on the other side of the road.
      car->SetVelocity(axis * (c.target == Target::MovingVehicle ? 20.0f : -120.0f));
    }
    // The bike: 0.5 wide, 1 high, 2 long, facing +z (so sideways means broadside).
    auto* bike = lw::NewGameObject("bike");
    bike->transform()->SetPosition(base);
    const float halfAlong = c.sideways ? 0.25f : 1.0f;
    if (c.compound) {
      for (float z : {-0.5f, 0.5f}) {
        auto* part = lw::NewGameObject("part", bike->transform());
        part->transform()->SetLocalPosition({0, 0, z});
        part->AddComponent<lw::BoxCollider>()->size = {0.5f, 1, 1};
      }
    } else {
      bike->AddComponent<lw::BoxCollider>()->size = {0.5f, 1, 2};
    }
    auto* rb = bike->AddComponent<lw::Rigidbody>();
    rb->mass = 200;
    rb->collisionDetectionMode = c.mode;
    rb->constraints = lw::RigidbodyConstraints::FreezeRotation;
    auto* hits = bike->AddComponent<Hits>();
    engine.Frame(0.02);  // built in place
    rb->SetCenterOfMass(c.centerOfMass);
    rb->SetVelocity(axis * kSpeed);
    float worst = -1e9f;  // deepest reach of the bike's front past the target's near face
    for (int i = 0; i < 30; ++i) {
      engine.Frame(0.02);
      const float front = glm::dot(rb->position() - base, axis) + halfAlong;
      const float nearFace = glm::dot(target->transform()->position() - base, axis) - depth / 2;
      worst = std::max(worst, front - nearFace);
    }
    EXPECT_LT(worst, 0.1f);
    EXPECT_GE(hits->enters, 1);
    lw::Destroy(target);
    lw::Destroy(bike);
    engine.Frame(0.02);
  }
}

struct SlideCase {
  const char* name;
  lw::Collider::Shape shape;
  lw::CollisionDetectionMode mode;
  float speed;
};

// The road is laid in 100-unit segments: a round body crossing their seams must not be
// thrown up by the next segment's edge, and the sweep must not catch on the road.
TEST_F(PhysicsFastTest, FastBodySlidesAlongASegmentedRoad) {
  using M = lw::CollisionDetectionMode;
  using S = lw::Collider::Shape;
  const SlideCase cases[] = {
      {"box, continuous, 300", S::Box, M::Continuous, 300},
      {"box, discrete, 300", S::Box, M::Discrete, 300},
      {"capsule, continuous, 300", S::Capsule, M::Continuous, 300},
      {"capsule, discrete, 100", S::Capsule, M::Discrete, 100},
      {"sphere, continuous, 100", S::Sphere, M::ContinuousSpeculative, 100},
  };
  for (int s = 0; s < 8; ++s) {
    auto* road = lw::NewGameObject("road");
    road->transform()->SetPosition({0, -0.5f, 100.0f * s});
    road->AddComponent<lw::BoxCollider>()->size = {100, 1, 100};
  }
  float lane = -40;
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(c.name);
    lane += 10;
    auto* bike = lw::NewGameObject("bike");
    bike->transform()->SetPosition({lane, 0.5f, 0});
    if (c.shape == S::Box) bike->AddComponent<lw::BoxCollider>()->size = {0.5f, 1, 2};
    if (c.shape == S::Capsule) bike->AddComponent<lw::CapsuleCollider>()->direction = 2;
    if (c.shape == S::Sphere) bike->AddComponent<lw::SphereCollider>();
    auto* rb = bike->AddComponent<lw::Rigidbody>();
    rb->mass = 200;
    rb->collisionDetectionMode = c.mode;
    rb->constraints = lw::RigidbodyConstraints::FreezeRotation;
    for (int i = 0; i < 20; ++i) engine.Frame(0.02);
    float highest = 0, slowest = c.speed;
    const int frames = static_cast<int>(600 / c.speed / 0.02f);  // 600 units: several seams
    for (int i = 0; i < frames; ++i) {
      rb->SetVelocity({0, rb->velocity().y, c.speed});  // held, as a throttle would
      engine.Frame(0.02);
      highest = std::max(highest, rb->position().y);
      slowest = std::min(slowest, rb->velocity().z);
    }
    EXPECT_LT(highest, 0.52f);
    EXPECT_GT(slowest, c.speed - 1);  // ground friction takes about 0.6 * g * dt per step
    EXPECT_NEAR(rb->position().z, frames * 0.02f * c.speed, 1.0f);
    lw::Destroy(bike);
    engine.Frame(0.02);
  }
}

class Collector : public lw::Behaviour {
 public:
  int coins = 0;

 protected:
  void OnTriggerEnter(lw::Collider* other) override {
    if (other->gameObject()->name != "coin" || !other->gameObject()->activeInHierarchy()) return;
    ++coins;
    other->gameObject()->SetActive(false);
  }
};

struct CoinCase {
  const char* name;
  float speed;
  bool pickupTrigger;  // collected by a trigger on the body, else by its solid box
};

// A coin is smaller than the distance a fast bike covers in one step: none may be skipped.
TEST_F(PhysicsFastTest, FastBodyPicksUpEveryCoinOnItsWay) {
  const CoinCase cases[] = {{"solid at 360", 360, false},
                            {"pickup trigger at 360", 360, true},
                            {"pickup trigger at 120", 120, true}};
  world.SetGravity({0, 0, 0});
  float lane = 0;
  for (const CoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    lane += 10;
    std::vector<lw::GameObject*> coins;
    for (int i = 0; i < 20; ++i) {
      auto* coin = lw::NewGameObject("coin");
      coin->transform()->SetPosition({lane, 0.5f, 20.0f + 6.3f * i});
      auto* sphere = coin->AddComponent<lw::SphereCollider>();
      sphere->radius = 0.3f;
      sphere->isTrigger = true;
      coins.push_back(coin);
    }
    auto* bike = lw::NewGameObject("bike");
    bike->transform()->SetPosition({lane, 0.5f, 0});
    bike->AddComponent<lw::BoxCollider>()->size = {0.5f, 1, 1};
    if (c.pickupTrigger) {
      auto* pickup = bike->AddComponent<lw::BoxCollider>();
      pickup->size = {1, 1.2f, 1};
      pickup->isTrigger = true;
      bike->GetComponent<lw::BoxCollider>()->center = {0, 2, 0};  // the solid rides high
    }
    auto* rb = bike->AddComponent<lw::Rigidbody>();
    rb->collisionDetectionMode = lw::CollisionDetectionMode::Continuous;
    auto* collector = bike->AddComponent<Collector>();
    rb->SetVelocity({0, 0, c.speed});
    const int frames = static_cast<int>(160 / c.speed / 0.02f) + 1;  // past the last coin
    for (int i = 0; i < frames; ++i) engine.Frame(0.02);
    EXPECT_EQ(collector->coins, 20);
    for (lw::GameObject* coin : coins) lw::Destroy(coin);
    lw::Destroy(bike);
    engine.Frame(0.02);
  }
}

}  // namespace
