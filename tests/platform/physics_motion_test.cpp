// Rigid body motion: gravity, drag and forces against the integration formula, when
// forces apply, kinematic switching, constraints, centre of mass, sleeping.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

// These tests drive rigid bodies through a real engine and compare the result with numbers worked
// out by hand. A test builds bodies through the fixture, sets velocities, forces or settings on
// them, then advances whole frames of kDt and reads the state back. One frame carries one fixed
// step of the same length, so a frame count times kDt is the simulated time. Inside a frame the
// fixed step comes before Update, which decides when a force takes effect.
constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;

// Lets a test run its own code from inside a frame, at the moment scripts get their Update.
class Pusher : public lw::Behaviour {
 public:
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    // Calling an empty std::function throws, so a Pusher without a callback does nothing.
    if (onUpdate) onUpdate();
  }
};

class PhysicsMotionTest : public ::testing::Test {
 protected:
  // The world is registered by address, so it has to outlive every frame the engine runs.
  // GoogleTest builds a fresh fixture for each test, so bodies and settings start anew.
  PhysicsMotionTest() { engine.AddSystem(&world); }

  // The box is centred on pos: a unit cube placed at y 0.5 has its underside at y 0, exactly on
  // the default ground. The engine keeps the object; tests only borrow the pointer.
  lw::Rigidbody* Body(const glm::vec3& pos, const glm::vec3& size = glm::vec3(1.0f),
                      float mass = 1) {
    auto* go = lw::NewGameObject("body");
    go->transform()->SetPosition(pos);
    go->AddComponent<lw::BoxCollider>()->size = size;
    auto* rb = go->AddComponent<lw::Rigidbody>();
    rb->mass = mass;
    return rb;
  }
  // The default centre of -0.5 and height of 1 put the top face at y 0, and the slab has no
  // Rigidbody, so it stays fixed.
  lw::BoxCollider* Ground(const glm::vec3& pos = {0, -0.5f, 0},
                          const glm::vec3& size = {100, 1, 100}) {
    auto* go = lw::NewGameObject("ground");
    go->transform()->SetPosition(pos);
    auto* box = go->AddComponent<lw::BoxCollider>();
    box->size = size;
    return box;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }

  lw::Engine engine;
  lw::PhysicsWorld world;
};

TEST_F(PhysicsMotionTest, FreeFallFollowsHalfGTSquared) {
  auto* rb = Body({0, 100, 0});
  rb->angularDrag = 0;
  Step(50);  // one second
  const float t = 50 * kDt;
  // Semi-implicit Euler lands g*t*dt/2 below the exact curve.
  EXPECT_NEAR(rb->position().y, 100 - 0.5f * kG * t * t, 0.15f);
  // Velocity gathers no integration error: 50 steps of -0.1962 add up to -9.81. That is why this
  // tolerance is far tighter than the one on position, where the lag is about 0.098.
  EXPECT_NEAR(rb->velocity().y, -kG * t, 1e-3f);
  EXPECT_FLOAT_EQ(rb->position().x, 0);
}

TEST_F(PhysicsMotionTest, OneStepOfDragForceAndGravityMatchesTheFormula) {
  auto* rb = Body({0, 50, 0}, glm::vec3(1.0f), 2);
  rb->drag = 0.5f;
  rb->SetVelocity({10, 0, -4});
  rb->AddForce({20, 0, 0});
  Step();
  // The factor is 0.99 and applies after force and gravity are added: x becomes (10 + 0.2) * 0.99
  // = 10.098. Damping first would give 10.1, which the tolerance rejects.
  const float damp = 1 - 0.5f * kDt;
  EXPECT_NEAR(rb->velocity().x, (10 + 20 / 2.0f * kDt) * damp, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, (0 - kG * kDt) * damp, 1e-5f);
  EXPECT_NEAR(rb->velocity().z, -4 * damp, 1e-5f);
  // The next step has no force left: only drag and gravity.
  const glm::vec3 v1 = rb->velocity();
  Step();
  EXPECT_NEAR(rb->velocity().x, v1.x * damp, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, (v1.y - kG * kDt) * damp, 1e-5f);
}

TEST_F(PhysicsMotionTest, DragAboveOneOverDtStopsTheBodyInOneStep) {
  auto* rb = Body({0, 50, 0});
  // Here the factor would be 1 - 1.6 = -0.6, which unclamped would throw the body back at 18.
  // Gravity is still on, but its gain is multiplied by the same zero, so all three components end
  // at exactly 0.
  rb->drag = 80;  // 1 - drag * dt < 0 clamps to 0
  rb->SetVelocity({30, 0, 0});
  Step();
  EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsMotionTest, AngularDragDampsSpin) {
  auto* rb = Body({0, 50, 0});
  rb->useGravity = false;
  rb->angularDrag = 2;
  rb->SetAngularVelocity({0, 3, 0});
  Step();
  // One step leaves 3 * 0.96 = 2.88.
  EXPECT_NEAR(rb->angularVelocity().y, 3 * (1 - 2 * kDt), 1e-5f);
}

