// Two tiny scenes for the headless runner and its tests until the real scenes exist.
// "Demo": a rider that moves (forward on its own, sideways with the Horizontal axis and
// the device tilt), counts Space presses and taps, writes stored counters every second,
// shows a banner after one second and loads "Demo2" after two. "Demo2": a finish marker
// that quits on the back key. Depends on platform/core, platform/input, platform/store,
// platform/services.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

// Stored keys the demo writes.
inline constexpr const char* kDemoTicks = "DemoTicks";        // +1 every second, across runs
inline constexpr const char* kDemoDistance = "DemoDistance";  // forward distance at the tick
inline constexpr const char* kDemoOffset = "DemoOffset";      // sideways offset at the tick
inline constexpr const char* kDemoJumps = "DemoJumps";        // Space presses, across runs
inline constexpr const char* kDemoRoll = "DemoRoll";          // a random roll at Start

class DemoRider : public lw::Behaviour {
 public:
  float speed = 10;      // units per second, forward
  float steerSpeed = 4;  // units per second sideways at full deflection
  float sceneDelay = 2;  // seconds until nextScene loads
  std::string nextScene = "Demo2";
  lw::Ref<lw::GameObject> banner;  // shown after one second

 protected:
  void Start() override;
  void Update() override;

 private:
  void Tick();
};

class DemoFinish : public lw::Behaviour {
 protected:
  void Start() override;
  void Update() override;
};

std::vector<lw::SceneStep> DemoSceneSteps();
std::vector<lw::SceneStep> Demo2SceneSteps();
