// The ride scenes as a player gets them: each builds and rides headless, the autopilot
// gets somewhere, the summary's ride object adds up, and a seed reproduces a ride. Each
// ride is its own process, as a player's session is (the run's class-wide state lives
// as long as the process).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "testkit/process.h"
#include "testkit/test_world.h"

namespace {

using lw::testkit::TempFolder;
using nlohmann::json;

json Ride(const TempFolder& data, const std::string& scene, double seconds, std::uint64_t seed,
          const std::string& script = "") {
  std::string args = "--headless --scene " + scene + " --seconds " + std::to_string(seconds) +
                     " --seed " + std::to_string(seed) + " --data-dir '" + data.path().string() +
                     "'";
  if (script.empty()) {
    args += " --autopilot";
  } else {
    std::ofstream(data / "ride.txt") << script;
    args += " --script '" + (data / "ride.txt").string() + "'";
  }
  const lw::testkit::ProcessOutcome o = lw::testkit::RunLeanway(args);
  EXPECT_EQ(o.code, 0) << args;
  return json::parse(o.out, nullptr, false);
}

// FNV-1a over the values a ride is pinned by.
std::uint64_t Hash(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

TEST(LevelScenes, EveryLocationBuildsAndTheAutopilotRides) {
  for (const char* scene : {"Level1", "Level2", "Level3", "Level4"}) {
    SCOPED_TRACE(scene);
    TempFolder data;
    const json s = Ride(data, scene, 20, 7);
    ASSERT_TRUE(s.is_object());
    const json& ride = s["ride"];
    ASSERT_TRUE(ride.is_object());
    EXPECT_EQ(s["scene"], scene);
    EXPECT_EQ(s["log_errors"], 0);
    EXPECT_GT(ride["distance"].get<double>(), 1000.0);
    EXPECT_GT(ride["top_speed"].get<double>(), 100.0);
    EXPECT_EQ(ride["score"].get<int>(),
              5 * ride["coins"].get<int>() + 100 * ride["close_passes"].get<int>());
    EXPECT_GT(ride["max_live_traffic"].get<int>(), 0);
    EXPECT_EQ(s["events"][0], "GamePlayStart");
  }
}

TEST(LevelScenes, TheSameSeedGivesTheSameRideAndAnotherSeedAnother) {
  TempFolder a, b, c;
  const json first = Ride(a, "Level1", 30, 11);
  const json second = Ride(b, "Level1", 30, 11);
  const json other = Ride(c, "Level1", 30, 12);
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first["ride"], second["ride"]);
  EXPECT_EQ(first["store"], second["store"]);
  EXPECT_EQ(first["events"], second["events"]);
  EXPECT_NE(first["ride"], other["ride"]);
}

TEST(LevelScenes, AScriptedRideIsPinnedByItsHash) {
  // Throttle, a lane change each way, a brake: a change to how the ride behaves under
  // the same input shows here first. Update the constant only for an intended change.
  TempFolder data;
  const json s = Ride(data, "Level2", 25, 3,
                      "key down W\nwait 3\naxis Horizontal 1\nwait 0.5\naxis Horizontal 0\n"
                      "wait 4\naxis Horizontal -1\nwait 0.5\naxis Horizontal 0\nwait 6\n"
                      "key up W\nkey down S\nwait 1\nkey up S\nkey down W\nwait 9\n");
  ASSERT_TRUE(s.is_object());
  const json& ride = s["ride"];
  char pinned[160];
  std::snprintf(pinned, sizeof pinned, "%.3f/%.3f/%d/%d/%d", ride["distance"].get<double>(),
                ride["top_speed"].get<double>(), ride["score"].get<int>(),
                ride["max_live_traffic"].get<int>(), ride["crashes"].get<int>());
  EXPECT_GT(ride["distance"].get<double>(), 1000.0) << pinned;
  // Last changed when the road got five lanes (one on the start line x = 0, so riding
  // straight on meets traffic) and two lane changers among the traffic templates: the
  // vehicles drive other lanes, the coins lie in other lanes, and this ride now ends one
  // lane change in a crash.
  EXPECT_EQ(Hash(pinned), 4914439333593645160ull) << "ride now: " << pinned;
}

}  // namespace
