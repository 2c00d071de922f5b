// Colliders without a body are looked at only when their transform (or one above it)
// changes. These are the ways that could go wrong: a static moved by code is missed, a
// trigger switched or moved mid-ride fires twice or never, a removed one is still looked
// at, or an edit is never seen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

using lw::physicstest::kDt;

class Ears : public lw::Behaviour {
 public:
  std::vector<std::string> log;
  std::function<void()> onFixedUpdate;
  std::function<void()> onLateUpdate;  // once
  std::function<void(lw::Collider*)> onTriggerEnter;

 protected:
  void FixedUpdate() override {
    if (onFixedUpdate) onFixedUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) std::exchange(onLateUpdate, nullptr)();
  }
  void OnTriggerEnter(lw::Collider* other) override {
    log.push_back("Enter:" + other->gameObject()->name);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(lw::Collider* other) override {
    log.push_back("Exit:" + other->gameObject()->name);
  }
};

class PhysicsRestingTest : public lw::physicstest::PhysicsFixture {
 protected:
  // What a ray straight down at (x, z) from above lands on (null: nothing).
  lw::GameObject* Below(float x, float z) {
    lw::RaycastHit hit;
    if (!lw::Physics::Raycast({x, 50, z}, {0, -1, 0}, hit, 100)) return nullptr;
    return hit.gameObject.get();
  }
};

struct MoveCase {
  const char* name;
  // Moves the static "slab" (built at x = 0 under "root" at the origin) to x = 10.
  std::function<void(lw::GameObject* slab, lw::GameObject* root, lw::GameObject* other)> move;
};

TEST_F(PhysicsRestingTest, AStaticMovedByCodeAfterStartIsSeenAtItsNewPlace) {
  const MoveCase cases[] = {
      {"its own position",
       [](auto* slab, auto*, auto*) {
         slab->transform()->SetPosition({10, 0, 0});
       }},
      {"its local position",
       [](auto* slab, auto*, auto*) {
         slab->transform()->SetLocalPosition({10, 0, 0});
       }},
      {"its parent's position",
       [](auto*, auto* root, auto*) {
         root->transform()->SetPosition({10, 0, 0});
       }},
      {"its parent turned about a point",
       [](auto*, auto* root, auto*) {
         root->transform()->RotateAround({5, 0, 0}, {0, 1, 0}, 180);
       }},
      {"a new parent placed elsewhere",
       [](auto* slab, auto*, auto* other) {
         slab->transform()->SetParent(other->transform(), false);
       }},
      {"its parent's parent, set up after start",
       [](auto*, auto* root, auto* other) {
         root->transform()->SetParent(other->transform(), false);
       }},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* root = Object("root", {0, 0, 0});
    auto* slab = Object("slab", {0, 0, 0}, root->transform());
    Box(slab, {4, 1, 4});
    auto* other = Object("other", {10, 0, 0});
    Step(2);
    ASSERT_EQ(Below(0, 0), slab);
    c.move(slab, root, other);
    Step();
    EXPECT_EQ(Below(10, 0), slab);
    EXPECT_EQ(Below(0, 0), nullptr);
    lw::Destroy(root);
    lw::Destroy(other);
    Step();
    EXPECT_EQ(Below(10, 0), nullptr);
  }
}

