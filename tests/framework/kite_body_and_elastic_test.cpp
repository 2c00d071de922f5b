// Second look at the behaviour base and the easing table: Kite's cached rigid body, and
// the elastic curves between their ends against their closed forms (period 0.3·d, or
// 0.45·d in-out, phase a third of the period).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/equations.h"
#include "framework/kite.h"
#include "framework/kite_button.h"
#include "framework/kite_events.h"
#include "platform/physics/physics.h"
#include "testkit/test_world.h"

namespace {

class Mover : public Kite {};

class KiteBodyTest : public ::testing::Test {
 protected:
  KiteBodyTest() { world.engine().AddSystem(&physics); }

  lw::testkit::TestWorld world;
  lw::PhysicsWorld physics;
};

TEST_F(KiteBodyTest, RigidBodyIsTheBodyOnItsOwnObjectOnceThereIsOne) {
  lw::GameObject* bike = world.engine().CreateGameObject("bike");
  auto* body = bike->AddComponent<lw::Rigidbody>();
  auto* mover = bike->AddComponent<Mover>();
  EXPECT_EQ(mover->rigidBody(), body);
  EXPECT_EQ(mover->rigidBody(), body);

  // A body on another object is not this one's; an empty read looks again next time.
  lw::GameObject* sign = world.engine().CreateGameObject("sign");
  auto* still = sign->AddComponent<Mover>();
  world.engine().CreateGameObject("other")->AddComponent<lw::Rigidbody>();
  EXPECT_EQ(still->rigidBody(), nullptr);
  auto* late = sign->AddComponent<lw::Rigidbody>();
  EXPECT_EQ(still->rigidBody(), late);
}

// The elastic curves written out from their definitions, in double precision.
double ElasticReference(Ease ease, double t, double b, double c, double d) {
  constexpr double kTwoPi = 6.283185307179586;
  if (t == 0) return b;
  if (ease == Ease::EaseInOutElastic) {
    const double u = 2 * t / d;
    if (u == 2) return b + c;
    const double p = 0.45 * d;
    const double s = p / 3;
    const double v = u - 1;
    if (u < 1) return b - 0.5 * c * std::pow(2.0, 10 * v) * std::sin((v * d - s) * kTwoPi / p);
    return 0.5 * c * std::pow(2.0, -10 * v) * std::sin((v * d - s) * kTwoPi / p) + c + b;
  }
  const double u = t / d;
  if (u == 1) return b + c;
  const double p = 0.3 * d;
  const double s = p / 3;
  if (ease == Ease::EaseInElastic) {
    const double v = u - 1;
    return b - c * std::pow(2.0, 10 * v) * std::sin((v * d - s) * kTwoPi / p);
  }
  return c * std::pow(2.0, -10 * u) * std::sin((u * d - s) * kTwoPi / p) + c + b;
}

TEST(ReviewEquationsTest, ElasticCurvesFollowTheirClosedFormsBetweenTheEnds) {
  struct Span {
    float b, c, d;
  };
  const Ease eases[] = {Ease::EaseInElastic, Ease::EaseOutElastic, Ease::EaseInOutElastic};
  const float shares[] = {0.05f, 0.2f, 0.37f, 0.5f, 0.62f, 0.8f, 0.97f};
  for (const Span s : {Span{0, 1, 1}, Span{3, -4, 2}, Span{-10, 250, 0.6f}}) {
    for (const Ease e : eases) {
      for (const float share : shares) {
        const float t = share * s.d;
        SCOPED_TRACE("ease " + std::to_string(static_cast<int>(e)) + " t " + std::to_string(t) +
                     " d " + std::to_string(s.d));
        const double want = ElasticReference(e, t, s.b, s.c, s.d);
        EXPECT_NEAR(Equations::ChangeFloat(t, s.b, s.c, s.d, e), want, 1e-4 * std::abs(s.c));
      }
    }
  }
}

}  // namespace
