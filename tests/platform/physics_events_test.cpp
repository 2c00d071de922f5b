// Trigger enter/exit and contact begin/end: once per touch, with the right other collider
// and relative velocity, to the right behaviours, and safe when callbacks remove things.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/rect_transform.h"

namespace {

using lw::physicstest::kDt;

// Records what it hears as "Enter:<other object>" lines.
class Listener : public lw::Behaviour {
 public:
  std::vector<std::string> log;
  // Filled on enter only, as copies, so a test can examine the contacts after the step. Exits
  // leave just a log line.
  std::vector<lw::Collision> collisions;
  // Optional hooks. They run after the event is logged, so the line is kept even if the hook
  // removes objects. An empty std::function must not be called, hence the check before each use.
  std::function<void(lw::Collider*)> onTriggerEnter;
  std::function<void(const lw::Collision&)> onCollisionEnter;

  int Count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }

 protected:
  void OnTriggerEnter(lw::Collider* other) override {
    log.push_back("TriggerEnter:" + other->gameObject()->name);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(lw::Collider* other) override {
    log.push_back("TriggerExit:" + other->gameObject()->name);
  }
  void OnCollisionEnter(const lw::Collision& c) override {
    log.push_back("CollisionEnter:" + c.gameObject->name);
    collisions.push_back(c);
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionExit(const lw::Collision& c) override {
    log.push_back("CollisionExit:" + c.gameObject->name);
  }
};

class PhysicsEventsTest : public lw::physicstest::PhysicsFixture {};

struct TriggerCase {
  const char* name;
  bool moverHasTrigger;   // the moving object's collider is the trigger...
  bool targetHasTrigger;  // ...or the one it passes through is
  bool moverKinematic;    // moved by MovePosition instead of velocity
  bool targetHasBody;     // the target is a (kinematic) body rather than static
};

TEST_F(PhysicsEventsTest, TriggersReportOneEnterAndOneExitWithTheOtherCollider) {
  const TriggerCase cases[] = {
      {"dynamic body through a static trigger", false, true, false, false},
      {"trigger on a dynamic body over a static box", true, false, false, false},
      {"trigger on a kinematic body over a static box", true, false, true, false},
      {"kinematic body through a static trigger", false, true, true, false},
      {"dynamic body through a trigger on a kinematic body", false, true, false, true},
      {"trigger on a dynamic body through a static trigger", true, true, false, false},
  };
  float x = 0;
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own lane 20 units along, well clear of the 2-unit target of the case
    // before.
    x += 20;
    auto* target = Object("target", {x, 0, 0});
    Box(target, {2, 2, 2}, c.targetHasTrigger);
    if (c.targetHasBody) Body(target, true);
    auto* targetEars = target->AddComponent<Listener>();
    auto* mover = Object("mover", {x, 0, -4});
    Box(mover, {1, 1, 1}, c.moverHasTrigger);
    auto* rb = Body(mover, c.moverKinematic);
    auto* moverEars = mover->AddComponent<Listener>();
    rb->SetVelocity({0, 0, 10});
    // The mover covers 12 units in these 60 frames, from z = -4 to 8. The half sizes add up to
    // 1.5, so overlap begins after 2.5 units and ends after 5.5, leaving time for both the enter
    // and the exit.
    for (int i = 0; i < 60; ++i) {
      if (c.moverKinematic) rb->MovePosition(rb->position() + glm::vec3(0, 0, 10 * kDt));
      Step();
    }
    // Comparing the whole log also catches repeated enters while the two overlap, and events that
    // name the wrong object.
    EXPECT_EQ(targetEars->log,
              (std::vector<std::string>{"TriggerEnter:mover", "TriggerExit:mover"}));
    EXPECT_EQ(moverEars->log,
              (std::vector<std::string>{"TriggerEnter:target", "TriggerExit:target"}));
    lw::Destroy(target);
    lw::Destroy(mover);
    // Removal takes effect at the end of a frame, so one more frame clears this pair before the
    // next case is built.
    Step();
  }
}

TEST_F(PhysicsEventsTest, TwoCollidersWithoutBodiesReportNothing) {
  auto* a = Object("a", {0, 0, 0});
  Box(a, {2, 2, 2}, true);
  auto* ears = a->AddComponent<Listener>();
  auto* b = Object("b", {0, 0, 5});
  Box(b, {2, 2, 2});
  Step();
  b->transform()->SetPosition({0, 0, 0});  // moved into the trigger by its transform
  Step(3);
  EXPECT_TRUE(ears->log.empty());
}

TEST_F(PhysicsEventsTest, LandingReportsOneContactWithThePreImpactSpeed) {
  auto* ground = Object("ground", {0, -0.5f, 0});
  Box(ground, {20, 1, 20});
  auto* groundEars = ground->AddComponent<Listener>();
  auto* ball = Object("ball", {0, 5, 0});
  ball->AddComponent<lw::SphereCollider>()->radius = 0.5f;
  auto* rb = Body(ball, false, true);
  auto* ballEars = ball->AddComponent<Listener>();
  Step(150);  // lands after about 1 s, then rests for 2 s
  ASSERT_EQ(ballEars->log, std::vector<std::string>{"CollisionEnter:ground"});
  EXPECT_EQ(groundEars->log, std::vector<std::string>{"CollisionEnter:ball"});
  // The ball's centre falls from 5 to its resting height of 0.5, a drop of 4.5, which gives about
  // 9.4 units per second. Gravity adds about 0.2 per step, so the 0.4 tolerance is roughly two
  // steps' worth.
  const float impact = std::sqrt(2 * 9.81f * 4.5f);
  const lw::Collision& hit = ballEars->collisions.front();
  EXPECT_NEAR(glm::length(hit.relativeVelocity), impact, 0.4f);
  EXPECT_GT(hit.relativeVelocity.y, 0);  // the ground rises toward the falling ball
  // The collision describes the other side: the ground has no Rigidbody, so the ball sees null,
  // while the ground's listener sees the ball's body.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_GT(hit.contactCount(), 0);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f);  // from the ground toward the ball
  EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.05f);
  EXPECT_EQ(groundEars->collisions.front().rigidbody, rb);
  EXPECT_NEAR(groundEars->collisions.front().GetContact(0).normal.y, -1, 1e-3f);