TEST_F(PhysicsRestingTest, AStaticMovedFromCallbacksIsSeenAtTheNextStep) {
  // A road segment laid ahead from a trigger callback, and one moved from FixedUpdate.
  auto* slab = Object("slab", {0, 0, 0});
  Box(slab, {4, 1, 4});
  auto* gate = Object("gate", {0, 5, 0});
  Box(gate, {2, 2, 2}, true);
  auto* ears = gate->AddComponent<Ears>();
  ears->onTriggerEnter = [slab](lw::Collider*) { slab->transform()->SetPosition({0, 0, 50}); };
  auto* ball = Object("ball", {0, 5, -3});
  Box(ball, {1, 1, 1});
  auto* rb = ball->AddComponent<lw::Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity({0, 0, 5});
  Step(2);
  ASSERT_EQ(Below(0, 0), slab);
  Step(40);
  ASSERT_EQ(ears->log.front(), "Enter:ball");
  EXPECT_EQ(Below(0, 50), slab);
  EXPECT_EQ(Below(0, 0), nullptr);

  auto* mover = Object("mover", {0, 0, 0})->AddComponent<Ears>();
  mover->onFixedUpdate = [slab] { slab->transform()->Translate({0, 0, 1}, lw::Space::World); };
  Step(5);
  EXPECT_EQ(Below(0, 55), slab);
  EXPECT_EQ(Below(0, 48.5f), nullptr);
}

struct TriggerCase {
  const char* name;
  // Called each frame with the frame number; the rider passes z = 0 around frame 50
  // (inside the gate from frame 40 to 60).
  std::function<void(int frame, lw::GameObject* gate, lw::BoxCollider* box, lw::GameObject* rider)>
      act;
  std::vector<std::string> heard;  // by the rider
};

TEST_F(PhysicsRestingTest, ATriggerSwitchedOrMovedMidRideFiresEachEdgeOnce) {
  const std::vector<std::string> once{"Enter:gate", "Exit:gate"};
  const TriggerCase cases[] = {
      {"left alone", [](int, auto*, auto*, auto*) {}, once},
      {"moved into the path ahead",
       [](int f, auto* gate, auto*, auto*) {
         if (f == 10) gate->transform()->SetPosition({0, 0, 0});
       },
       once},
      {"moved out of the path just ahead",
       [](int f, auto* gate, auto*, auto*) {
         if (f == 35) gate->transform()->SetPosition({20, 0, 0});
       },
       {}},
      {"moved away while inside",
       [](int f, auto* gate, auto*, auto*) {
         if (f == 50) gate->transform()->SetPosition({20, 0, 0});
       },
       once},
      {"moved along with the rider for a while",
       [](int f, auto* gate, auto*, auto* rider) {
         if (f >= 45 && f < 90) gate->transform()->SetPosition(rider->transform()->position());
       },
       once},
      {"disabled before it arrives, enabled after it passed",
       [](int f, auto*, auto* box, auto*) {
         if (f == 20) box->SetEnabled(false);
         if (f == 80) box->SetEnabled(true);
       },
       {}},
      {"disabled while inside",
       [](int f, auto*, auto* box, auto*) {
         if (f == 50) box->SetEnabled(false);
       },
       once},
      {"deactivated while inside and back while still inside",
       [](int f, auto* gate, auto*, auto*) {
         if (f == 45) gate->SetActive(false);
         if (f == 50) gate->SetActive(true);
       },
       {"Enter:gate", "Exit:gate", "Enter:gate", "Exit:gate"}},
      {"disabled, moved and enabled again ahead",
       [](int f, auto* gate, auto* box, auto*) {
         if (f == 10) box->SetEnabled(false);
         if (f == 12) gate->transform()->SetPosition({0, 0, 10});
         if (f == 14) box->SetEnabled(true);
       },
       once},
  };
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The gate starts off the rider's path unless a case moves it (then it starts on it).
    const bool startsOnPath = std::string(c.name).find("moved into") == std::string::npos;
    auto* gate = Object("gate", {startsOnPath ? 0.0f : 20.0f, 0, 0});
    auto* box = Box(gate, {2, 2, 2}, true);
    auto* rider = Object("rider", {0, 0, -10});
    Box(rider, {1, 1, 1});
    auto* rb = rider->AddComponent<lw::Rigidbody>();
    rb->useGravity = false;
    auto* ears = rider->AddComponent<Ears>();
    Step();
    rb->SetVelocity({0, 0, 10});
    for (int f = 0; f < 120; ++f) {
      c.act(f, gate, box, rider);
      Step();
    }
    EXPECT_EQ(ears->log, c.heard);
    lw::Destroy(gate);
    lw::Destroy(rider);
    Step();
  }
}

