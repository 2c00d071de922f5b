// A first start played with the keys alone (a gamepad's d-pad, A and B arrive as the same
// keys): Escape closes the first-run popup, Return takes each screen's default (RIDE, the
// current bike, NEXT, the current location, NEXT, RIDE) into a ride; Escape in the garage
// goes back and Return leaves the main menu again. The first arrow on a screen starts at
// that default. Before, Return did nothing in the garage, and the first arrow there picked
// the wallet's "+" (the coin store).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/headless.h"
#include "testkit/test_world.h"

namespace {

constexpr const char* kTap = "wait 0.1\n";

std::string Key(const std::string& key) {
  return "key down " + key + "\n" + kTap + "key up " + key + "\n";
}

lw::app::RunResult Play(const lw::testkit::TempFolder& data, const std::string& script) {
  lw::app::RunOptions options;
  options.scene = "Splash";
  options.dataDir = data.path().string();
  options.scriptText = script;
  options.seconds = 60;
  return lw::app::RunHeadless(options);
}

const std::string kToTheGarage = "await scene Menu 10\nawait active MainMenu_Panel\nwait 0.5\n" +
                                 Key("Escape") + "wait 0.5\n" + Key("Return") +
                                 "await active GaragePanel 3\nwait 1.5\n";

TEST(MenuKeysFlow, ReturnOnEveryScreenLeadsFromTheFirstStartIntoARide) {
  lw::testkit::TempFolder data;
  const std::string script = kToTheGarage + Key("Escape") + "await active MainMenu_Panel 3\n" +
                             "wait 1\n" + Key("Return") + "await active GaragePanel 3\nwait 1.5\n" +
                             Key("Return") + "await active ModePanel 3\nwait 1\n" + Key("Return") +
                             "await active LocationPanel 3\nwait 1\n" + Key("Return") +
                             "await active VrChoicePanel 3\nwait 1\n" +
                             // The first start rides in VR: head tilt or a gamepad comes next.
                             Key("Return") + "await active GamePadPanel 3\nwait 1\n" +
                             Key("Return") + "await scene Level1 20\nwait 1\nquit\n";
  const lw::app::RunResult run = Play(data, script);
  ASSERT_EQ(run.exitCode, lw::app::kExitOk) << run.error;
  EXPECT_EQ(run.summary["scenes"], (nlohmann::ordered_json{"Splash", "Start", "Menu", "Level1"}));
  EXPECT_EQ(run.summary["store"]["CurrentCar"], 0);
  EXPECT_EQ(run.summary["store"]["CurrentLocation"], 0);
}

TEST(MenuKeysFlow, TheFirstArrowInTheGarageStartsAtTheCurrentBike) {
  lw::testkit::TempFolder data;
  // Nothing lies left of the first bike: the selection stays on it, and Return rides it.
  const std::string script = kToTheGarage + Key("LeftArrow") + "wait 0.3\n" + Key("Return") +
                             "await active ModePanel 3\nquit\n";
  const lw::app::RunResult run = Play(data, script);
  EXPECT_EQ(run.exitCode, lw::app::kExitOk) << run.error;
}

}  // namespace