struct ModeCase {
  lw::ForceMode mode;
  float expected;  // velocity change after one step from 20 units on a 2 kg body
};

TEST_F(PhysicsMotionTest, ForceModesScaleByMassAndStepAsTheyShould) {
  // In order the expected changes are 0.2, 0.4, 10 and 20: Force uses both mass and step,
  // Acceleration only the step, Impulse only the mass, VelocityChange neither.
  const ModeCase cases[] = {{lw::ForceMode::Force, 20 / 2.0f * kDt},
                            {lw::ForceMode::Acceleration, 20 * kDt},
                            {lw::ForceMode::Impulse, 20 / 2.0f},
                            {lw::ForceMode::VelocityChange, 20}};
  float x = 0;
  for (const ModeCase& c : cases) {
    // Bodies of earlier cases stay in the world, so x grows by 10 for each new one to keep them
    // from touching.
    auto* linear = Body({x += 10, 10, 0}, glm::vec3(1.0f), 2);
    linear->useGravity = false;
    linear->AddForce({0, 0, 20}, c.mode);
    auto* relative = Body({x += 10, 10, 0}, glm::vec3(1.0f), 2);
    relative->useGravity = false;
    relative->transform()->SetEulerAngles({0, 90, 0});  // local +Z is world +X
    relative->AddRelativeForce({0, 0, 20}, c.mode);
    Step();
    EXPECT_NEAR(linear->velocity().z, c.expected, 1e-4f) << static_cast<int>(c.mode);
    EXPECT_NEAR(relative->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    EXPECT_NEAR(relative->velocity().z, 0, 1e-4f);
  }
}

TEST_F(PhysicsMotionTest, ForcesFromUpdateAccumulateIntoTheNextFixedStepOnly) {
  auto* rb = Body({0, 10, 0});
  rb->useGravity = false;
  rb->angularDrag = 0;
  auto* pusher = lw::NewGameObject("pusher")->AddComponent<Pusher>();
  int frames = 0;
  // The callback holds references to locals of this test, so no frame may run after they go out of
  // scope. It pushes on the first Update only.
  pusher->onUpdate = [&] {
    if (++frames == 1) {
      rb->AddForce({0, 0, 1});
      rb->AddForce({0, 0, 2});  // forces of one frame add up
    }
  };
  Step();  // the fixed step ran before Update: no push yet
  EXPECT_EQ(rb->velocity().z, 0);
  Step();
  // The two forces sum to 3 on a body of mass 1, giving 0.06 after one step.
  EXPECT_NEAR(rb->velocity().z, 3 * kDt, 1e-6f);
  Step();  // cleared after its step
  EXPECT_NEAR(rb->velocity().z, 3 * kDt, 1e-6f);
}

TEST_F(PhysicsMotionTest, KinematicSwitchStopsAndResumesTheFall) {
  auto* rb = Body({0, 100, 0});
  Step(10);
  ASSERT_LT(rb->velocity().y, -1);
  rb->isKinematic = true;
  // One step passes before the height is recorded, so that held is taken with the switch already
  // in effect.
  Step();
  const float held = rb->position().y;
  rb->AddForce({0, 1000, 0});  // kinematic bodies ignore forces
  Step(20);
  EXPECT_EQ(rb->position().y, held);
  EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
  rb->isKinematic = false;
  Step(5);
  // This also shows that nothing was saved up: the fall speed of about 1.96 from before the
  // switch, or the ignored force, would move the result well away from -0.981.
  EXPECT_NEAR(rb->velocity().y, -kG * 5 * kDt, 1e-3f);  // falls again, from rest
  EXPECT_LT(rb->position().y, held);
}

TEST_F(PhysicsMotionTest, KinematicMovePositionGlidesAndPushesDynamicBodies) {
  Ground();
  auto* pushed = Body({0, 0.5f, 2});
  auto* mover = Body({0, 0.5f, 0});
  mover->isKinematic = true;
  Step(5);
  for (int i = 0; i < 50; ++i) {
    // Each target is 0.1 further on, a speed of 5 units per second, and 50 of them carry the mover
    // from z 0 to 5.
    mover->MovePosition(mover->position() + glm::vec3(0, 0, 0.1f));
    Step();
  }
  EXPECT_NEAR(mover->position().z, 5, 1e-4f);
  // Unit cubes touch when their centres are 1 apart, so the pushed body should be near z 6; 0.1 is
  // left for overlap.
  EXPECT_GT(pushed->position().z, 5.9f);  // kept ahead of the mover
}

TEST_F(PhysicsMotionTest, FrozenRotationKeepsTheBodyUpright) {
  auto* free = Body({0, 10, 0});
  auto* frozen = Body({5, 10, 0});
  frozen->constraints = lw::RigidbodyConstraints::FreezeRotation;
  auto* yOnly = Body({10, 10, 0});
  yOnly->constraints = lw::RigidbodyConstraints::FreezeRotationY;
  for (lw::Rigidbody* rb : {free, frozen, yOnly}) {
    rb->useGravity = false;
    // VelocityChange asks for 3 about x and y whatever the inertia, so the three bodies differ
    // only in their constraints.
    rb->AddTorque({3, 3, 0}, lw::ForceMode::VelocityChange);
  }
  Step(10);
  EXPECT_GT(glm::length(free->angularVelocity()), 1);
  EXPECT_EQ(frozen->angularVelocity(), glm::vec3(0.0f));
  // The dot product with the identity is 1 or -1 for an unturned body, since q and -q are the same
  // rotation.
  EXPECT_FLOAT_EQ(glm::abs(glm::dot(frozen->rotation(), glm::quat(1, 0, 0, 0))), 1);
  EXPECT_NEAR(yOnly->angularVelocity().x, 3, 0.2f);
  EXPECT_EQ(yOnly->angularVelocity().y, 0);
}

TEST_F(PhysicsMotionTest, FrozenPositionAxisDoesNotMove) {
  auto* rb = Body({0, 10, 0});
  rb->constraints = lw::RigidbodyConstraints::FreezePositionY;
  rb->AddForce({0, 0, 10}, lw::ForceMode::VelocityChange);
  Step(10);
  // Gravity is left on, so the frozen axis has to hold against it as well.
  EXPECT_EQ(rb->position().y, 10);
  EXPECT_GT(rb->position().z, 1.5f);
}

TEST_F(PhysicsMotionTest, CentreOfMassIsTheColliderCentroidUntilSet) {
  auto* go = lw::NewGameObject("car");
  go->transform()->SetPosition({0, 10, 0});
  auto* front = go->AddComponent<lw::BoxCollider>();
  front->center = {0, 0, 1};
  // A collider on a child object counts towards the body of its parent.
  auto* child = lw::NewGameObject("rear", go->transform());
  child->transform()->SetLocalPosition({0, 0, -3});
  child->AddComponent<lw::BoxCollider>();
  auto* rb = go->AddComponent<lw::Rigidbody>();
  rb->useGravity = false;
  Step();
  EXPECT_NEAR(rb->centerOfMass().z, -1, 1e-5f);  // halfway between the two equal boxes

  // A body spins about its centre of mass: that point stays put while the origin swings.
  rb->SetCenterOfMass({0, 0, 2});
  rb->angularDrag = 0;
  Step();
  const glm::vec3 pivot = rb->worldCenterOfMass();
  rb->SetAngularVelocity({0, 2, 0});
  // In 0.6 seconds the body turns 1.2 radians about a point 2 away from its origin, so the origin
  // moves by about 2.26.
  Step(30);
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - pivot), 0, 1e-3f);
  EXPECT_GT(glm::length(rb->position() - glm::vec3(0, 10, 0)), 1);
  rb->ResetCenterOfMass();
  Step();
  EXPECT_NEAR(rb->centerOfMass().z, -1, 1e-5f);
}

