// The menu benchmark, headless: how long from process start (main) until the first menu
// frame a player can act on (Btn_Next pressable), and how long the menu → ride load takes
// (from the frame the ride's asynchronous load starts to the first frame of Level1), in
// wall time, with the frames each took. The first run pays one-time costs (synthesized
// music, the store file); later runs in the same process show the warm figures.
// Aim: menu interactive within 500 ms. Prints one JSON line last.
//   bench_menu [--runs N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless.h"
#include "bench_cpus.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_system.h"
#include "testkit/menu_paths.h"

namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point kProcessStart = Clock::now();  // before main, with the statics

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Watches every frame of a run for the two moments.
class Timing final : public lw::app::RunFrontend {
 public:
  explicit Timing(Clock::time_point start) : start_(start) {}

  bool FrameDone(lw::Engine& engine) override {
    frames_++;
    const std::string scene = engine.activeScene().name();
    if (interactiveMs < 0 && scene == "Menu" &&
        !lw::UiSystem::FindPressableButtons("Btn_Next").empty()) {
      interactiveMs = Ms(Clock::now() - start_);
      interactiveFrames = frames_;
    }
    if (scene == "Menu" && engine.sceneChangePending() && loadStart_ == Clock::time_point{}) {
      loadStart_ = Clock::now();
      loadStartFrame_ = frames_;
    }
    if (scene == "Level1" && rideMs < 0 && loadStart_ != Clock::time_point{}) {
      rideMs = Ms(Clock::now() - loadStart_);
      rideFrames = frames_ - loadStartFrame_;
    }
    return true;
  }

  double interactiveMs = -1, rideMs = -1;
  long interactiveFrames = 0, rideFrames = 0;

 private:
  Clock::time_point start_;
  Clock::time_point loadStart_{};
  long frames_ = 0, loadStartFrame_ = 0;
};

const std::string kScript = std::string(lw::testkit::kMenuToLevel1) + "wait 0.1\nquit\n";

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  }
  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("leanway-bench-menu-" + std::to_string(::getpid()));

  std::vector<double> warmInteractive, warmRide;
  double coldInteractive = -1, coldRide = -1;
  long interactiveFrames = 0, rideFrames = 0;
  for (int run = 0; run < runs; ++run) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Timing timing(run == 0 ? kProcessStart : Clock::now());
    lw::app::RunOptions options;
    options.scene = "Splash";
    options.seconds = 30;
    options.scriptText = kScript;
    options.dataDir = data.string();
    options.frontend = &timing;
    const lw::app::RunResult result = lw::app::RunHeadless(options);
    if (result.exitCode != lw::app::kExitOk || timing.interactiveMs < 0 || timing.rideMs < 0) {
      std::fprintf(stderr, "bench_menu: run %d failed: %s\n", run, result.error.c_str());
      return 1;
    }
    std::printf(
        "run %d: menu interactive %.1f ms (%ld frames), menu -> ride %.1f ms (%ld frames)\n", run,
        timing.interactiveMs, timing.interactiveFrames, timing.rideMs, timing.rideFrames);
    if (run == 0) {
      coldInteractive = timing.interactiveMs;
      coldRide = timing.rideMs;
    } else {
      warmInteractive.push_back(timing.interactiveMs);
      warmRide.push_back(timing.rideMs);
    }
    interactiveFrames = timing.interactiveFrames;
    rideFrames = timing.rideFrames;
  }
  std::filesystem::remove_all(data);
  std::printf(
      "{\"bench\": \"menu\", \"startup_to_menu_ms\": %.1f, \"startup_aim_ms\": 500, "
      "\"startup_within_aim\": %s, \"warm_menu_ms_p50\": %.1f, \"menu_frames\": %ld, "
      "\"menu_to_ride_ms\": %.1f, \"warm_menu_to_ride_ms_p50\": %.1f, \"ride_load_frames\": %ld, "
      "\"frame_budget_ms\": 16.67, \"cpus\": %d}\n",
      coldInteractive, coldInteractive <= 500 ? "true" : "false", Median(warmInteractive),
      interactiveFrames, coldRide, Median(warmRide), rideFrames, BenchCpus());
  return 0;
}
