// The free-coins wait across a ride: the menu is left while the wait runs (its routine
// goes with the scene) and entered again later in the same run of the program.
#include <chrono>

#include "rewards/reward_fixture.h"
#include "rewards/watch_video_manager.h"

namespace {

using std::chrono::seconds;

// Starts the free-coins wait in the menu, leaves for another scene and comes back after a set
// wall-clock gap, within one run of the program. "Level1" has no builder here and loads empty,
// which is enough to remove the menu and its timer. On return the new timer must work out the
// remaining wait from the clock, because no frames counted it down in between, and the store
// panels must agree with it.
class FreeCoinsAcrossARideTest : public RewardTest {
 protected:
  FreeCoinsAcrossARideTest() {
    lw::WallClock::SetForTests(lw::WallClock::ParseLocal("12/23/2026 10:00:00"));
    build["Menu"] = [this] {
      rewards::BuildAdService();
      rewards::BuildRewardTimer();
      store = rewards::BuildStoreFreeCoins(nullptr);
      rewards::AttachFreeCoinButtons(lw::NewGameObject("Store"), {.storeWatch = store.watch,
                                                                  .storeNoVideo = store.noVideo,
                                                                  .storeWait = store.wait,
                                                                  .countdown = store.countdown});
    };
  }

  std::string StoreState() {
    const bool w = Shown(store.watch), n = Shown(store.noVideo), d = Shown(store.wait);
    if (w && !n && !d) return "watch";
    if (!w && n && !d) return "none";
    if (!w && !n && d) return "wait";
    // Two panels at once, or none, give "?", which matches no expected state.
    return "?";
  }

  rewards::StoreFreeCoins store;
};

TEST_F(FreeCoinsAcrossARideTest, BackInTheMenuTheWaitGoesOnOrIsOver) {
  struct Case {
    int rideSeconds;  // wall-clock time spent away from the menu
    bool waiting;
    float left;
  };
  for (const Case& c : {Case{30, true, 90}, Case{121, false, 0}, Case{600, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.rideSeconds) + " s away");
    Restart();
    const auto start = lw::WallClock::ParseLocal("12/23/2026 10:00:00");
    lw::WallClock::SetForTests(start);
    Load("Menu");
    WaitForVideo();
    AdManager::_instance->UpdateRewardVieoAvailableStatus();
    ASSERT_EQ(StoreState(), "watch");
    // The request is made directly, without the store's button.
    AdManager::_instance->RewardedAdShowMultiple("freecoins");
    Step();
    WatchToTheEnd();
    ASSERT_EQ(StoreState(), "wait");

    Load("Level1");  // the wait routine goes with the menu
    Step(10);
    // Stepping does not move the test clock, so the time away is set by hand; 30 seconds leave 90
    // of the 120.
    lw::WallClock::SetForTests(*start + seconds(c.rideSeconds));
    Load("Menu");
    Step(2);
    AdManager::_instance->UpdateRewardVieoAvailableStatus();
    Step();

    EXPECT_EQ(AdManager::CanWatchedReward, !c.waiting);
    EXPECT_EQ(RewardedVideoTimeManager::Timerstop, !c.waiting);
    // The few frames stepped since the return have already used a little of the wait.
    EXPECT_NEAR(RewardedVideoTimeManager::rem_time, c.left, 0.2);
    EXPECT_EQ(StoreState(), c.waiting ? "wait" : "watch");
    if (c.waiting) {
      // Runs slightly past the remaining time, so the resumed countdown must reach its end by
      // itself.
      Seconds(c.left + 0.5);
      EXPECT_TRUE(AdManager::CanWatchedReward) << "the resumed wait runs out";
      EXPECT_EQ(StoreState(), "watch");
    }
  }
}

}  // namespace
