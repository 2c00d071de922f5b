// The local rewarded-video provider: reports arrive on its own thread after the set
// latencies, every failure path can be produced from the settings, and a shown video
// puts up a break that earns its reward only when it runs out.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/dispatcher.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/services/local_ad_provider.h"
#include "platform/services/video_break.h"
#include "platform/ui/ui_elements.h"
#include "testkit/test_world.h"

namespace {

// Fixture with a running test world and a provider whose latencies are short and known, so each
// test can step to just before and just after a report. Reports start on the provider's thread and
// are posted to the main thread, where stepping the world runs them; the tests therefore read
// plain fields between steps without a lock.
class ServicesProviderTest : public ::testing::Test {
 protected:
  ServicesProviderTest() {
    // The latencies are set before the provider is constructed from them; later changes go through
    // provider->settings().
    settings.startLatencySeconds = 0.5;
    settings.loadLatencySeconds = 1.0;
    settings.breakSeconds = 2;
    world.engine().SetBuildOrder(
        {lw::SceneDef{"Empty", [] { return std::vector<lw::SceneStep>{}; }}});
    world.Load("Empty");
    provider = std::make_unique<lw::LocalRewardedVideoProvider>(settings);
  }
  ~ServicesProviderTest() override {
    // The provider goes first so that it can report nothing more. What it had already posted is
    // then run while the world still exists, and does not leak into the next test.
    provider.reset();
    lw::MainThread::RunPending();
  }

  // Loads one video and steps until the load reports on the main thread.
  struct LoadResult {
    bool done = false;
    bool onProviderThread = false;
    std::shared_ptr<lw::RewardedAd> ad;
    std::optional<lw::AdError> error;
  };
  // Returns at once with a result that is not done yet; the caller has to step the world past the
  // load latency. The callback shares ownership of the result, so a late report still has
  // somewhere to write.
  std::shared_ptr<LoadResult> Load(const std::string& id) {
    auto result = std::make_shared<LoadResult>();
    lw::LocalRewardedVideoProvider* p = provider.get();
    provider->Load(id, lw::AdRequest{},
                   [result, p](std::shared_ptr<lw::RewardedAd> ad, std::optional<lw::AdError> e) {
                     // The thread is checked here, inside the callback. Within the posted function
                     // the answer would be about the main thread instead.
                     const bool mine = p->onProviderThread();
                     lw::MainThread::Post([result, mine, ad, e] {
                       result->done = true;
                       result->onProviderThread = mine;
                       result->ad = ad;
                       result->error = e;
                     });
                   });
    return result;
  }

