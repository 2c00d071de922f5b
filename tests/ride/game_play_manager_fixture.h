// A small ride scene for the run manager's tests: the run-manager object from the ride
// HUD builder in scenes named "Level1", "Level2", "Level3" and a "Menu" scene, in a test
// world (in-memory store, scripted input), stepped at 64 frames per second (so half a
// second is exactly 32 frames). Extra objects of a test go in through `extra`, rebuilt with every
// load.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/services/analytics.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"
#include "ride/game_play_manager.h"
#include "scenes/ride_hud.h"
#include "testkit/test_world.h"

class RideSceneTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 64;

  RideSceneTest() : testWorld(Levels()) {}

  std::vector<lw::SceneDef> Levels() {
    auto level = [this](const std::string& name) {
      return lw::SceneDef{name, [this] { return std::vector<lw::SceneStep>{[this] { Build(); }}; }};
    };
    return {level("Level1"), level("Level2"), level("Level3"),
            lw::SceneDef{"Menu", [] { return std::vector<lw::SceneStep>{}; }}};
  }

  // A fresh start of the program: a new engine (the run state back to its start values)
  // and an empty store; the systems a test added stay.
  void NewProgram() { testWorld.Restart(); }

  void Build() {
    hud = BuildRideHud(tuning);
    if (extra) extra();
  }

  void Load(const std::string& scene = "Level1") { ASSERT_TRUE(testWorld.Load(scene)); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().Frame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 64 + 0.5)); }

  // The run start takes two frames before the clock and the weather run.
  void StartRun(const std::string& scene = "Level1") {
    Load(scene);
    Frames(2);
  }

  GamePlayManager& manager() { return *hud.manager; }
  static bool Shown(const lw::Ref<lw::GameObject>& go) { return go && go->activeInHierarchy(); }
  static int Wallet() { return lw::PlayerPrefs::GetInt("TotalCurrency", 0); }
  static int Count(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const auto& s : names) n += s == name;
    return n;
  }

  lw::Engine& engine() { return testWorld.engine(); }
  lw::ScriptedInput& input() { return testWorld.input(); }
  lw::Store& store() { return testWorld.store(); }

  lw::testkit::TestWorld testWorld;
  RideHudTuning tuning{.ratingPanel = true};
  RideHud hud;
  std::function<void()> extra;
};
