// The first-ride help panel (shown until it has once been seen for 10 seconds) and the
// tap-to-start panel (closes one frame after a touch, or at once after a restart).
#include "ride/first_ride_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kite.h"
#include "framework/kite_events.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_elements.h"
#include "testkit/test_world.h"

namespace {

// Drives the two help panels frame by frame in a scripted test world. Build is the only scene step
// of "Level1", so each Ride makes the objects anew, refills the pointers and runs one frame for
// their start. The store outlives a load, which lets one test follow the seen mark from ride to
// ride. The starts counter rises with each OnGameStart event between SetUp and TearDown.
class FirstRideHelpTest : public ::testing::Test {
 protected:
  FirstRideHelpTest()
      : world({{"Level1", [this] { return std::vector<lw::SceneStep>{[this] { Build(); }}; }},
               {"Menu", [] { return std::vector<lw::SceneStep>{}; }}}) {}

  void SetUp() override {
    KiteEvents::Subscribe(KiteEvents::OnGameStart, this, "starts",
                          [this](const KiteSender&, const KiteEventArgs*) { ++starts; });
  }
  void TearDown() override { KiteEvents::Unsubscribe(KiteEvents::OnGameStart, this, "starts"); }

  void Build() {
    help = lw::NewGameObject("HelpPanel");
    help->AddComponent<StartingHelp>();
    tap = lw::NewGameObject("TapToStart");
    instructions = lw::NewGameObject("Instructions", tap->transform());
    instructions->SetActive(false);
    fill = lw::NewGameObject("Fill", tap->transform())->AddComponent<lw::Image>();
    // Half full at first, so that a later 0 can only come from the panel emptying it.
    fill->SetFillAmount(0.5f);
    tutorial = tap->AddComponent<Tutorial>();
    tutorial->progressFill = fill;
  }
  void Ride() {
    ASSERT_TRUE(world.Load("Level1"));
    world.Step(1);
  }
  // The button is down for exactly one frame, and callers look at the panels right after that
  // frame.
  void Touch() {
    world.input().SetMouseButton(0, true);
    world.Step(1);
    world.input().SetMouseButton(0, false);
  }

  lw::testkit::TestWorld world;
  lw::GameObject *help = nullptr, *tap = nullptr, *instructions = nullptr;
  lw::Image* fill = nullptr;
  Tutorial* tutorial = nullptr;
  int starts = 0;
};

TEST_F(FirstRideHelpTest, TheHelpShowsUntilItWasOnceSeenInFull) {
  // Rides left after 9 seconds show it again each time.
  for (int ride = 0; ride < 2; ++ride) {
    Ride();
    EXPECT_TRUE(help->activeSelf());
    // Two rides of 9 seconds make 18, yet the panel stays: the time starts over with each load.
    world.StepSeconds(9);
    EXPECT_TRUE(help->activeSelf());
    EXPECT_EQ(world.store().GetInt("FirstHelp", -1), -1);
  }
  Ride();
  world.StepSeconds(10.1);
  EXPECT_FALSE(help->activeSelf());
  // 3 is the stored mark for having been seen; -1 above is only the default for a missing key.
  EXPECT_EQ(world.store().GetInt("FirstHelp", -1), 3);
  for (int ride = 0; ride < 2; ++ride) {
    Ride();
    EXPECT_FALSE(help->activeSelf());
  }
}

TEST_F(FirstRideHelpTest, ATouchClosesTheTapPanelOneFrameLater) {
  Ride();
  EXPECT_TRUE(instructions->activeSelf());
  EXPECT_EQ(fill->fillAmount(), 0);  // emptied on activation
  EXPECT_TRUE(world.log().Contains("GameStartFalse"));
  world.Step(30);
  EXPECT_TRUE(tap->activeSelf());

  Touch();
  EXPECT_EQ(fill->fillAmount(), 1);
  EXPECT_TRUE(tap->activeSelf());
  EXPECT_EQ(starts, 0);
  world.Step(1);
  EXPECT_FALSE(tap->activeSelf());
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(Kite::GameRestart);
}

TEST_F(FirstRideHelpTest, AfterARestartTheTapPanelClosesAtOnce) {
  // Set before the load because the panel reads it while starting, and clears it so that the next
  // ride waits for a touch again.
  Kite::GameRestart = true;
  Ride();
  EXPECT_FALSE(tap->activeSelf());
  EXPECT_FALSE(instructions->activeSelf());
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(Kite::GameRestart);
  EXPECT_TRUE(world.log().Contains("GameStartTrue"));
}

TEST_F(FirstRideHelpTest, CheckCountsShowings) {
  world.store().SetInt("AlreadyShownCount", 4);
  Ride();
  tutorial->Check();
  tutorial->Check();
  // 4 plus the two calls gives 6, so the load itself counts no showing.
  EXPECT_EQ(world.store().GetInt("AlreadyShownCount", -1), 6);
}

}  // namespace