TEST_F(PhysicsMotionTest, ForceAtTheCentreOfMassDoesNotTurnTheBody) {
  auto* rb = Body({0, 10, 0});
  rb->useGravity = false;
  rb->SetCenterOfMass({0, -0.5f, 0.5f});
  Step();
  rb->AddForceAtPosition({0, 0, 50}, rb->worldCenterOfMass(), lw::ForceMode::Impulse);
  Step();
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-5f);
  // The origin lies 0.5 above the centre of mass, so this impulse of 5 along z has a moment of 2.5
  // about x.
  rb->AddForceAtPosition({0, 0, 5}, rb->position(), lw::ForceMode::Impulse);  // off centre
  Step();
  EXPECT_GT(std::abs(rb->angularVelocity().x), 0.5f);
}

TEST_F(PhysicsMotionTest, AngularSpeedIsCappedByMaxAngularVelocity) {
  auto* rb = Body({0, 10, 0});
  rb->useGravity = false;
  rb->angularDrag = 0;
  rb->SetAngularVelocity({0, 100, 0});
  Step();
  EXPECT_NEAR(glm::length(rb->angularVelocity()), lw::Rigidbody::kDefaultMaxAngularVelocity, 1e-3f);
  rb->maxAngularVelocity = 50;
  // The previous step already cut the spin to the old limit, so it must be set again to reach the
  // new one.
  rb->SetAngularVelocity({0, 100, 0});
  Step();
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 50, 1e-3f);
}

