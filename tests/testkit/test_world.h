// The shared test kit: a small world to drive game code frame by frame, plus helpers
// most tests want (a log capture, a temporary folder, an environment variable set for
// one test). Tests, benchmarks and tools all step the world the same way: frames of
// exactly 1/60 s on a virtual clock.
//
//   lw::testkit::TestWorld world({{"Demo", DemoSceneSteps}});
//   world.Load("Demo");
//   world.input().SetKey(lw::KeyCode::Space, true);
//   world.Step(2);
//   EXPECT_EQ(world.store().GetInt("DemoJumps"), 1);
//   EXPECT_EQ(world.log().errors(), 0);
//
// Depends on platform/core, platform/input, platform/store, platform/services, GoogleTest.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/runtime.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/scripted_input.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"

namespace lw::testkit {

// Keeps every log line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int Count(LogLevel level) const;
  int errors() const { return Count(LogLevel::Error); }
  int warnings() const { return Count(LogLevel::Warning); }
  // True if some line of at least `level` contains `text`.
  bool Contains(std::string_view text, LogLevel level = LogLevel::Info) const;
  const std::vector<std::pair<LogLevel, std::string>>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  int id_ = 0;
  std::vector<std::pair<LogLevel, std::string>> lines_;
};

// A fresh folder under the test temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Sets (or with nullopt unsets) an environment variable, restoring it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// The program's runtime (app/runtime.h) with an in-memory store installed as PlayerPrefs,
// a ScriptedInput installed as Input, the random source seeded, and a log capture. Its new
// engine starts every class-wide field as a fresh program would (platform/core/class_state.h).
// A plain world has input and store only; `Def` asks for physics, UI, audio, the bot or a
// renderer, in the program's own order.
// The destructor removes the engine first (so OnDestroy still sees store and input),
// then uninstalls input and store.
class TestWorld {
 public:
  static constexpr double kFrameTime = 1.0 / 60.0;
  static constexpr std::uint64_t kSeed = 1;

  explicit TestWorld(std::vector<SceneDef> buildOrder = {}, std::uint64_t seed = kSeed);
  explicit TestWorld(app::RuntimeDef def);
  // A plain world's runtime: no physics, UI, audio or renderer.
  static app::RuntimeDef Def(std::vector<SceneDef> buildOrder = {}, std::uint64_t seed = kSeed);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  Engine& engine() { return runtime_->engine(); }
  Store& store() { return runtime_->store(); }
  MemoryStore& medium() { return *runtime_->memory(); }  // what the store has committed
  ScriptedInput& input() { return runtime_->input(); }
  app::Runtime& runtime() { return *runtime_; }
  LogCapture& log() { return log_; }

  // A fresh start of the program: a new runtime (class-wide state back to its start
  // values, a new empty store and input) from the same def; the systems the test added
  // come along.
  void Restart();

  bool Load(const std::string& scene);  // builds the scene now; false if unknown
  void Step(int frames = 1);            // frames of 1/60 s
  void StepSeconds(double seconds);     // round(seconds * 60) frames
  // Steps until `done` holds (checked before each frame); false after maxFrames.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);

 private:
  void Start();

  app::RuntimeDef def_;
  LogCapture log_;
  std::vector<EngineSystem*> own_;  // the runtime's systems, not the test's
  std::unique_ptr<app::Runtime> runtime_;
};

}  // namespace lw::testkit