  lw::ServiceSettings settings;
  lw::testkit::TestWorld world;
  std::unique_ptr<lw::LocalRewardedVideoProvider> provider;
};

TEST_F(ServicesProviderTest, StartAndLoadReportFromTheProviderThreadAfterTheirLatency) {
  // Atomic because the provider's thread writes it while the test runs; startedOnMain is written
  // by a posted function on the main thread and can be a plain bool.
  std::atomic<int> startedOnProvider{0};
  bool startedOnMain = false;
  lw::LocalRewardedVideoProvider* p = provider.get();
  provider->Start([&, p] {
    startedOnProvider += p->onProviderThread() ? 1 : 0;
    lw::MainThread::Post([&] { startedOnMain = true; });
  });
  world.StepSeconds(0.4);
  EXPECT_FALSE(startedOnMain) << "start latency is 0.5 s";
  // 0.4 + 0.2 = 0.6 s, just past the 0.5 s latency.
  world.StepSeconds(0.2);
  EXPECT_TRUE(startedOnMain);
  EXPECT_EQ(startedOnProvider.load(), 1);

  auto load = Load("unit-1");
  world.StepSeconds(0.9);
  EXPECT_FALSE(load->done) << "load latency is 1 s";
  // 0.9 + 0.2 = 1.1 s against a latency of 1 s.
  world.StepSeconds(0.2);
  ASSERT_TRUE(load->done);
  EXPECT_TRUE(load->onProviderThread);
  ASSERT_TRUE(load->ad);
  EXPECT_FALSE(load->error);
  EXPECT_TRUE(load->ad->CanShow());
}

TEST_F(ServicesProviderTest, EveryLoadFailureCanBeProduced) {
  // One way to make a load fail, with the error code it must report. Each row spoils a single
  // thing, so the code can't come from another cause: the bad ids, for instance, run with full
  // fill and loads allowed.
  struct Case {
    const char* what;
    std::string id;
    double fillRate;
    bool loadFails;
    int code;
  };
  const std::vector<Case> cases = {
      {"empty ad unit id", "", 1, false, lw::kAdErrorInvalidRequest},
      {"id with surrounding spaces", "  unit-1 ", 1, false, lw::kAdErrorInvalidRequest},
      {"loads set to fail", "unit-1", 1, true, lw::kAdErrorInternal},
      {"nothing filled", "unit-1", 0, false, lw::kAdErrorNoFill},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The provider is already running; changed settings apply to the loads requested after this.
    provider->settings().fillRate = c.fillRate;
    provider->settings().loadFails = c.loadFails;
    auto load = Load(c.id);
    world.StepSeconds(1.2);
    ASSERT_TRUE(load->done);
    EXPECT_FALSE(load->ad);
    ASSERT_TRUE(load->error);
    EXPECT_EQ(load->error->code, c.code);
  }
}

TEST_F(ServicesProviderTest, FillRateDecidesPerLoadFromTheSeededRandomSource) {
  provider->settings().fillRate = 0.5;
  int filled = 0;
  for (int i = 0; i < 40; ++i) {
    auto load = Load("unit-1");
    world.StepSeconds(1.1);
    ASSERT_TRUE(load->done);
    filled += load->ad ? 1 : 0;
  }
  // Half of 40 loads is 20, with a standard deviation of about 3.2. Accepting 6 to 34 proves that
  // both outcomes occur without tying the test to one random sequence.
  EXPECT_GT(filled, 5);
  EXPECT_LT(filled, 35);
}

// What a shown video reports, in order, and on which thread.
struct ShowLog {
  std::vector<std::string> events;
  // Starts true and is cleared by the first event reported from another thread, so it also stays
  // true when nothing was reported.
  bool allOnProviderThread = true;
};

// Registers the events and then shows the video; the other order could miss "opened". The reward
// arrives through the callback given to Show, not through Events, and goes into the same log so
// that its place in the order can be checked.
void Watch(lw::RewardedAd& ad, lw::LocalRewardedVideoProvider* p, std::shared_ptr<ShowLog> log) {
  auto note = [log, p](std::string what) {
    // Taken before posting, for the same reason as in the fixture's Load.
    const bool mine = p->onProviderThread();
    lw::MainThread::Post([log, mine, what] {
      log->allOnProviderThread = log->allOnProviderThread && mine;
      log->events.push_back(what);
    });
  };
  lw::RewardedAd::Events e;
  e.opened = [note] { note("opened"); };
  e.closed = [note] { note("closed"); };
  e.failedToOpen = [note](const lw::AdError&) { note("failedToOpen"); };
  ad.SetEvents(e);
  ad.Show([note](const lw::AdReward&) { note("earned"); });
}

TEST_F(ServicesProviderTest, AWatchedBreakEarnsThenClosesAndHoldsGameTime) {
  auto load = Load("unit-1");
  world.StepSeconds(1.1);
  ASSERT_TRUE(load->ad);
  auto log = std::make_shared<ShowLog>();
  const double gameTime = lw::Time::time();
  Watch(*load->ad, provider.get(), log);
  world.Step();
  lw::VideoBreak* shown = lw::VideoBreak::current();
  ASSERT_NE(shown, nullptr) << "the break is on screen";
  ASSERT_TRUE(shown->countdown);
  // The break was set to 2 seconds and has only just opened.
  EXPECT_EQ(shown->countdown->text, "Reward in 2");
  EXPECT_FALSE(load->ad->CanShow()) << "a video is shown once";
  world.StepSeconds(1.0);
  // A second of stepping has passed, yet game time has barely moved; the tolerance leaves room for
  // the step in which the break opened. The countdown therefore can't depend on game time.
  EXPECT_NEAR(lw::Time::time(), gameTime, 0.05) << "game time stands still under the break";
  // Brings the total to about 2.2 s, past the end of the 2 s break.
  world.StepSeconds(1.2);
  EXPECT_EQ(lw::VideoBreak::current(), nullptr);
  EXPECT_EQ(lw::Time::timeScale(), 1) << "the time scale comes back";
  EXPECT_EQ(log->events, (std::vector<std::string>{"opened", "earned", "closed"}));
  EXPECT_TRUE(log->allOnProviderThread);
}

TEST_F(ServicesProviderTest, ClosingEarlyEarnsNothingAndASecondShowFailsToOpen) {
  auto load = Load("unit-1");
  world.StepSeconds(1.1);
  ASSERT_TRUE(load->ad);
  auto log = std::make_shared<ShowLog>();
  Watch(*load->ad, provider.get(), log);
  // A quarter of the break, so the reward is still out of reach when the close button is pressed.
  world.StepSeconds(0.5);
  lw::GameObject* close = lw::GameObject::Find(lw::kVideoBreakCloseName);
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->GetComponent<lw::Button>()->Press());
  // A few steps let the reports get from the provider's thread to the main thread.
  world.Step(3);
  EXPECT_EQ(log->events, (std::vector<std::string>{"opened", "closed"}));

  // A log of its own, so the second attempt's events don't mix with the first's.
  auto again = std::make_shared<ShowLog>();
  Watch(*load->ad, provider.get(), again);
  world.Step(3);
  EXPECT_EQ(again->events, (std::vector<std::string>{"failedToOpen"}));
  EXPECT_EQ(lw::VideoBreak::current(), nullptr);
}

TEST_F(ServicesProviderTest, ADestroyedVideoReportsNothingMore) {
  auto load = Load("unit-1");
  world.StepSeconds(1.1);
  ASSERT_TRUE(load->ad);
  auto log = std::make_shared<ShowLog>();
  Watch(*load->ad, provider.get(), log);
  world.Step(2);
  load->ad->Destroy();
  // Longer than the whole break, so a reward or a close that was still coming would have shown up.
  world.StepSeconds(3);
  EXPECT_EQ(log->events, (std::vector<std::string>{"opened"}));
}

TEST_F(ServicesProviderTest, AProviderGoneWithWorkPendingDropsIt) {
  bool reported = false;
  // The start report is due after 0.5 s, and the provider is destroyed before any time is stepped.
  // The callback refers to a local variable, so running it after the test had ended would write to
  // a dead stack frame.
  provider->Start([&] { lw::MainThread::Post([&] { reported = true; }); });
  provider.reset();
  world.StepSeconds(1);
  EXPECT_FALSE(reported);
}

}  // namespace
