// First-ride help, further cases: the help panel counts game time only (a paused ride does
// not use up its 10 seconds), and a finger on the screen, not only the mouse, closes the
// tap-to-start panel one frame after it goes down.
#include <gtest/gtest.h>

#include <vector>

#include "framework/kite.h"
#include "framework/kite_events.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/ui_elements.h"
#include "ride/first_ride_help.h"
#include "testkit/test_world.h"

namespace {

class HelpPanelsTest : public ::testing::Test {
 protected:
  HelpPanelsTest()
      : world({{"Level1", [this] { return std::vector<lw::SceneStep>{[this] { Build(); }}; }}}) {}

  void SetUp() override {
    KiteEvents::Subscribe(KiteEvents::OnGameStart, this, "starts",
                          [this](const KiteSender&, const KiteEventArgs*) { ++starts; });
    ASSERT_TRUE(world.Load("Level1"));
    world.Step();
  }
  void TearDown() override { KiteEvents::Unsubscribe(KiteEvents::OnGameStart, this, "starts"); }

  void Build() {
    help = lw::NewGameObject("HelpPanel");
    help->AddComponent<StartingHelp>();
    tap = lw::NewGameObject("TapToStart");
    lw::NewGameObject("Instructions", tap->transform())->SetActive(false);
    fill = lw::NewGameObject("Fill", tap->transform())->AddComponent<lw::Image>();
    tap->AddComponent<Tutorial>()->progressFill = fill;
  }

  lw::testkit::TestWorld world;
  lw::GameObject *help = nullptr, *tap = nullptr;
  lw::Image* fill = nullptr;
  int starts = 0;
};

TEST_F(HelpPanelsTest, APausedRideDoesNotUseUpTheHelpTime) {
  world.StepSeconds(5);
  lw::Time::SetTimeScale(0.00000000001f);  // the pause panel's time scale
  world.StepSeconds(30);
  EXPECT_TRUE(help->activeSelf());
  EXPECT_EQ(world.store().GetInt("FirstHelp", -1), -1);

  lw::Time::SetTimeScale(1);
  world.StepSeconds(4);
  EXPECT_TRUE(help->activeSelf());
  world.StepSeconds(1.1);
  EXPECT_FALSE(help->activeSelf());
  EXPECT_EQ(world.store().GetInt("FirstHelp", -1), 3);
}

TEST_F(HelpPanelsTest, AFingerClosesTheTapPanelOneFrameLater) {
  world.Step(5);
  const int finger = world.input().TouchDown(400, 300);
  world.Step();
  EXPECT_EQ(fill->fillAmount(), 1);
  EXPECT_TRUE(tap->activeSelf());
  EXPECT_EQ(starts, 0);
  world.Step();  // the finger is still down: it counts once
  EXPECT_FALSE(tap->activeSelf());
  EXPECT_EQ(starts, 1);
  world.input().TouchUp(finger, 400, 300);
  world.Step(3);
  EXPECT_EQ(starts, 1);
}

}  // namespace
