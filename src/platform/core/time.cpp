/*
 * Keeps one set of clocks in a single shared state and answers the getters from it. BeginFrame
 * turns a real frame length into capped, scaled and smoothed deltas and adds them to the running
 * totals. Between BeginFixedStep and EndFixedStep, deltaTime, unscaledDeltaTime and time read the
 * fixed clock instead. BeginFrame leaves that clock to AdvanceFixedTime.
 */
#include "platform/core/time.h"

#include <algorithm>

#include "platform/core/class_state.h"

namespace lw {
namespace {

struct TimeState {
  float delta = 0;
  float unscaledDelta = 0;
  float smoothDelta = 0;
  double time = 0;
  double unscaled = 0;
  double sceneStart = 0;
  double real = 0;
  double fixedTime = 0;
  std::int64_t frames = 0;
  float scale = 1;
  int targetFps = -1;
  int vsync = 1;
  bool inFixed = false;
  // Compares all fields, so a field added here also counts in the start-state check below.
  bool operator==(const TimeState&) const = default;
};

TimeState& S() {
  static TimeState s;
  return s;
}

const ClassState kTimeState{ClassSingleton(
    "Time", [] { Time::Reset(); }, [] { return S() == TimeState{}; },
    [] {
      S().frames = 7;
      S().scale = 0.5f;
    })};

}  // namespace

float Time::deltaTime() { return S().inFixed ? kFixedDeltaTime : S().delta; }
float Time::unscaledDeltaTime() { return S().inFixed ? kFixedDeltaTime : S().unscaledDelta; }
float Time::smoothDeltaTime() { return S().smoothDelta; }
double Time::time() { return S().inFixed ? S().fixedTime : S().time; }
double Time::unscaledTime() { return S().unscaled; }
// Uses the frame clock even inside a fixed step, where time() reads fixedTime.
double Time::timeSinceLevelLoad() { return S().time - S().sceneStart; }
double Time::realtimeSinceStartup() { return S().real; }
std::int64_t Time::frameCount() { return S().frames; }
float Time::timeScale() { return S().scale; }
void Time::SetTimeScale(float scale) { S().scale = std::max(0.0f, scale); }
int Time::targetFrameRate() { return S().targetFps; }
void Time::SetTargetFrameRate(int fps) { S().targetFps = fps <= 0 ? -1 : fps; }
int Time::vSyncCount() { return S().vsync; }
void Time::SetVSyncCount(int count) { S().vsync = std::clamp(count, 0, 4); }

void Time::Reset() { S() = TimeState{}; }

// Only the real clock takes the whole delta. With realDelta 0.5 and scale 0.5, real grows by 0.5,
// unscaled by 1/3 and time by 1/6.
void Time::BeginFrame(double realDelta) {
  TimeState& s = S();
  realDelta = std::max(0.0, realDelta);
  s.real += realDelta;
  s.unscaledDelta = static_cast<float>(std::min<double>(realDelta, kMaxDeltaTime));
  s.delta = s.unscaledDelta * s.scale;
  s.unscaled += s.unscaledDelta;
  s.time += s.delta;
  // An exponential average like the usual engines' smoothed frame time.
  s.smoothDelta = s.frames == 0 ? s.delta : s.smoothDelta + (s.delta - s.smoothDelta) * 0.2f;
  // Counted last, so the first frame still sees 0 above and seeds the average with its own delta.
  s.frames++;
}

void Time::BeginFixedStep() { S().inFixed = true; }
void Time::EndFixedStep() { S().inFixed = false; }
void Time::AdvanceFixedTime() { S().fixedTime += kFixedDeltaTime; }
double Time::fixedTime() { return S().fixedTime; }
void Time::ResetSceneTime() { S().sceneStart = S().time; }

}  // namespace lw