  // Lifting the resting ball 2.5 units breaks the contact, and two steps are far too short for it
  // to fall back and log a second enter.
  rb->SetPosition({0, 3, 0});
  Step(2);
  EXPECT_EQ(ballEars->log,
            (std::vector<std::string>{"CollisionEnter:ground", "CollisionExit:ground"}));
  EXPECT_EQ(groundEars->Count("CollisionExit:ball"), 1);
}

TEST_F(PhysicsEventsTest, SideBySideBodiesGetOneContactEachAndTheirSpeedDifference) {
  auto* a = Object("a", {0, 0, 0});
  Box(a, {1, 1, 1});
  auto* ra = Body(a);
  auto* aEars = a->AddComponent<Listener>();
  auto* b = Object("b", {0, 0, 3});
  Box(b, {1, 1, 1});
  auto* rbB = Body(b);
  auto* bEars = b->AddComponent<Listener>();
  ra->SetVelocity({0, 0, 6});
  rbB->SetVelocity({0, 0, -4});
  Step(30);
  ASSERT_EQ(aEars->Count("CollisionEnter:b"), 1);
  ASSERT_EQ(bEars->Count("CollisionEnter:a"), 1);
  // Relative velocity is the other body's minus the listener's own: -4 - 6 = -10 for a, and 6 -
  // (-4) = 10 for b.
  EXPECT_NEAR(aEars->collisions[0].relativeVelocity.z, -10, 0.05f);
  EXPECT_NEAR(bEars->collisions[0].relativeVelocity.z, 10, 0.05f);
  EXPECT_EQ(aEars->collisions[0].rigidbody, rbB);
}

// The car holds the Rigidbody and its child shell holds the collider, and both must hear the
// landing. The bystander is also a child of the car but has neither, so its log must stay empty.
TEST_F(PhysicsEventsTest, CallbacksReachTheColliderObjectAndTheBodyObject) {
  auto* ground = Object("ground", {0, -0.5f, 0});
  Box(ground, {20, 1, 20});
  auto* car = Object("car", {0, 2, 0});
  Body(car, false, true);
  auto* carEars = car->AddComponent<Listener>();
  auto* shell = Object("shell", {0, 2, 0}, car->transform());
  Box(shell, {2, 1, 4});
  auto* shellEars = shell->AddComponent<Listener>();
  auto* muted = shell->AddComponent<Listener>();
  muted->SetEnabled(false);  // disabled behaviours still hear, as in the usual engines
  auto* bystander = Object("bystander", {0, 2, 0}, car->transform());
  auto* bystanderEars = bystander->AddComponent<Listener>();
  Step(60);
  EXPECT_EQ(carEars->log, std::vector<std::string>{"CollisionEnter:ground"});
  EXPECT_EQ(shellEars->log, std::vector<std::string>{"CollisionEnter:ground"});
  EXPECT_EQ(muted->log, std::vector<std::string>{"CollisionEnter:ground"});
  EXPECT_TRUE(bystanderEars->log.empty());
  ASSERT_EQ(carEars->collisions.size(), 1u);
  // Even for the listener on the car, the contact names the shell's box as this side's collider,
  // since the car has none itself.
  EXPECT_EQ(carEars->collisions[0].contacts[0].thisCollider,
            shell->GetComponent<lw::BoxCollider>());
}

