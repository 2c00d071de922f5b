// The live traffic the autopilot sees and the summary counts comes from the engine's kept
// list of "Traffic Car" objects: through a ride straight into the traffic, with spawns,
// removals, crashes (traffic frozen) and respawns (traffic cleared around the bike), the
// kept list holds, every frame, exactly the vehicles a walk over every object finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/headless.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "testkit/test_world.h"

namespace {

TEST(TrafficCountFlow, TheKeptListMatchesTheTagSearchThroughCrashesAndRespawns) {
  lw::testkit::TempFolder data;
  lw::testkit::ScopedEnv quiet("ALSOFT_DRIVERS", "null");
  int frames = 0, mismatches = 0, most = 0;
  std::string firstMismatch;
  lw::app::RunOptions options;
  options.scene = "Level1";
  options.seconds = 60;
  options.seed = 3;
  options.scriptText = "key down W\nwait 60\n";  // no steering: it meets the traffic
  options.dataDir = data.path().string();
  options.afterFrame = [&](lw::Engine& engine) {
    ++frames;
    const std::vector<lw::GameObject*> walked = engine.FindGameObjectsWithTag("Traffic Car");
    most = std::max(most, static_cast<int>(walked.size()));
    if (engine.TaggedObjects("Traffic Car") != walked ||
        engine.TaggedCount("Traffic Car") != walked.size()) {
      if (mismatches++ == 0) firstMismatch = "frame " + std::to_string(frames);
    }
  };
  const lw::app::RunResult run = lw::app::RunHeadless(options);
  ASSERT_EQ(run.exitCode, lw::app::kExitOk) << run.error;
  const auto& ride = run.summary["ride"];
  ASSERT_TRUE(ride.is_object());
  EXPECT_EQ(mismatches, 0) << "first at " << firstMismatch;
  // The ride went through what can change the traffic.
  EXPECT_GT(ride["crashes"].get<int>(), 0);
  EXPECT_GT(ride["respawns"].get<int>(), 0);
  EXPECT_GT(most, 10);
  EXPECT_EQ(ride["max_live_traffic"].get<int>(), most);
}

}  // namespace
