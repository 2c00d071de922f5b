// Placement maths: Euler degrees, world/local, self/world space moves.
#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace {

// Checks rotations and parent-child placement against results that can be worked out by hand,
// mostly with quarter turns. Vectors are compared per component within a tolerance, since the
// trigonometry leaves small rounding errors. The fixture holds an engine that exists before a test
// body makes its objects, and the tests then set a transform and read it back in the other space.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
 protected:
  lw::Engine engine;
};

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  const glm::vec3 cases[] = {{0, 90, 0}, {30, 45, 60}, {350, 10, 200}, {0, 0, 0}, {89, 0, 0}};
  for (const glm::vec3& e : cases) {
    const glm::quat q = lw::QuatFromEuler(e);
    // Different Euler triples can describe one rotation, so turned axes are compared, not angles;
    // two axes together pin the rotation down.
    ExpectNear(lw::QuatFromEuler(lw::EulerFromQuat(q)) * glm::vec3(0, 0, 1),
               q * glm::vec3(0, 0, 1));
    ExpectNear(lw::QuatFromEuler(lw::EulerFromQuat(q)) * glm::vec3(0, 1, 0),
               q * glm::vec3(0, 1, 0));
  }
  ExpectNear(lw::EulerFromQuat(lw::QuatFromEuler({30, 45, 60})), {30, 45, 60}, 1e-3f);
  // Angles come back as 0 to 360, so -90 reads as 270.
  ExpectNear(lw::EulerFromQuat(lw::QuatFromEuler({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

TEST_F(TransformTest, AxesFollowTheUsualConvention) {
  auto* t = lw::NewGameObject("t")->transform();
  t->SetEulerAngles({0, 90, 0});
  ExpectNear(t->forward(), {1, 0, 0});  // yaw right
  t->SetEulerAngles({90, 0, 0});
  ExpectNear(t->forward(), {0, -1, 0});  // pitch down
  t->SetEulerAngles({0, 0, 90});
  ExpectNear(t->right(), {0, 1, 0});  // roll left
}

TEST_F(TransformTest, ChildPlacementFollowsTheParent) {
  auto* parent = lw::NewGameObject("p")->transform();
  auto* child = lw::NewGameObject("c", parent)->transform();
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  child->SetLocalPosition({0, 0, 1});
  // Scale, then yaw, then offset: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
  ExpectNear(child->position(), {12, 0, 0});
  child->SetPosition({10, 5, 0});
  // The world offset (0, 5, 0) is unchanged by undoing the yaw, and halved by undoing the scale.
  ExpectNear(child->localPosition(), {0, 2.5f, 0});
  ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3});

  // Re-parenting keeps the world placement unless asked otherwise.
  auto* other = lw::NewGameObject("o")->transform();
  child->SetParent(other);
  ExpectNear(child->position(), {10, 5, 0});
  child->SetParent(parent, false);
  ExpectNear(child->localPosition(), {10, 5, 0});
  // No cycles.
  parent->SetParent(child);
  EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(TransformTest, TranslateAndRotateInSelfOrWorldSpace) {
  auto* parent = lw::NewGameObject("p")->transform();
  parent->SetEulerAngles({0, 90, 0});
  auto* t = lw::NewGameObject("t", parent)->transform();
  t->Translate({0, 0, 1}, lw::Space::Self);
  ExpectNear(t->position(), {1, 0, 0});
  t->Translate({0, 0, 1}, lw::Space::World);
  ExpectNear(t->position(), {1, 0, 1});

  // glm takes w first, so this is the identity and drops any earlier local turn.
  t->SetLocalRotation(glm::quat(1, 0, 0, 0));
  t->Rotate({90, 0, 0}, lw::Space::Self);  // pitch about its own right axis (world -z)
  ExpectNear(t->forward(), {0, -1, 0});
  t->SetLocalRotation(glm::quat(1, 0, 0, 0));
  t->Rotate({0, 90, 0}, lw::Space::World);  // about world y, on top of the parent's yaw
  ExpectNear(t->forward(), {0, 0, -1});
  EXPECT_NEAR(t->eulerAngles().y, 180, 1e-3);
  // World yaw 180 less the parent's 90 leaves 90 locally.
  EXPECT_NEAR(t->localEulerAngles().y, 90, 1e-3);
}

}  // namespace
