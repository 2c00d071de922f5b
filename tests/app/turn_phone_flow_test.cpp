// A ride under the turn-your-phone cover, on the player's whole way: from the menu into
// Level1 on the throttle, the screen turns tall (the cover shows) and the ride must stand
// still under it (the ride clock and the bike stop) instead of riding on unseen; turned
// wide again, the pause panel waits for the player, whose resume rides on.
#include <gtest/gtest.h>

#include <string>

#include "app/headless.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/window/screen.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "scenes/turn_phone_screen.h"
#include "testkit/menu_paths.h"
#include "testkit/test_world.h"

namespace {

bool Shown(lw::Engine& engine, const char* name) {
  const lw::GameObject* go = engine.Find(name);
  return go && go->activeInHierarchy();
}

struct Moment {
  int clock = -1;
  float distance = -1;
  float timeScale = -1;
  bool paused = false, cover = false, pausePanel = false;
};

Moment Take(lw::Engine& engine) {
  Moment m;
  if (GamePlayManager* run = GamePlayManager::Instance()) m.clock = run->checkpointTime;
  if (auto* bike = lw::FindObjectOfType<BikeController>()) m.distance = bike->distanceTravelled;
  m.timeScale = lw::Time::timeScale();
  m.paused = GamePlayManager::isPaused;
  m.cover = Shown(engine, TurnPhoneScreen::kCoverName);
  m.pausePanel = Shown(engine, "PauseMenu");
  return m;
}

TEST(TurnPhoneFlow, ARideStandsStillUnderTheCoverAndWaitsOnItsPausePanel) {
  lw::testkit::TempFolder data;
  constexpr int kTall = 240, kUnder = kTall + 10, kWide = kTall + 240;
  int rideFrames = 0;
  Moment riding, under, stillUnder, wideAgain, end;
  lw::app::RunOptions options;
  options.scene = "Splash";
  options.dataDir = data.path().string();
  options.seconds = 120;
  // The ride is turned tall and wide again by the frames below; by the end of the wait
  // the pause panel is up and wide.
  options.scriptText = lw::testkit::kMenuToLevel1 +
                       "key down W\n"
                       "wait 10\n"
                       "press? ResumeButton\n"
                       "wait 2\n"
                       "quit\n";
  options.afterFrame = [&](lw::Engine& engine) {
    if (engine.activeScene().name() != "Level1") return;
    ++rideFrames;
    if (rideFrames == kTall) {
      riding = Take(engine);
      lw::Screen::SetSize(720, 1280);
    } else if (rideFrames == kUnder) {
      under = Take(engine);
    } else if (rideFrames == kWide) {
      stillUnder = Take(engine);
      lw::Screen::SetSize(1280, 720);
    } else if (rideFrames == kWide + 2) {
      wideAgain = Take(engine);
    }
    end = Take(engine);
  };
  const lw::app::RunResult result = lw::app::RunHeadless(options);
  ASSERT_EQ(result.exitCode, 0) << result.error << "\n" << lw::app::DumpSummary(result.summary);
  ASSERT_GT(rideFrames, kWide + 2) << "the ride was too short";

  EXPECT_FALSE(riding.paused);
  EXPECT_GT(riding.clock, 0) << "the ride clock ran before the turn";
  EXPECT_GT(riding.distance, 1) << "the bike rode before the turn";

  EXPECT_TRUE(under.cover);
  EXPECT_TRUE(under.paused) << "a ride under the cover pauses";
  EXPECT_LT(under.timeScale, 1e-6f);
  EXPECT_EQ(stillUnder.clock, under.clock) << "the ride clock stands still under the cover";
  EXPECT_NEAR(stillUnder.distance, under.distance, 0.01f) << "the bike stands still under it";

  EXPECT_FALSE(wideAgain.cover) << "wide again, the cover goes";
  EXPECT_TRUE(wideAgain.paused) << "the ride waits for the player";
  EXPECT_TRUE(wideAgain.pausePanel) << "on its pause panel";

  EXPECT_FALSE(end.paused) << "resumed from the pause panel";
  EXPECT_EQ(end.timeScale, 1);
  EXPECT_GT(end.clock, stillUnder.clock) << "the clock runs again after the resume";
  EXPECT_GT(end.distance, stillUnder.distance + 1) << "and the bike rides on";
}

}  // namespace