TEST_F(PhysicsRestingTest, RemovedCollidersLeaveTheWorldsListsWhateverWaitsForThem) {
  // After the frame's step, a static moved (so waiting to be looked at) and destroyed.
  auto* hand = Object("hand", {0, 0, 0})->AddComponent<Ears>();
  auto* slab = Object("slab", {0, 0, 0});
  Box(slab, {4, 1, 4});
  Step(2);
  const int before = world.objectCount();
  hand->onLateUpdate = [slab] {
    slab->transform()->SetPosition({10, 0, 0});
    lw::Destroy(slab);
  };
  Step(3);
  EXPECT_EQ(world.objectCount(), before - 1);
  EXPECT_EQ(Below(10, 0), nullptr);

  // A destroyed body leaves its colliders behind as statics, which then move by code.
  auto* car = Object("car", {0, 0, 20});
  Box(car, {2, 1, 4});
  auto* rb = car->AddComponent<lw::Rigidbody>();
  rb->isKinematic = true;
  Step(2);
  ASSERT_EQ(world.bodyCount(), 1);
  lw::Destroy(rb);
  Step();
  EXPECT_EQ(world.bodyCount(), 0);
  car->transform()->SetPosition({30, 0, 20});
  Step();
  EXPECT_EQ(Below(30, 20), car);
  EXPECT_EQ(Below(0, 20), nullptr);

  // A body destroyed while its static ground was moved under it the same frame.
  auto* ground = Object("ground", {0, -1, 40});
  Box(ground, {10, 1, 10});
  auto* crate = Object("crate", {0, 1, 40});
  Box(crate, {1, 1, 1});
  crate->AddComponent<lw::Rigidbody>();
  Step(5);
  hand->onLateUpdate = [ground, crate] {
    ground->transform()->SetPosition({0, -1, 60});
    lw::Destroy(crate);
  };
  Step(3);
  EXPECT_EQ(Below(0, 60), ground);
  EXPECT_EQ(Below(0, 40), nullptr);
}

TEST_F(PhysicsRestingTest, EditsToARestingCollidersFieldsAreSeenWhenItMovesOrOnSync) {
  auto* slab = Object("slab", {0, 0, 0});
  auto* box = Box(slab, {2, 1, 2});
  Step(2);
  ASSERT_EQ(Below(3, 0), nullptr);
  box->size = {8, 1, 8};
  lw::Physics::SyncTransforms();
  EXPECT_EQ(Below(3, 0), slab);

  box->center = {0, 0, 20};
  slab->transform()->SetPosition({0, 0, 1});  // moving it makes it looked at again
  Step();
  EXPECT_EQ(Below(0, 21), slab);
  EXPECT_EQ(Below(0, 1), nullptr);
}

TEST_F(PhysicsRestingTest, AStaticWhoseTransformAnotherWorldWatchesIsStillFollowed) {
  // Two colliders on one object, each in its own world: only one world can watch the
  // transform, the other looks at its static every step.
  auto* slab = Object("slab", {0, 0, 0});
  Box(slab, {4, 1, 4});
  Step();
  {
    lw::PhysicsWorld second;  // current from here on
    engine.AddSystem(&second);
    Box(slab, {4, 1, 4});
    Step();
    slab->transform()->SetPosition({10, 0, 0});
    Step();
    lw::RaycastHit hit;
    EXPECT_TRUE(second.Raycast({10, 50, 0}, {0, -1, 0}, &hit, 100, lw::Physics::AllLayers,
                               lw::QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(world.Raycast({10, 50, 0}, {0, -1, 0}, &hit, 100, lw::Physics::AllLayers,
                              lw::QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(second.Raycast({0, 50, 0}, {0, -1, 0}, &hit, 100, lw::Physics::AllLayers,
                                lw::QueryTriggerInteraction::Ignore));
    lw::Destroy(slab);
    Step();
  }
}

}  // namespace