struct RemovalCase {
  const char* name;
  bool trigger;  // b's collider is a trigger zone rather than a solid
};

// A UI object with a collider (a RectTransform is a component, not a behaviour): its
// behaviours hear the pair, and the RectTransform is not mistaken for one.
TEST_F(PhysicsEventsTest, ObjectsWithARectTransformHearTheirBehavioursOnly) {
  const RemovalCase cases[] = {{"contact", false}, {"trigger", true}};
  float x = 0;
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(c.name);
    x += 20;
    auto* panel = Object("panel", {x, 0, 0});
    panel->AddComponent<lw::RectTransform>();
    Box(panel, {2, 2, 2}, c.trigger);
    auto* panelEars = panel->AddComponent<Listener>();
    auto* ball = Object("ball", {x, 0, -4});
    Box(ball, {1, 1, 1});
    auto* ballEars = ball->AddComponent<Listener>();
    ball->AddComponent<lw::RectTransform>();
    Body(ball)->SetVelocity({0, 0, 10});
    Step(30);
    const std::string verb = c.trigger ? "TriggerEnter:" : "CollisionEnter:";
    EXPECT_EQ(panelEars->Count(verb + "ball"), 1);
    EXPECT_EQ(ballEars->Count(verb + "panel"), 1);
    lw::Destroy(panel);
    lw::Destroy(ball);
    Step();
  }
}

TEST_F(PhysicsEventsTest, CompoundBodyTouchesThroughItsChildColliders) {
  auto* ground = Object("ground", {0, -0.5f, 0});
  Box(ground, {20, 1, 20});
  auto* body = Object("body", {0, 3, 0});
  body->transform()->SetLocalScale({2, 2, 2});
  auto* rb = Body(body, false, true);
  // With rotation frozen the body cannot tip over on its foot, so its final height depends only on
  // the foot's offset and size.
  rb->constraints = lw::RigidbodyConstraints::FreezeRotation;
  auto* foot = Object("foot", {0, 0, 0}, body->transform());
  foot->transform()->SetLocalPosition({0, -1, 0});  // 2 units below, scaled
  Box(foot, {1, 0.5f, 1});                          // 2 x 1 x 2 in the world
  Step(120);
  // The foot rests on the ground: the body's origin sits 2 + 0.5 above it.
  EXPECT_NEAR(rb->position().y, 2.5f, 0.05f);
  EXPECT_NEAR(foot->GetComponent<lw::BoxCollider>()->bounds().size.x, 2, 1e-4f);
}

TEST_F(PhysicsEventsTest, ColliderLeavingTheWorldSendsTheExitToTheOtherSide) {
  auto* zone = Object("zone", {0, 0, 0});
  Box(zone, {4, 4, 4}, true);
  auto* zoneEars = zone->AddComponent<Listener>();
  auto* box = Object("box", {0, 0, 0});
  Box(box, {1, 1, 1});
  Body(box);
  Step(2);
  ASSERT_EQ(zoneEars->log, std::vector<std::string>{"TriggerEnter:box"});
  box->SetActive(false);
  Step(2);
  EXPECT_EQ(zoneEars->log, (std::vector<std::string>{"TriggerEnter:box", "TriggerExit:box"}));
  box->SetActive(true);
  Step(2);
  EXPECT_EQ(zoneEars->Count("TriggerEnter:box"), 2);
  lw::Destroy(box);  // removed altogether: nothing is left to hand over
  Step(3);
  // The single exit is the one from SetActive(false). Destroying the box adds none, unlike
  // deactivating it.
  EXPECT_EQ(zoneEars->Count("TriggerExit:box"), 1);
}