TEST_F(PhysicsMotionTest, RestingBodyFallsAsleepAndWakesWhenPushed) {
  Ground();
  auto* rb = Body({0, 0.5f, 0});
  Step(200);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
  rb->AddForce({0, 0, 5}, lw::ForceMode::VelocityChange);
  Step();
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(rb->velocity().z, 4);
  // The body is still moving at more than 4 here; Sleep drops that speed instead of pausing it.
  rb->Sleep();
  Step();
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(PhysicsMotionTest, BodyAtRestInMidAirFallsAsleepToo) {
  auto* rb = Body({0, 10, 0});
  rb->useGravity = false;
  Step(50);
  // One second has passed here and three at the next check, on either side of the limit.
  EXPECT_FALSE(rb->IsSleeping());  // not yet: two seconds at rest
  Step(100);
  EXPECT_TRUE(rb->IsSleeping());
  rb->SetVelocity({0, 0, 2});
  Step(10);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_NEAR(rb->position().z, 10 * kDt * 2, 1e-3f);
}

TEST_F(PhysicsMotionTest, SettingThePositionTeleportsAndKeepsTheVelocity) {
  auto* rb = Body({0, 10, 0});
  rb->useGravity = false;
  rb->SetVelocity({1, 0, 0});
  Step();
  rb->SetPosition({50, 20, 0});
  Step();
  // The jump does not turn into speed: the step adds only 1 * 0.02 to the new x.
  EXPECT_NEAR(rb->position().x, 50 + kDt, 1e-4f);
  EXPECT_NEAR(rb->position().y, 20, 1e-5f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

// Bullet sub-steps cost the whole world: a step takes them only while some body is about
// to meet a solid it moves fast against; bodies in free flight, or pushing one another
// along, need none.
TEST_F(PhysicsMotionTest, StepsTakeSubStepsOnlyWhereBodiesMeet) {
  Ground();
  std::vector<lw::Rigidbody*> cars;
  for (int i = 0; i < 6; ++i) {
    auto* rb = Body({10.0f * i, 5, 0}, {2, 1.5f, 4.5f}, 1000);
    rb->useGravity = false;
    rb->SetVelocity({0, 0, 100});
    cars.push_back(rb);
  }
  // Two boxes end to end, driving along together.
  auto* lead = Body({-20, 5, 5}, {2, 1, 4});
  // The rear box ends at z 2.9 and the front one begins at 3, a gap of 0.1 that does not close
  // because both move at 60.
  auto* pusher = Body({-20, 5, 0.9f}, {2, 1, 4});
  for (lw::Rigidbody* rb : {lead, pusher}) {
    rb->useGravity = false;
    rb->SetVelocity({0, 0, 60});
  }
  Step(3);
  int most = 0;
  for (int i = 0; i < 20; ++i) {
    Step();
    most = std::max(most, world.lastSubSteps());
  }
  EXPECT_EQ(most, 1);

  // A ball dropped onto the ground takes some as it lands, and none on the way.
  auto* ball = lw::NewGameObject("ball");
  ball->transform()->SetPosition({-40, 3, 0});
  ball->AddComponent<lw::SphereCollider>()->radius = 0.5f;
  auto* rb = ball->AddComponent<lw::Rigidbody>();
  Step(3);
  int falling = 0, landing = 0;
  for (int i = 0; i < 60; ++i) {
    // The gap is read before the step, so the count is filed under the height at which that step
    // began.
    const float gap = rb->position().y - 0.5f;
    Step();
    (gap > 1 ? falling : landing) = std::max(gap > 1 ? falling : landing, world.lastSubSteps());
  }
  EXPECT_EQ(falling, 1);
  EXPECT_GT(landing, 1);
  // subSteps() is the upper bound on what one step may take.
  EXPECT_LE(landing, world.subSteps());
  EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsMotionTest, BadSettingsAreReplacedBySafeOnes) {
  auto* rb = Body({0, 10, 0});
  rb->mass = -3;
  rb->drag = -1;
  rb->SetVelocity({std::nanf(""), 0, 0});  // ignored
  // The negative mass and drag are replaced by the end of this step, with the new values written
  // back to the fields. The rejected velocity leaves the body at rest, so it simply starts to
  // fall.
  Step();
  EXPECT_EQ(rb->mass, 1);
  EXPECT_EQ(rb->drag, 0);
  EXPECT_TRUE(std::isfinite(rb->position().x));
  EXPECT_NEAR(rb->velocity().y, -kG * kDt, 1e-4f);
}

}  // namespace
