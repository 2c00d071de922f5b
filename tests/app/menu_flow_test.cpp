// The whole game headless, as a player goes through it: Splash → Start → Menu → garage →
// mode → location → phone screen → Level1 → crashes until the run ends → back to the
// menu, with the wallet grown by the run's coins; then a second start of the program,
// which writes none of the first-run keys again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/headless.h"
#include "platform/core/game_object.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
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

RunResult RunGame(const TempFolder& data, const std::string& script, double seconds,
                  std::function<void(lw::Engine&)> atEnd = {}) {
  RunOptions options;
  options.atEnd = std::move(atEnd);
  options.scene = "Splash";
  options.dataDir = data.path().string();
  options.scriptText = script;
  options.seconds = seconds;
  return RunHeadless(options);
}

TEST(MenuFlow, FromSplashThroughTheMenuToARideAndBackWithTheRunsCoins) {
  TempFolder data;
  // The menu's wallet label when the run ends, back in the menu after the ride.
  std::string label = "(no wallet label)";
  int stored = -1;
  const RunResult first = RunGame(data, std::string(lw::testkit::kMenuToLevel1) + RideUntilTheEnd(),
                                  240, [&](lw::Engine&) {
                                    if (lw::GameObject* go = lw::GameObject::Find("CoinLabel")) {
                                      if (auto* text = go->GetComponent<lw::Text>())
                                        label = text->text;
                                    }
                                    stored = lw::PlayerPrefs::GetInt("TotalCurrency", 0);
                                  });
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
  EXPECT_EQ(grown, 2 * coins) << "for a run of " << coins;
  // The first-run bonus was a counted change in the first menu; the menu after the ride
  // must still end its label on the stored balance (it used to count to 0).
  EXPECT_EQ(stored, store["TotalCurrency"].get<int>());
  EXPECT_EQ(label, std::to_string(stored));
  EXPECT_EQ(ride["wallet_before"], kFirstTimeCash + kFirstRunBonus)
      << "the wallet as the ride began";
  EXPECT_EQ(ride["wallet_after"], stored);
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