// Removal happens at the end of the frame: a pair of the step reaches both sides even when
// the first side told removes the other, as in the usual engines.
TEST_F(PhysicsEventsTest, BothSidesHearAPairEvenWhenTheFirstToHearRemovesTheOther) {
  const RemovalCase cases[] = {{"contact", false}, {"trigger", true}};
  float x = 0;
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(c.name);
    x += 20;
    auto* a = Object("a", {x, 0, 0});
    Box(a, {1, 1, 1});
    Body(a)->SetVelocity({0, 0, 10});
    auto* aEars = a->AddComponent<Listener>();
    auto* b = Object("b", {x, 0, 3});
    Box(b, {1, 1, 1}, c.trigger);
    Body(b)->SetVelocity({0, 0, -10});
    auto* bEars = b->AddComponent<Listener>();
    // These references turn false once their objects are gone. The loop below relies on that to
    // stop early, and the raw pointers must not be used after it.
    lw::Ref<lw::GameObject> aRef = a, bRef = b;
    // Whoever hears first removes the other; the other must still hear this step's pair.
    std::vector<std::string> heard;  // kept here: the listeners go with their objects
    for (auto [ears, self] : {std::pair{aEars, "a"}, std::pair{bEars, "b"}}) {
      const std::string me = self;
      // The name is captured by value because me ends with each pass of the loop, while heard is
      // captured by reference and outlives the steps that fill it.
      ears->onCollisionEnter = [&heard, me](const lw::Collision& hit) {
        heard.push_back(me + " hit " + hit.gameObject->name);
        lw::Destroy(hit.gameObject);
      };
      ears->onTriggerEnter = [&heard, me](lw::Collider* other) {
        heard.push_back(me + " met " + other->gameObject()->name);
        lw::Destroy(other->gameObject());
      };
    }
    for (int i = 0; i < 30 && aRef && bRef; ++i) Step();
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    // Which side is told first is not part of the check, so the lines are sorted before comparing.
    std::sort(heard.begin(), heard.end());
    const std::string verb = c.trigger ? " met " : " hit ";
    EXPECT_EQ(heard, (std::vector<std::string>{"a" + verb + "b", "b" + verb + "a"}));
  }
}

TEST_F(PhysicsEventsTest, CallbacksMayDeactivateRemoveAndCreateObjects) {
  auto* bike = Object("bike", {0, 0, -3});
  Box(bike, {1, 1, 2});
  auto* pickup = Object("pickup", {0, 0, -3}, bike->transform());
  Box(pickup, {2, 2, 3}, true);
  auto* rb = Body(bike);
  auto* bikeEars = bike->AddComponent<Listener>();
  std::vector<lw::GameObject*> coins;
  for (int i = 0; i < 3; ++i) {
    auto* coin = Object("coin", {0, 0, 2.0f + 3 * i});
    Box(coin, {0.5f, 0.5f, 0.5f}, true);
    coins.push_back(coin);
  }
  auto* wall = Object("wall", {0, 0, 14});
  Box(wall, {4, 4, 1});
  int score = 0;
  bikeEars->onTriggerEnter = [&](lw::Collider* other) {
    // The sparks made below are triggers too, so without this name check they could add to the
    // score and spawn further sparks.
    if (other->gameObject()->name != "coin") return;
    score += 5;
    other->gameObject()->SetActive(false);
    // Something new appears from within the callback.
    auto* spark = lw::NewGameObject("spark");
    spark->transform()->SetPosition(other->transform()->position());
    spark->AddComponent<lw::SphereCollider>()->isTrigger = true;
  };
  bikeEars->onCollisionEnter = [&](const lw::Collision& c) {
    // Both objects are destroyed from inside the bike's own callback, including the one whose
    // listener is running.
    lw::Destroy(c.gameObject);
    lw::Destroy(bike);
  };
  rb->SetVelocity({0, 0, 8});
  // The bike's front starts at z = -2 and the wall's near face is at 13.5. At 8 units per second
  // it arrives after about 97 of the 120 frames, past coins at 2, 5 and 8.
  Step(120);
  // Body and pickup both overlap each coin, but a coin taken by the first stays taken.
  EXPECT_EQ(score, 15);
  EXPECT_EQ(lw::GameObject::Find("wall"), nullptr);
  EXPECT_EQ(lw::GameObject::Find("bike"), nullptr);
  // The bike had the only Rigidbody in this scene, so its removal must bring the count to zero.
  EXPECT_EQ(world.bodyCount(), 0);
}

}  // namespace
