// The runtime: one engine with its back-end systems, wired in one order for everyone who
// runs the game — the program (windowed and headless), the test world, the ride fixtures
// and the benchmarks. A RuntimeDef says what is in it; the order does not change:
//
//   PollInput    [the frontend's window], [the bot], the input device
//   Dispatch     the UI (layout, pointers, navigation)
//   FixedSteps   [beforePhysics], physics, [afterPhysics]
//   Render       the renderer (the frontend's, the def's, or the null one), audio
//   Commit       [beforeStore], the store (its commit comes last in a frame)
//
// The bot writes the frame's input before the device is polled, so a frame's game code
// reads what the bot decided in that frame. Making the engine puts every class-wide field
// back to its start value (class_state.h); the runtime then seeds the random source,
// applies the def's product settings and installs the store, input and renderer it owns,
// and takes them out again when it goes (the engine first, so OnDestroy still has them).
// Depends on platform/; app/autopilot.h through runtime_bot.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/product_config.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/scripted_input.h"
#include "platform/store/store.h"

namespace lw {
class AudioSystem;
class MemoryStore;
class NullRenderer;
class PhysicsWorld;
class UiSystem;
}  // namespace lw

namespace lw::app {

class Autopilot;
class RunFrontend;

struct RuntimeDef {
  std::vector<SceneDef> buildOrder;
  std::uint64_t seed = 1;
  bool autopilot = false;  // a bot rides (app/autopilot.h)
  bool physics = true;
  bool ui = true;
  bool audio = true;          // an audio system at all
  bool headlessAudio = true;  // on the null back-end, without trying a device
  // The renderer: a frontend's (a window), else `renderer`, else the null one when
  // `nullRenderer`, else none (tests that draw nothing).
  RunFrontend* frontend = nullptr;
  EngineSystem* renderer = nullptr;  // not owned, not installed (its test installs it)
  bool nullRenderer = true;
  std::function<std::unique_ptr<StoreBackend>()> storeMedium;  // null: in memory
  std::optional<ProductSettings> product;  // null: the settings file, on first use
  // Systems of the caller's own, in their places of the frame (timers, the ride report).
  std::vector<EngineSystem*> beforePhysics;
  std::vector<EngineSystem*> afterPhysics;
  std::vector<EngineSystem*> beforeStore;
};

class Runtime {
 public:
  explicit Runtime(RuntimeDef def);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Engine& engine() { return *engine_; }
  Store& store() { return *store_; }
  ScriptedInput& input() { return *input_; }
  MemoryStore* memory() { return memory_; }  // the in-memory medium, when there is one
  Autopilot* autopilot() { return autopilot_; }
  PhysicsWorld* physics() { return physics_.get(); }
  UiSystem* ui() { return ui_.get(); }
  AudioSystem* audio() { return audio_.get(); }

  // Takes the engine down now (its scene's OnDestroy runs); the store and input stay
  // until the runtime goes. Nothing runs on it afterwards.
  void StopEngine();

 private:
  MemoryStore* memory_ = nullptr;
  std::unique_ptr<Store> store_;
  std::unique_ptr<ScriptedInput> ownInput_;
  ScriptedInput* input_ = nullptr;
  std::unique_ptr<NullRenderer> nullRenderer_;
  // Made in runtime_bot.cpp, so the engine-only tools (the thread sanitizer's build) can
  // link a runtime without the game the bot reads.
  std::unique_ptr<EngineSystem> MakeAutopilot();
  std::unique_ptr<EngineSystem> bot_;
  Autopilot* autopilot_ = nullptr;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace lw::app
