// Free coins: the store's buttons follow the video and the wait, a reward pays 500 and
// starts a two-minute wait, and the wait survives a restart through the stored "Time".
#include <chrono>

#include "framework/reward_events.h"
#include "platform/store/sqlite_store.h"
#include "rewards/reward_fixture.h"
#include "rewards/watch_video_manager.h"

namespace {

using std::chrono::seconds;

// Plays the free-coins offer in a menu scene and checks which of the watch, no-video and wait
// panels is shown as the video and the wait change. A watched video pays 500 coins, stores the
// wall-clock time under "Time" and starts a wait of 120 seconds. During a session the countdown
// runs on frame time while the test clock stands still; after a restart the remaining wait is
// worked out from the stored time and the clock. The scene builder refills the fixture's pointers
// at each load, so they are valid for the current scene alone.
class FreeCoinsTest : public RewardTest {
 protected:
  FreeCoinsTest() {
    lw::WallClock::SetForTests(lw::WallClock::ParseLocal("12/23/2026 10:00:00"));
    build["Menu"] = [this] {
      rewards::BuildAdService();
      timer = rewards::BuildRewardTimer();
      auto store = rewards::BuildStoreFreeCoins(nullptr);
      parts = store;
      // Both menu panels start visible, so a hidden one was hidden by the code under test.
      menuWatch = Panel("Btn_Menu_VideoAvialable", true);
      menuNoVideo = Panel("Btn_Menu_NoAvaialable", true);
      manager =
          rewards::AttachFreeCoinButtons(lw::NewGameObject("Store"), {.storeWatch = store.watch,
                                                                      .menuWatch = menuWatch,
                                                                      .storeNoVideo = store.noVideo,
                                                                      .menuNoVideo = menuNoVideo,
                                                                      .storeWait = store.wait,
                                                                      .countdown = store.countdown,
                                                                      .rateUs = store.rateUs});
    };
  }

  // What the store shows: "watch", "none", "wait" or "?" for a mix.
  std::string StoreState() {
    const bool w = Shown(parts.watch), n = Shown(parts.noVideo), d = Shown(parts.wait);
    if (w && !n && !d) return "watch";
    if (!w && n && !d) return "none";
    if (!w && !n && d) return "wait";
    return "?";
  }
  // Stands in for opening the store by refreshing the availability flag.
  void OpenStore() { AdManager::_instance->UpdateRewardVieoAvailableStatus(); }
  void WatchFreeCoins() {
    // The button must be visible, since Find returns null for a hidden one and the result is used
    // unchecked. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(lw::GameObject::Find("Btn_Store_Watch_Now")->GetComponent<lw::Button>()->Press());
    Step();
    WatchToTheEnd();
  }

  RewardedVideoTimeManager* timer = nullptr;
  WatchVideoManager* manager = nullptr;
  rewards::StoreFreeCoins parts;
  lw::GameObject* menuWatch = nullptr;
  lw::GameObject* menuNoVideo = nullptr;
};

TEST_F(FreeCoinsTest, TheButtonsFollowTheVideoAndARewardStartsTheWait) {
  Load("Menu");
  OpenStore();
  EXPECT_EQ(StoreState(), "none") << "no video before the service has started";
  WaitForVideo();
  EXPECT_EQ(StoreState(), "watch") << "the loaded video shows up without reopening the store";
  EXPECT_TRUE(Shown(menuWatch));
  EXPECT_FALSE(Shown(menuNoVideo));

  WatchFreeCoins();
  EXPECT_EQ(Wallet(), 500);
  EXPECT_FALSE(AdManager::CanWatchedReward);
  EXPECT_EQ(StoreState(), "wait");
  EXPECT_FALSE(Shown(menuWatch));
  EXPECT_TRUE(Shown(menuNoVideo));
  // A few frames of the 120 seconds are already gone, and the fraction is dropped, so 119.9 reads
  // as 01:59.
  EXPECT_EQ(parts.countdown->text, "01:59");
  // The two-second break did not move the stored time, because the test clock stays where it was
  // set.
  EXPECT_EQ(lw::PlayerPrefs::GetString("Time"), "12/23/2026 10:00:00");

  Seconds(60);
  EXPECT_EQ(parts.countdown->text, "00:59");
  Seconds(58);
  EXPECT_EQ(StoreState(), "wait") << "about 1.5 s left";
  Seconds(1.0);
  EXPECT_TRUE(AdManager::CanWatchedReward) << "the wait ends with one second or less left";
  EXPECT_EQ(StoreState(), "watch");
}

TEST_F(FreeCoinsTest, CountdownText) {
  // Seconds are cut, not rounded: 59.9 must read 00:59, and 119.5 gives one minute and 59 seconds.
  const std::vector<std::pair<float, std::string>> cases = {{119.5f, "01:59"}, {65, "01:05"},
                                                            {60, "01:00"},     {59.9f, "00:59"},
                                                            {9, "00:09"},      {0, "00:00"}};
  for (const auto& [left, text] : cases) {
    EXPECT_EQ(WatchVideoManager::CountdownText(left), text) << left;
  }
}

// A restart of the program: the store file is closed and opened again by a new world,
// and the clock has moved on.
class FreeCoinsRestartTest : public FreeCoinsTest {
 protected:
  // Call this after Restart, which brings its own store, and before Load, so that the scene reads
  // from the file. PlayerPrefs gets a plain pointer; the fixture keeps ownership.
  void UseFile() {
    file = std::make_unique<lw::Store>(std::make_unique<lw::SqliteStore>(folder / "save.db"));
    lw::PlayerPrefs::Install(file.get());
  }
  void CloseFile() {
    ASSERT_TRUE(file->Flush());
    // PlayerPrefs must let go of the store before it is destroyed, or it would hold a dangling
    // pointer.
    lw::PlayerPrefs::Install(nullptr);
    file.reset();
  }
  void RestartAfter(seconds later) {
    TearDownWorld();  // the scene goes while the file is still in use
    CloseFile();
    // Read before Restart and set again after it, so the new program sees the old time plus the
    // gap.
    const auto now = lw::WallClock::now();
    Restart();
    lw::WallClock::SetForTests(now + later);
    UseFile();
    Load("Menu");
    Step(2);
    OpenStore();
  }
  // The world belongs to the base class and would outlive the file declared here, so it is torn
  // down first. The base destructor repeats the call, which is harmless on empty pointers.
  ~FreeCoinsRestartTest() override {
    TearDownWorld();
    lw::PlayerPrefs::Install(nullptr);
    file.reset();
  }

