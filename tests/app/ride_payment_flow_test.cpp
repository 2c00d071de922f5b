// A ride's coins on the ways out of a run, played headless through keys and presses. On
// every third run end the rating panel holds the payment back until it closes; a player
// who pauses there and picks MENU or RETRY, or quits the game, has still finished the run
// and gets its coins, once. A run left before its end keeps forfeiting them.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/headless.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "ride/game_play_manager.h"
#include "testkit/test_world.h"

namespace {

using lw::app::RunHeadless;
using lw::app::RunOptions;
using lw::app::RunResult;
using lw::testkit::TempFolder;

constexpr int kWalletBefore = 100;

// Full throttle, weaving across the lanes until traffic ends the run.
std::string RideUntilTheEnd(const std::string& awaitName) {
  std::ostringstream s;
  s << "key down W\nwait 4\n";
  for (int i = 0; i < 40; ++i)
    s << "key down A\nwait 0.5\nkey up A\nkey down D\nwait 0.5\nkey up D\n";
  s << "key up W\nawait active " << awaitName << " 60\nwait 0.5\n";
  return s.str();
}

const std::string kPause = "key down Escape\nwait 0.1\nkey up Escape\nwait 0.5\n";

// A direct ride whose first run end is the program's third (two runs ended before), on a
// wallet of kWalletBefore coins whose starting coins were granted long ago.
RunResult RideToTheRatingPrompt(const TempFolder& data, const std::string& thenScript) {
  {
    lw::Store store(std::make_unique<lw::SqliteStore>(data / lw::kStoreFileName));
    store.SetInt("TotalCurrency", kWalletBefore);
    store.SetInt("ONETIMECASH", 1);
  }
  RunOptions options;
  options.atStart = [](lw::Engine&) { GamePlayManager::isRateusShow = 2; };
  options.scene = "Level1";
  options.dataDir = data.path().string();
  options.scriptText = RideUntilTheEnd("RateClose") + thenScript;
  options.seconds = 150;
  return RunHeadless(options);
}

void ExpectPaidOnce(const RunResult& r) {
  ASSERT_EQ(r.exitCode, lw::app::kExitOk) << r.error;
  const auto& ride = r.summary.at("ride");
  EXPECT_EQ(ride.at("ended"), "GamePlayEnd-NonVR");
  const int score = ride.at("score").get<int>();
  ASSERT_GT(score, 0) << "the run picked up nothing";
  EXPECT_EQ(ride.at("wallet_before"), kWalletBefore);
  const auto& store = r.summary.at("store");
  ASSERT_TRUE(store.contains("TotalCurrency")) << "the run's " << score << " coins were dropped";
  EXPECT_EQ(store.at("TotalCurrency"), kWalletBefore + score) << "paid once";
  EXPECT_FALSE(store.contains("RateUsDone")) << "the player did not rate";
  EXPECT_EQ(r.summary["log_errors"], 0);
}

TEST(RidePaymentFlow, PausingOnTheRatingPromptAndLeavingToTheMenuPaysTheRun) {
  TempFolder data;
  const RunResult r = RideToTheRatingPrompt(
      data, kPause + "press MenuButton\nawait scene Menu 20\nwait 0.5\nquit\n");
  EXPECT_EQ(r.summary["scenes"], (nlohmann::ordered_json{"Level1", "Menu"}));
  ExpectPaidOnce(r);
}

TEST(RidePaymentFlow, PausingOnTheRatingPromptAndRetryingPaysTheRun) {
  TempFolder data;
  // The retried run is left at once, before it could score or end.
  const RunResult r = RideToTheRatingPrompt(data, kPause + "press RetryButton\nwait 0.05\nquit\n");
  EXPECT_EQ(r.summary["scenes"], (nlohmann::ordered_json{"Level1", "Level1"}));
  ExpectPaidOnce(r);
}

TEST(RidePaymentFlow, QuittingTheGameOnTheRatingPromptPaysTheRun) {
  TempFolder data;
  ExpectPaidOnce(RideToTheRatingPrompt(data, "quit\n"));
}

TEST(RidePaymentFlow, ClosingTheRatingPromptPaysOnceAndARunLeftBeforeItsEndPaysNothing) {
  TempFolder data;
  // Closed: the result follows and pays; leaving from the result pays nothing more.
  RunResult r =
      RideToTheRatingPrompt(data, "press RateClose\nawait active DoubleCancel 5\n" + kPause +
                                      "press MenuButton\nawait scene Menu 20\nquit\n");
  ExpectPaidOnce(r);

  // Left from the pause panel mid-run: forfeit.
  RunOptions options;
  options.scene = "Level1";
  options.dataDir = data.path().string();
  options.scriptText =
      "key down W\nwait 6\n" + kPause + "press MenuButton\nawait scene Menu 20\nquit\n";
  options.seconds = 30;
  r = RunHeadless(options);
  ASSERT_EQ(r.exitCode, lw::app::kExitOk) << r.error;
  EXPECT_EQ(r.summary.at("ride").at("ended"), nullptr);
  EXPECT_FALSE(r.summary.at("store").contains("TotalCurrency")) << "nothing paid";
}

}  // namespace
