// The two removal behaviours: by distance from the rider, measured every updateInterval
// and acted on one interval later, and after a fixed lifetime.
#include "road/destroy_by_distance.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "road/timed_object_destroyer.h"
#include "testkit/test_world.h"

namespace {

class RemovalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rider = world.engine().CreateGameObject("Bike");
    rider->tag = "Player";
  }
  lw::GameObject* ObjectAt(float z) {
    auto* go = world.engine().CreateGameObject("Car");
    go->transform()->SetPosition({0, 0, z});
    return go;
  }

  lw::testkit::TestWorld world;
  lw::GameObject* rider = nullptr;
};

TEST_F(RemovalTest, FarMeasurementRemovesOneIntervalLaterEvenIfItCameCloser) {
  lw::Ref<lw::GameObject> far = ObjectAt(-3000);
  far->AddComponent<DestroyByDistance>();
  lw::Ref<lw::GameObject> near = ObjectAt(-2999);
  auto* keep = near->AddComponent<DestroyByDistance>();

  world.StepSeconds(0.5);
  far->transform()->SetPosition({0, 0, 0});  // came closer after the measurement
  world.StepSeconds(0.4);
  EXPECT_TRUE(far);
  world.StepSeconds(0.2);
  EXPECT_FALSE(far);

  world.StepSeconds(10);
  ASSERT_TRUE(near);
  EXPECT_FLOAT_EQ(keep->distance, 2999);
  EXPECT_EQ(keep->target.get(), rider->transform());

  // The rider rides away: the object goes within two intervals of falling 3000 behind.
  rider->transform()->SetPosition({0, 0, 1.5f});
  world.StepSeconds(2.05);
  EXPECT_FALSE(near);
}

TEST_F(RemovalTest, WithoutARiderNothingIsRemovedUntilOneAppears) {
  rider->tag = "Untagged";
  lw::Ref<lw::GameObject> obj = ObjectAt(5000);
  obj->AddComponent<DestroyByDistance>();
  world.StepSeconds(5);
  EXPECT_TRUE(obj);
  rider->tag = "Player";
  world.StepSeconds(2.1);
  EXPECT_FALSE(obj);
}

TEST_F(RemovalTest, TimedDestroyerRemovesAfterItsLifetime) {
  lw::Ref<lw::GameObject> obj = ObjectAt(0);
  obj->AddComponent<TimedObjectDestroyer>();
  world.engine().BeginBuild();
  lw::Ref<lw::GameObject> quick = ObjectAt(0);
  quick->AddComponent<TimedObjectDestroyer>()->lifeTime = 2;
  world.engine().EndBuild();

  world.StepSeconds(1.95);
  EXPECT_TRUE(quick);
  world.StepSeconds(0.1);
  EXPECT_FALSE(quick);
  world.StepSeconds(11.85);  // 13.9 s
  EXPECT_TRUE(obj);
  world.StepSeconds(0.15);
  EXPECT_FALSE(obj);
}

}  // namespace
