// The whole game headless, as a player goes through it: Splash → Start → Menu → garage →
// mode → location → phone screen → Level1 → crashes until the run ends → back to the
// menu, with the wallet grown by the run's coins; then a second start of the program,
// which writes none of the first-run keys again.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/headless.h"
#include "testkit/menu_paths.h"
#include "testkit/test_world.h"

namespace {

using lw::app::RunHeadless;
using lw::app::RunOptions;
using lw::app::RunResult;
using lw::testkit::TempFolder;

constexpr int kFirstTimeCash = 1000;  // the menu's one-time starting coins
constexpr int kFirstRunBonus = 500;   // the VR introduction's bonus

// Full throttle, weaving across the lanes until traffic ends the run, then the result
// panels and back to the menu.
std::string RideUntilTheEnd() {
  std::ostringstream s;
  s << "key down W\nwait 4\n";
  for (int i = 0; i < 40; ++i)
    s << "key down A\nwait 0.5\nkey up A\nkey down D\nwait 0.5\nkey up D\n";
  s << "key up W\n"
       "await active DoubleCancel 60\n"
       "press DoubleCancel\n"
       "wait 1\n"
       "press MenuButton\n"
       "await scene Menu 20\n"
       "await active MainMenu_Panel\n"
       "wait 1\n"
       "quit\n";
  return s.str();
}

RunResult RunGame(const TempFolder& data, const std::string& script, double seconds) {
  RunOptions options;
  options.scene = "Splash";
  options.dataDir = data.Path().string();
  options.scriptText = script;
  options.seconds = seconds;
  return RunHeadless(options);
}

TEST(MenuFlow, FromSplashThroughTheMenuToARideAndBackWithTheRunsCoins) {
  TempFolder data;
  const RunResult first =
      RunGame(data, std::string(lw::testkit::kMenuToLevel1) + RideUntilTheEnd(), 240);
  ASSERT_EQ(first.exitCode, lw::app::kExitOk) << first.error;
  const auto& s = first.summary;
  EXPECT_EQ(s["scenes"], (nlohmann::ordered_json{"Splash", "Start", "Menu", "Level1", "Menu"}));
  EXPECT_EQ(s["scene"], "Menu");
  const auto& events = s["events"];
  for (const char* e : {"GameSplash", "GamePlayStart", "GamePlayEnd-NonVR"}) {
    EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;
  }
  const auto& ride = s["ride"];
  EXPECT_EQ(ride["ended"], "GamePlayEnd-NonVR");
  EXPECT_GE(ride["crashes"].get<int>(), 1);
  const int coins = ride["score"].get<int>();
  EXPECT_GT(coins, 0);
  const auto& store = s["store"];
  // The run manager pays the run's coins at the end; declining the double-coin offer
  // completes it, which credits the run's coins once more.
  const int grown = store["TotalCurrency"].get<int>() - (kFirstTimeCash + kFirstRunBonus);
  EXPECT_TRUE(grown == coins || grown == 2 * coins) << grown << " for a run of " << coins;
  EXPECT_EQ(store["VrMode"], 0) << "the phone screen was chosen";
  EXPECT_EQ(store["CurrentLocation"], 0);
  EXPECT_EQ(store["FirstTime"], 1);
  EXPECT_EQ(s["log_errors"], 0);

  // A second start of the program: the first-run keys and the starting coins stay as
  // they are (the store summary lists only keys written during the run).
  const RunResult second =
      RunGame(data, "await scene Menu 10\nawait active MainMenu_Panel\nwait 1\nquit\n", 20);
  ASSERT_EQ(second.exitCode, lw::app::kExitOk) << second.error;
  const auto& again = second.summary["store"];
  for (const char* key : {"FirstTime", "ControllerType", "SteerMode", "VrMode", "Music", "Level0",
                          "DriveType0", "ThrottleMode", "Vibrate", "MusicVolume", "FXVolume",
                          "SteerSpeed", "Bike0", "TotalCurrency", "ONETIMECASH"}) {
    EXPECT_FALSE(again.contains(key)) << key << " was written again";
  }
}

}  // namespace
