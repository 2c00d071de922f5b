// The ride benchmark: the autopilot rides Level1 headless at 60 frames per second and
// every frame's cost (logic plus physics) is timed. Prints p50 and p99 in microseconds (of
// the whole frame, of its physics steps with their callbacks, and of the rest), the share
// of the 16.67 ms frame budget, simulated seconds per wall second, how many of the seconds
// were ridden (the bike moving, no panel up) against parked on a panel (result, rating,
// revive, pause) or stopped (a fall, a respawn), and the peak memory; with --minutes 60 it
// is the soak run (live objects and memory each minute). --traffic N rides the scene with N
// traffic managers instead of one (each a little further ahead than the last): N times the
// spawners, a road N times as busy at a given speed (the ride is the same from run to run).
// --repeat R rides it R times and takes each frame's least time over the rides (they must
// ride alike): on a loaded machine that leaves out what other programs cost the frames.
//   bench_ride [--minutes M] [--scene NAME] [--traffic N] [--repeat R]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/headless.h"
#include "bench_cpus.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "scenes/build_order.h"
#include "scenes/level_scenes.h"
#include "scenes/traffic_prefabs.h"

namespace {

// A line of /proc/self/status in kB: "VmRSS" now, "VmHWM" the peak so far.
long StatusKb(const char* key = "VmRSS") {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(key) + ":";
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return 0;
}
long RssKb() { return StatusKb(); }

// What the ride was doing in a frame: ridden, parked on a panel, or stopped without one.
enum class Doing { kRiding, kPanel, kStopped };

Doing WhatTheRideDoes(std::string& panelName) {
  if (GamePlayManager* m = GamePlayManager::Static.get()) {
    for (const lw::Ref<lw::GameObject>* panel :
         {&m->endDialog, &m->endDialog_VR, &m->DoubleCoin, &m->RateUsDialouge, &m->RevieDialouge,
          &m->pauseMenu, &m->RewardErrorDialouge, &m->WifiErrorDialouge}) {
      if (*panel && (*panel)->activeInHierarchy()) {
        panelName = (*panel)->name;
        return Doing::kPanel;
      }
    }
  }
  BikeController* bike = BikeController::Static.get();
  const bool moving = bike && bike->currentSpeed > 1 && lw::Time::timeScale() > 0;
  return moving ? Doing::kRiding : Doing::kStopped;
}

using Clock = std::chrono::steady_clock;

// Brackets the physics system's fixed steps: the runtime runs `open` just before physics
// and `close` just after it, so the time between their FixedStep calls is the physics
// step with its callbacks.
struct StepTimer {
  struct Open final : lw::EngineSystem {
    StepTimer* timer;
    void FixedStep(float) override { timer->start = Clock::now(); }
  };
  struct Close final : lw::EngineSystem {
    StepTimer* timer;
    void FixedStep(float) override {
      timer->frameUs +=
          std::chrono::duration<double, std::micro>(Clock::now() - timer->start).count();
    }
  };
  Open open;
  Close close;
  Clock::time_point start;
  double frameUs = 0;
  StepTimer() {
    open.timer = this;
    close.timer = this;
  }
};

class Timing : public lw::app::RunFrontend {
 public:
  std::vector<double> us;
  std::vector<double> physicsUs;  // of the same frames
  std::size_t maxObjects = 0;
  std::size_t framesPerMinute = 3600;
  std::size_t ridden = 0, onPanel = 0, stopped = 0;  // frames
  std::map<std::string, std::size_t> panels;         // frames on each
  std::size_t trafficSum = 0, trafficSamples = 0;    // live traffic, once a second

  lw::EngineSystem* open() { return &steps_.open; }
  lw::EngineSystem* close() { return &steps_.close; }

  double NextFrameTime() override {
    steps_.frameUs = 0;
    start_ = Clock::now();
    return 1.0 / 60;
  }
  bool FrameDone(lw::Engine& engine) override {
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start_).count());
    physicsUs.push_back(steps_.frameUs);
    std::string panel;
    switch (WhatTheRideDoes(panel)) {
      case Doing::kRiding:
        ++ridden;
        break;
      case Doing::kPanel:
        ++onPanel;
        ++panels[panel];
        break;
      case Doing::kStopped:
        ++stopped;
        break;
    }
    if (us.size() % 60 == 0) {  // once a second: the walk would cost the next frame its caches
      trafficSum += lw::GameObject::FindGameObjectsWithTag("Traffic Car").size();
      ++trafficSamples;
    }
    const std::size_t objects = engine.activeScene().objectCount();
    maxObjects = std::max(maxObjects, objects);
    if (us.size() % framesPerMinute == 0) {
      std::printf("minute %zu: %zu live objects, rss %ld kB\n", us.size() / framesPerMinute,
                  objects, RssKb());
    }
    return true;
  }

 private:
  Clock::time_point start_;
  StepTimer steps_;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// The build order with the ride scene `scene` carrying `sets` traffic managers; the extra
// ones spawn 25 units further ahead each, so their vehicles do not land on each other.
std::vector<lw::SceneDef> BusierBuildOrder(const std::string& scene, int sets) {
  std::vector<lw::SceneDef> order = BuildOrder();
  for (const LevelTuning& level : AllLevelTunings()) {
    if (level.name != scene) continue;
    for (lw::SceneDef& def : order) {
      if (def.name != scene) continue;
      TrafficTuning traffic = level.traffic;
      traffic.look = level.location;
      def.steps = [steps = def.steps, traffic, sets] {
        std::vector<lw::SceneStep> all = steps();
        all.push_back([traffic, sets] {
          for (int k = 1; k < sets; ++k) {
            TrafficTuning further = traffic;
            further.spawnDistance += 25.0f * static_cast<float>(k);
            BuildTrafficManager(further);
          }
        });
        return all;
      };
    }
  }
  return order;
}

}  // namespace

