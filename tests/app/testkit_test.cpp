// The shared test kit: what TestWorld installs, how it steps, and that it cleans up.
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/analytics.h"
#include "scenes/demo_scene.h"
#include "testkit/test_world.h"

namespace {

using lw::testkit::TestWorld;

TEST(TestKit, TheWorldInstallsStoreAndInputStepsAtSixtyAndCleansUp) {
  lw::Analytics::LogEvent("Leftover");
  {
    TestWorld world({{"Demo", DemoSceneSteps}, {"Demo2", Demo2SceneSteps}});
    EXPECT_TRUE(lw::Analytics::recorded().empty()) << "the recorder starts empty";
    EXPECT_EQ(lw::PlayerPrefs::current(), &world.store());
    EXPECT_EQ(lw::Input::current(), &world.input());
    EXPECT_EQ(lw::Random::seed(), TestWorld::kSeed);

    ASSERT_TRUE(world.Load("Demo"));
    world.Step(3);
    EXPECT_EQ(lw::Time::frameCount(), 3);
    world.StepSeconds(0.5);
    EXPECT_EQ(lw::Time::frameCount(), 33);
    EXPECT_NEAR(lw::Time::time(), 33.0 / 60, 1e-6);

    // The demo rider, driven through the kit's input, writes through the kit's store.
    world.input().SetKey(lw::KeyCode::Space, true);
    world.Step();
    EXPECT_EQ(world.store().GetInt(kDemoJumps), 1);
    EXPECT_EQ(world.medium().data().count(kDemoJumps), 1u) << "committed at the frame's end";
    EXPECT_TRUE(world.StepUntil([&] { return world.engine().activeScene().name() == "Demo2"; }));
    world.Step();  // the new scene's behaviours start in the frame after the switch
    EXPECT_EQ(lw::Analytics::recordedNames(),
              (std::vector<std::string>{"DemoStart", "DemoJump", "Demo2Start"}));
    EXPECT_FALSE(world.StepUntil([] { return false; }, 5));

    EXPECT_FALSE(world.Load("Nowhere"));
    EXPECT_EQ(world.log().errors(), 1);
    EXPECT_TRUE(world.log().Contains("Nowhere", lw::LogLevel::Error));
  }
  EXPECT_EQ(lw::PlayerPrefs::current(), nullptr);
  EXPECT_EQ(lw::Input::current(), nullptr);
  EXPECT_FALSE(lw::Engine::HasCurrent());
}

}  // namespace
