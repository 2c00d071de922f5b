// GoBLinker: the bike body blinks with sin(timecounter) while the blinker is on and is
// left shown once DisableScriptTime has passed, whatever the phase.
#include "framework/go_blinker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "testkit/test_world.h"

namespace {

class GoBLinkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& engine = world.engine();
    engine.BeginBuild();
    lw::GameObject* bikeGo = engine.CreateGameObject("Bike");
    body = engine.CreateGameObject("Body", bikeGo->transform());
    blinker = bikeGo->AddComponent<GoBLinker>();
    blinker->carBody = body->transform();  // what the crash recovery hands over
    blinker->modulationMul = 7;
    blinker->SetEnabled(false);  // crash recovery switches it on
    engine.EndBuild();
    world.Step();
  }

  lw::testkit::TestWorld world;
  lw::GameObject* body = nullptr;
  GoBLinker* blinker = nullptr;
};

TEST_F(GoBLinkerTest, BlinksThenStaysShownAfterItsTime) {
  world.Step(30);
  EXPECT_TRUE(body->activeSelf());
  // sin(0) is not above 0, so a running blinker would hide the body at this counter; a shown body
  // confirms it is idle.
  EXPECT_EQ(blinker->timecounter, 0.0f);  // off: nothing advances

  blinker->SetEnabled(true);
  int shown = 0, hidden = 0;
  // 170 frames at 60 a second are 2.83 s; the 15 that follow make 185, or 3.08 s.
  for (int frame = 0; frame < 170; ++frame) {  // under 3 s
    world.Step();
    ASSERT_TRUE(blinker->enabled());
    EXPECT_EQ(body->activeSelf(), std::sin(blinker->timecounter) > 0) << "frame " << frame;
    (body->activeSelf() ? shown : hidden)++;
  }
  EXPECT_GT(shown, 20);
  EXPECT_GT(hidden, 20);

  world.Step(15);  // past 3 s
  EXPECT_FALSE(blinker->enabled());
  EXPECT_TRUE(body->activeSelf());
  const float counter = blinker->timecounter;
  world.Step(30);
  EXPECT_TRUE(body->activeSelf());
  EXPECT_EQ(blinker->timecounter, counter);
}

TEST_F(GoBLinkerTest, EachEnableBlinksForItsOwnTimeWithoutResettingTheCounter) {
  blinker->SetEnabled(true);
  world.StepSeconds(3.2);
  ASSERT_FALSE(blinker->enabled());
  const float counter = blinker->timecounter;
  EXPECT_GT(counter, 0.0f);

  blinker->SetEnabled(true);
  world.Step();
  EXPECT_GT(blinker->timecounter, counter);
  // With the single frame before it this is about 2.52 s since the second enable, and the next 0.7
  // s passes 3 s. Time carried over from the first run would have ended it at once.
  world.StepSeconds(2.5);
  EXPECT_TRUE(blinker->enabled());
  world.StepSeconds(0.7);
  EXPECT_FALSE(blinker->enabled());
  EXPECT_TRUE(body->activeSelf());
}

}  // namespace
