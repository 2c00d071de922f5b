// The render scale the game picks for itself: frame-time sequences in, scale sequences out
// (no clock: each frame's time is given).
#include "platform/render/dynamic_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace lw {
namespace {

constexpr double kMs = 0.001;

// `frames` frames, each `ms` long, except every `hitchEvery`-th (from the first), which
// takes `hitchMs`; then the scale expected.
struct Stretch {
  int frames;
  double ms;
  float want;
  int hitchEvery = 0;
  double hitchMs = 0;
};

struct ScaleCase {
  const char* name;
  int cpus;
  std::vector<Stretch> runs;
};

class DynamicScaleRuns : public testing::TestWithParam<ScaleCase> {};

TEST_P(DynamicScaleRuns, FollowTheFrameTimes) {
  const ScaleCase& c = GetParam();
  DynamicScale scale(c.cpus);
  int frame = 0;
  for (std::size_t i = 0; i < c.runs.size(); ++i) {
    const Stretch& r = c.runs[i];
    for (int f = 0; f < r.frames; ++f) {
      const bool hitch = r.hitchEvery > 0 && f % r.hitchEvery == 0;
      scale.Add((hitch ? r.hitchMs : r.ms) * kMs);
      ++frame;
    }
    EXPECT_FLOAT_EQ(scale.scale(), r.want) << "after run " << i << " (frame " << frame << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DynamicScaleRuns,
    testing::Values(
        // Two CPUs start at 0.7; quick frames raise it a small step every 300 frames, up to 1.
        ScaleCase{"QuickFramesRaiseSlowlyUpToTheTop",
                  2,
                  {{299, 8, 0.7f},
                   {1, 8, 0.75f},
                   {300, 8, 0.8f},
                   {900, 8, 0.95f},
                   {300, 8, 1.0f},
                   {3000, 8, 1.0f}}},
        // Slow frames lower it a bigger step every 60 frames, down to 0.5 and no further.
        ScaleCase{
            "LateFramesLowerToHalfAndNoFurther",
            16,
            {{59, 25, 1.0f}, {1, 25, 0.9f}, {60, 25, 0.8f}, {180, 25, 0.5f}, {3000, 40, 0.5f}}},
        // Between the two bounds (70 % and 95 % of the budget) it stays where it is.
        ScaleCase{"InsideTheBandNothingChanges", 16, {{3600, 14, 1.0f}, {3600, 12, 1.0f}}},
        ScaleCase{"InsideTheBandTwoCpusStayAtTheirStart", 2, {{3600, 14, 0.7f}}},
        ScaleCase{"FourCpusStartBetween", 4, {{1, 14, 0.85f}}},
        // Two late frames in a window of 30 are hitches, not a trend; three are.
        ScaleCase{"TwoHitchesAWindowChangeNothing", 16, {{3000, 8, 1.0f, 15, 30}}},
        ScaleCase{"ThreeLateFramesAWindowLower", 16, {{60, 8, 0.9f, 10, 30}}},
        // A stall of ten budgets or more (a load) is no frame the scale could have helped.
        ScaleCase{"StallsAreNotCounted", 16, {{3000, 8, 1.0f, 5, 400}}},
        // Late frames soon after a raise take it back to where it was; the next raise then
        // waits twice as long. Late frames long after a raise lower by the full step.
        ScaleCase{"ARaiseTakenBackWaitsLonger",
                  2,
                  {{300, 8, 0.75f},
                   {60, 25, 0.7f},
                   {599, 8, 0.7f},
                   {1, 8, 0.75f},
                   {3000, 12, 0.75f},
                   {60, 25, 0.65f}}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(DynamicScale, TimesThatAreNoTimeAreIgnored) {
  DynamicScale scale(16);
  for (int i = 0; i < 600; ++i) {
    scale.Add(i % 2 ? std::numeric_limits<double>::quiet_NaN() : -1.0);
    scale.Add(0);
    scale.Add(std::numeric_limits<double>::infinity());
  }
  EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
  EXPECT_EQ(scale.changes(), 0);
  // Nor do they count as frames towards the hold: 59 late frames around them, then one.
  for (int i = 0; i < 59; ++i) {
    scale.Add(25 * kMs);
    scale.Add(-1);
  }
  EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
  scale.Add(25 * kMs);
  EXPECT_FLOAT_EQ(scale.scale(), 0.9f);
}

TEST(DynamicScale, TheQualityLevelsScaleIsTheCeiling) {
  DynamicScale scale(16);
  scale.SetMost(0.8f);
  EXPECT_FLOAT_EQ(scale.scale(), 0.8f) << "clamped at once";
  for (int i = 0; i < 6000; ++i) scale.Add(5 * kMs);
  EXPECT_FLOAT_EQ(scale.scale(), 0.8f) << "quick frames raise no further";
  scale.SetMost(0.2f);
  EXPECT_FLOAT_EQ(scale.scale(), 0.5f) << "never below half";
  scale.SetMost(1.0f);
  for (int i = 0; i < 300; ++i) scale.Add(5 * kMs);
  EXPECT_FLOAT_EQ(scale.scale(), 0.55f) << "a higher ceiling is climbed step by step";
}

// Closed loop: a game whose frame time depends on the scale. Where one step up is too
// much (a cliff in the cost), the scale must settle, not swing back and forth.
struct LoopCase {
  const char* name;
  int cpus;
  std::function<double(float)> ms;  // a frame's time at a scale
  float settles;                    // where it spends most of the last ten minutes
  int mostChangesLastTenMinutes;
};

class DynamicScaleLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(DynamicScaleLoop, SettlesWithoutFlicker) {
  const LoopCase& c = GetParam();
  DynamicScale scale(c.cpus);
  constexpr int kFrames = 60 * 60 * 20;  // twenty minutes
  constexpr int kLastTen = 60 * 60 * 10;
  int lastChange = -1000, closest = 1 << 30, late = 0, lateChanges = 0, atSettled = 0;
  float was = scale.scale();
  for (int f = 0; f < kFrames; ++f) {
    const double ms = c.ms(scale.scale());
    const float now = scale.Add(ms * kMs);
    ASSERT_GE(now, 0.5f);
    if (now != was) {
      closest = std::min(closest, f - lastChange);
      lastChange = f;
      if (f >= kFrames - kLastTen) ++lateChanges;
      was = now;
    }
    if (f >= kFrames - kLastTen) {
      late += ms > 1000.0 / 60 ? 1 : 0;
      atSettled += std::abs(now - c.settles) < 0.001f ? 1 : 0;
    }
  }
  EXPECT_GE(closest, 60) << "a change holds for a second at least";
  EXPECT_LE(lateChanges, c.mostChangesLastTenMinutes);
  EXPECT_GT(atSettled, kLastTen * 9 / 10) << "settled at " << c.settles;
  EXPECT_LT(late, kLastTen / 20) << "frames over the budget";
}

INSTANTIATE_TEST_SUITE_P(
    Models, DynamicScaleLoop,
    testing::Values(
        // Pixels cost with the square of the scale: 1.0 is late, 0.9 fits.
        LoopCase{"SmoothCost", 16, [](float s) { return 4.0 + 14.0 * s * s; }, 0.9f, 0},
        // Heavy: only half scale fits (from two CPUs' start).
        LoopCase{"HeavyCost", 2, [](float s) { return 9.0 + 22.0 * s * s; }, 0.5f, 0},
        // A cliff above 0.62: 0.6 is quick enough to try 0.65, which is late; each try
        // back waits twice as long, up to five minutes.
        LoopCase{"CliffCost", 2, [](float s) { return s > 0.62f ? 17.0 : 10.0; }, 0.6f, 4}),
    [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lw