int main(int argc, char** argv) {
  double minutes = 10;
  std::string scene = "Level1";
  int traffic = 1;
  int repeat = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--repeat")) repeat = std::max(1, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--minutes")) minutes = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--scene")) scene = argv[i + 1];
    if (!std::strcmp(argv[i], "--traffic")) traffic = std::max(1, std::atoi(argv[i + 1]));
  }
  setenv("ALSOFT_DRIVERS", "null", 0);
  lw::Log::SetConsoleLevel(lw::LogLevel::Error);
  char dir[] = "/tmp/leanway-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;

  lw::app::RunOptions options;
  options.scene = scene;
  options.seconds = minutes * 60;
  options.autopilot = true;
  options.dataDir = dir;
  options.seed = 1;
  if (traffic > 1) options.buildOrder = BusierBuildOrder(scene, traffic);
  Timing timing;
  options.frontend = &timing;
  options.beforePhysics = {timing.open()};
  options.afterPhysics = {timing.close()};
  const long rssBefore = RssKb();
  const auto t0 = std::chrono::steady_clock::now();
  const lw::app::RunResult r = lw::app::RunHeadless(options);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::filesystem::remove_all(dir);
  if (r.exitCode != 0) {
    std::fprintf(stderr, "ride failed: %s\n", r.error.c_str());
    return 1;
  }
  int runs = 1;
  for (int k = 1; k < repeat; ++k) {
    char again[] = "/tmp/leanway-bench-XXXXXX";
    if (!mkdtemp(again)) return 1;
    lw::app::RunOptions more = options;
    more.dataDir = again;
    Timing next;
    more.frontend = &next;
    more.beforePhysics = {next.open()};
    more.afterPhysics = {next.close()};
    const lw::app::RunResult r2 = lw::app::RunHeadless(more);
    std::filesystem::remove_all(again);
    if (r2.exitCode != 0 || r2.summary["ride"] != r.summary["ride"] ||
        next.us.size() != timing.us.size()) {
      std::fprintf(stderr, "ride %d rode differently from the first; its frames are left out\n",
                   k + 1);
      continue;
    }
    ++runs;
    for (std::size_t i = 0; i < timing.us.size(); ++i) {
      timing.us[i] = std::min(timing.us[i], next.us[i]);
      timing.physicsUs[i] = std::min(timing.physicsUs[i], next.physicsUs[i]);
    }
  }
  const double p50 = Percentile(timing.us, 0.50);
  const double p99 = Percentile(timing.us, 0.99);
  // The first frame ran before the step timer was complete.
  std::vector<double> physics, rest;
  for (std::size_t i = 1; i < timing.us.size(); ++i) {
    physics.push_back(timing.physicsUs[i]);
    rest.push_back(timing.us[i] - timing.physicsUs[i]);
  }
  const double phys50 = Percentile(physics, 0.50), phys99 = Percentile(physics, 0.99);
  const double simulated = static_cast<double>(timing.us.size()) / 60.0;
  const double meanTraffic = timing.trafficSamples ? static_cast<double>(timing.trafficSum) /
                                                         static_cast<double>(timing.trafficSamples)
                                                   : 0;
  std::printf(
      "%s, %.0f s of game time in %.1f s: %zu frames, most live objects %zu, live traffic %.0f "
      "on average\n",
      scene.c_str(), simulated, wall, timing.us.size(), timing.maxObjects, meanTraffic);
  std::printf("ride: %s\n", r.summary["ride"].dump().c_str());
  const long peak = StatusKb("VmHWM");
  std::printf("rss before %ld kB, after %ld kB, peak %ld kB\n", rssBefore, RssKb(), peak);
  const double riddenS = static_cast<double>(timing.ridden) / 60.0;
  const double panelS = static_cast<double>(timing.onPanel) / 60.0;
  const double stoppedS = static_cast<double>(timing.stopped) / 60.0;
  const double share = simulated > 0 ? riddenS / simulated : 0;
  std::printf(
      "ridden %.0f s of %.0f (%.0f%%), parked on a panel %.0f s, stopped (falls, respawns) %.0f "
      "s\n",
      riddenS, simulated, 100 * share, panelS, stoppedS);
  for (const auto& [name, frames] : timing.panels) {
    std::printf("  on %s: %.1f s\n", name.c_str(), static_cast<double>(frames) / 60.0);
  }
  std::printf(
      "frame: p50 %.1f us, p99 %.1f us; physics steps of a frame: p50 %.1f us, p99 %.1f us; "
      "the rest: p50 %.1f us, p99 %.1f us\n",
      p50, p99, phys50, phys99, Percentile(rest, 0.50), Percentile(rest, 0.99));
  std::printf(
      "{\"bench\":\"ride\",\"p50_us\":%.1f,\"p99_us\":%.1f,\"physics_p50_us\":%.1f,"
      "\"physics_p99_us\":%.1f,\"budget_share\":%.4f,\"realtime_factor\":%.1f,\"cpus\":%d,"
      "\"game_s\":%.1f,\"ridden_s\":%.1f,\"panel_s\":%.1f,\"stopped_s\":%.1f,"
      "\"ridden_share\":%.3f,\"peak_rss_kb\":%ld,\"traffic_sets\":%d,"
      "\"max_live_traffic\":%d,\"mean_live_traffic\":%.1f,\"runs\":%d}\n",
      p50, p99, phys50, phys99, p99 / (1e6 / 60.0), simulated / wall, BenchCpus(), simulated,
      riddenS, panelS, stoppedS, share, peak, traffic,
      r.summary["ride"].is_object() ? r.summary["ride"].value("max_live_traffic", 0) : 0,
      meanTraffic, runs);
  return 0;
}
