// Game time as the engine hands it to behaviours: scaled, unscaled and smoothed frame
// time, game time, scene time, real time, the time scale and the frame-rate targets.
// The engine advances it once per frame from the clock it is driven by (the desktop
// loop's real clock, or a virtual clock in tests and headless runs). Depends on nothing.
#pragma once

#include <cstdint>

namespace lw {

class Time {
 public:
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;  // a long stall counts as 1/3 s
  static constexpr float kFixedDeltaTime = 0.02f;

  static float deltaTime();          // scaled frame time (the fixed step inside FixedUpdate)
  static float unscaledDeltaTime();  // capped, not scaled
  static float smoothDeltaTime();    // scaled, smoothed over recent frames
  static float fixedDeltaTime() { return kFixedDeltaTime; }
  static double time();                  // scaled game time since start
  static double unscaledTime();          // unscaled (capped) time since start
  static double timeSinceLevelLoad();    // scaled time since the last scene load
  static double realtimeSinceStartup();  // the clock itself, uncapped
  static std::int64_t frameCount();

  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are taken as 0

  static int targetFrameRate();  // -1: as fast as possible
  static void SetTargetFrameRate(int fps);
  static int vSyncCount();
  static void SetVSyncCount(int count);

  // Engine side.
  static void Reset();                       // back to the start state (a new engine)
  static void BeginFrame(double realDelta);  // advances every clock by one frame
  static void BeginFixedStep();              // deltaTime reads the fixed step from here...
  static void EndFixedStep();                // ...to here
  static void AdvanceFixedTime();            // one fixed step of game time consumed
  static double fixedTime();                 // game time consumed by fixed steps
  static void ResetSceneTime();
};

}  // namespace lw