  // Declared before file so that it is destroyed after it, when the database is closed.
  lw::testkit::TempFolder folder;
  std::unique_ptr<lw::Store> file;
};

TEST_F(FreeCoinsRestartTest, TheWaitSurvivesARestartOrIsOverWhenTheTimeHasPassed) {
  struct Case {
    int later;
    bool waiting;
    float left;
  };
  // With a wait of 120 seconds, 30 leaves 90 and 118 leaves 2, while 121 is just past the end.
  for (const Case& c :
       {Case{30, true, 90}, Case{118, true, 2}, Case{121, false, 0}, Case{3600, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.later) + " s later");
    Restart();
    lw::WallClock::SetForTests(lw::WallClock::ParseLocal("12/23/2026 10:00:00"));
    UseFile();
    // The cases share one database file, so the wallet and time of the previous case are cleared.
    lw::PlayerPrefs::DeleteAll();
    Load("Menu");
    WaitForVideo();
    WatchFreeCoins();
    ASSERT_EQ(StoreState(), "wait");
    RestartAfter(seconds(c.later));
    EXPECT_EQ(lw::PlayerPrefs::GetString("Time"), "12/23/2026 10:00:00") << "read back";
    EXPECT_EQ(AdManager::CanWatchedReward, !c.waiting);
    EXPECT_EQ(RewardedVideoTimeManager::Timerstop, !c.waiting);
    EXPECT_NEAR(RewardedVideoTimeManager::rem_time, c.left, 0.1);
    if (c.waiting) {
      EXPECT_EQ(StoreState(), "wait");
    }
    // The new program has to load its own video before the watch button can appear.
    WaitForVideo();
    if (!c.waiting) {
      EXPECT_EQ(StoreState(), "watch");
    }
    // The scene goes before its store, and the file is closed so the next case can open it afresh.
    TearDownWorld();
    CloseFile();
  }
}

TEST_F(FreeCoinsRestartTest, AnUnreadableOrFutureStoredTimeIsHandledWithALogLine) {
  struct Case {
    std::string stored;
    bool waiting;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"not a time", false, "cannot be read"},
      {"2026-12-23 10:00:00", false, "cannot be read"},
      {"12/23/2026 11:00:00", true, "lies ahead of the clock"},
      // Beyond what the clock can hold: a bad value, and the wait is over.
      {"01/01/2263 00:00:00", false, "cannot be read"},
      {"12/31/9999 23:59:59", false, "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Restart();
    lw::WallClock::SetForTests(lw::WallClock::ParseLocal("12/23/2026 10:00:00"));
    // No file is needed here: the value is planted in the new world's own store before the timer
    // reads it.
    lw::PlayerPrefs::SetString("Time", c.stored);
    Load("Menu");
    Step(2);
    EXPECT_EQ(AdManager::CanWatchedReward, !c.waiting);
    EXPECT_TRUE(world->log().Contains(c.line, lw::LogLevel::Warning));
    if (c.waiting) {
      // A time one hour ahead would otherwise give 3720 seconds; the wait is held at its full
      // length of 120.
      EXPECT_NEAR(RewardedVideoTimeManager::rem_time, 120, 0.1) << "never more";
    }
    if (!c.waiting) {
      // A value that cannot be read ends the wait, so bad data does not lock the player out of the
      // offer.
      EXPECT_TRUE(RewardedVideoTimeManager::Timerstop);
      EXPECT_EQ(RewardedVideoTimeManager::rem_time, 0);
    }
  }
}

}  // namespace
