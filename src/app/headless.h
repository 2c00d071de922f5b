// The headless runner: runs one scene on the null back-ends with the virtual clock at
// exactly 60 frames per second, drives it from a script, and sums up what happened as
// one JSON object:
//
//   {"scene": "Demo2", "frames": 180, "seconds": 3.0, "scenes": ["Demo", "Demo2"],
//    "events": ["DemoStart", "Demo2Start"], "links": [], "store": {"DemoTicks": 2,
//    "Gone": null}, "log_errors": 0}
//
// plus "error" when the run failed (an await timed out, or the run ended while one was
// waiting). `store` holds every key written during the run with its final value, null
// for an erased key; `links` every link the run would have opened, in order (a headless
// run opens none). The store, the log file (leanway.log) and the analytics file live
// in the data folder. Callable from tests: nothing is printed on stdout here.
// Depends on platform/, scenes/build_order.h, rewards/ (the ad service), app/script.h and
// nlohmann_json.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/product_config.h"
#include "platform/core/scene.h"

namespace lw {
class Engine;
class EngineSystem;
class ScriptedInput;
class StoreBackend;
}  // namespace lw

namespace lw::app {

inline constexpr std::uint64_t kDefaultSeed = 1;
inline constexpr double kDefaultSeconds = 10;
inline constexpr const char* kLogFileName = "leanway.log";

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRunFailed = 1;  // a failed await; the summary says why
inline constexpr int kExitUsage = 2;      // bad options, unknown scene, bad script

// What a run drives besides the engine: nothing for a headless run, the window, its
// input and the OpenGL renderer for a desktop one (app/desktop.h). The runner calls it
// at these points; the defaults are the headless behaviour.
class RunFrontend {
 public:
  virtual ~RunFrontend() = default;
  // The input back-end of the run (null: the runner's own ScriptedInput).
  virtual ScriptedInput* input() { return nullptr; }
  // Once the engine exists, before the input and store systems are added.
  virtual void Attach(Engine& engine) {}
  // The clock step of the next frame, in seconds (may wait for it first).
  virtual double NextFrameTime();
  // False when the run uses the real clock, whose seconds the summary then adds up.
  virtual bool fixedClock() const { return true; }
  // After each frame; false ends the run (the window was closed).
  virtual bool FrameDone(Engine& engine) { return true; }
  // After the last frame, while its scene is still there; false fails the run, with why.
  virtual bool Finish(Engine& engine, std::string& error) { return true; }
};

struct RunOptions {
  std::string scene;  // empty: the first scene of the build order
  double seconds = kDefaultSeconds;
  std::string scriptPath;                 // a script file, or...
  std::optional<std::string> scriptText;  // ...the script itself (tests)
  std::string dataDir;                    // empty: $LEANWAY_DATA_DIR, then the usual place
  std::uint64_t seed = kDefaultSeed;
  bool autopilot = false;
  std::vector<SceneDef> buildOrder;  // empty: BuildOrder()
  // "VrMode" reads 1 during the run; the stored value (or its absence) is put back after.
  bool vr = false;
  RunFrontend* frontend = nullptr;  // null: headless, on the null renderer
  // Tests and tools: product settings for this run instead of the settings file.
  std::optional<ProductSettings> product;
  // Tests: called once the engine is made, before the first scene is built (to set what a
  // program would have carried over from earlier in its run).
  std::function<void(Engine&)> atStart;
  // Tests: called after the last frame, while its scene is still there.
  std::function<void(Engine&)> atEnd;
  // Tests: wraps the store's file medium (to count or cut short its commits).
  std::function<std::unique_ptr<StoreBackend>(std::unique_ptr<StoreBackend>)> wrapStore;
  // Benchmarks: systems of their own just before and after physics (step timers).
  std::vector<EngineSystem*> beforePhysics;
  std::vector<EngineSystem*> afterPhysics;
  // Tests: called after each frame (to look at it, or post what comes next).
  std::function<void(Engine&)> afterFrame;
};

struct RunResult {
  int exitCode = kExitOk;
  nlohmann::ordered_json summary;  // in the order above; null when the run could not start
  std::string error;               // why it failed or could not start, for stderr
};

RunResult RunHeadless(const RunOptions& options);

// The summary as printed: one JSON object, texts that are not UTF-8 repaired.
std::string DumpSummary(const nlohmann::ordered_json& summary);

}  // namespace lw::app
