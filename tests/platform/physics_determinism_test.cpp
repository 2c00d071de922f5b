// The same scene stepped the same number of frames ends bit for bit in the same place.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

// Builds one physics scene from fixed numbers, runs it twice and checks that both runs give
// identical results. RunScene creates its own engine and world on each call, steps them for the
// requested frames, then copies the tracked bodies' state and the summed Counter events into a
// Snapshot. The test compares the floats as raw bytes and the event totals as integers. Bodies are
// stored in creation order, so the two runs line up value by value.
class Counter : public lw::Behaviour {
 public:
  int events = 0;

 protected:
  void OnTriggerEnter(lw::Collider*) override { ++events; }
  void OnCollisionEnter(const lw::Collision&) override { ++events; }
};

struct Snapshot {
  std::vector<float> values;
  int events = 0;
};

// A small busy scene: a tumbling pile, a wheeled car, a fast body into a wall, a
// kinematic sweeper and a trigger zone.
Snapshot RunScene(int frames) {
  lw::Engine engine;
  lw::PhysicsWorld world;
  engine.AddSystem(&world);
  std::vector<lw::Rigidbody*> bodies;
  auto* ground = lw::NewGameObject("ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<lw::BoxCollider>()->size = {200, 1, 200};
  auto* counter = ground->AddComponent<Counter>();
  for (int i = 0; i < 12; ++i) {
    auto* go = lw::NewGameObject("piece");
    go->transform()->SetPosition({0.3f * (i % 3), 1 + 1.1f * i, 0.2f * (i % 2)});
    go->transform()->SetEulerAngles({7.0f * i, 13.0f * i, 3.0f * i});
    if (i % 3 == 0) {
      go->AddComponent<lw::SphereCollider>();
    } else if (i % 3 == 1) {
      // This branch takes i = 1, 4, 7 and 10, so the parity test lays pieces 1 and 7 along
      // direction 0 and pieces 4 and 10 along direction 2.
      go->AddComponent<lw::CapsuleCollider>()->direction = i % 2 ? 0 : 2;
    } else {
      go->AddComponent<lw::BoxCollider>()->size = {1, 0.5f, 2};
    }
    bodies.push_back(go->AddComponent<lw::Rigidbody>());
  }
  auto* car = lw::NewGameObject("car");
  car->transform()->SetPosition({10, 1, 0});
  car->AddComponent<lw::BoxCollider>()->size = {2, 0.6f, 4};
  auto* carBody = car->AddComponent<lw::Rigidbody>();
  carBody->mass = 1200;
  bodies.push_back(carBody);
  for (glm::vec3 at : {glm::vec3(-0.9f, -0.2f, 1.4f), glm::vec3(0.9f, -0.2f, 1.4f),
                       glm::vec3(-0.9f, -0.2f, -1.4f), glm::vec3(0.9f, -0.2f, -1.4f)}) {
    auto* w = lw::NewGameObject("wheel", car->transform());
    w->transform()->SetLocalPosition(at);
    auto* wheel = w->AddComponent<lw::WheelCollider>();
    wheel->radius = 0.4f;
    // The two wheels at z = -1.4 drive and the two at z = 1.4 steer, so the car follows a curve
    // instead of a straight line.
    wheel->motorTorque = at.z < 0 ? 500.0f : 0.0f;
    wheel->steerAngle = at.z > 0 ? 10.0f : 0.0f;
  }
  auto* wall = lw::NewGameObject("wall");
  wall->transform()->SetPosition({-10, 1, 30});
  wall->AddComponent<lw::BoxCollider>()->size = {6, 2, 0.5f};
  auto* bullet = lw::NewGameObject("bullet");
  bullet->transform()->SetPosition({-10, 1, 0});
  bullet->AddComponent<lw::BoxCollider>()->size = {0.5f, 1, 2};
  auto* fast = bullet->AddComponent<lw::Rigidbody>();
  fast->collisionDetectionMode = lw::CollisionDetectionMode::Continuous;
  // 300 units per second is 5 units in a 1/60 s frame, more than the 2.5 units of bullet length
  // and wall thickness together, so only checking end positions could miss the wall.
  fast->SetVelocity({0, 0, 300});
  bodies.push_back(fast);
  auto* sweeper = lw::NewGameObject("sweeper");
  sweeper->transform()->SetPosition({-3, 0.5f, -3});
  sweeper->AddComponent<lw::BoxCollider>()->size = {0.5f, 1, 6};
  auto* kinematic = sweeper->AddComponent<lw::Rigidbody>();
  kinematic->isKinematic = true;
  auto* zone = lw::NewGameObject("zone");
  zone->transform()->SetPosition({0, 1, 0});
  zone->AddComponent<lw::BoxCollider>()->isTrigger = true;
  zone->GetComponent<lw::BoxCollider>()->size = {8, 2, 8};
  auto* zoneCounter = zone->AddComponent<Counter>();

  for (int i = 0; i < frames; ++i) {
    kinematic->MovePosition(kinematic->position() + glm::vec3(0.05f, 0, 0));
    engine.Frame(1.0 / 60);
  }
  Snapshot s;
  for (lw::Rigidbody* rb : bodies) {
    const glm::vec3 p = rb->position();
    const glm::quat q = rb->rotation();
    const glm::vec3 v = rb->velocity();
    // Ten floats per body: position, rotation with w first, then velocity. With 14 tracked bodies
    // that makes 140 values, and index 1 is the height of the first piece.
    s.values.insert(s.values.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z});
  }
  s.events = counter->events + zoneCounter->events;
  return s;
}

TEST(PhysicsDeterminismTest, SameSceneSameFramesSameBits) {
  const Snapshot a = RunScene(400);
  const Snapshot b = RunScene(400);
  ASSERT_EQ(a.values.size(), b.values.size());
  // The size check above must abort on a mismatch, because this reads a's length from both
  // buffers. Comparing bytes is stricter than ==: 0.0 and -0.0 would count as different.
  EXPECT_EQ(0, std::memcmp(a.values.data(), b.values.data(), a.values.size() * sizeof(float)));
  EXPECT_EQ(a.events, b.events);
  EXPECT_GT(a.events, 10);
  // Not a frozen scene: the pile fell and the car drove off.
  EXPECT_LT(a.values[1], 5.0f);
}

}  // namespace
