/*
 * Picks a render scale from measured frame times. The constructor takes a start value from the CPU
 * count, Add collects a window of frames and judges its slow end, and Change applies a step and
 * restarts the frame count that both holds are measured against. SetMost can cut the scale between
 * windows without restarting that count.
 */
#include "platform/render/dynamic_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/core/log.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace lw {
namespace {

// Scales are kept to hundredths, so steps add up to the same values both ways.
float Hundredths(float v) { return std::round(v * 100.0f) / 100.0f; }

}  // namespace

DynamicScale::DynamicScale(int cpus, DynamicScaleTuning tuning) : tuning_(tuning) {
  // The window must fit samples_, which Add fills without another bounds check.
  tuning_.window = std::clamp(tuning_.window, 1, static_cast<int>(std::size(samples_)));
  tuning_.least = std::clamp(tuning_.least, 0.05f, 1.0f);
  tuning_.most = std::clamp(tuning_.most, tuning_.least, 1.0f);
  most_ = tuning_.most;
  scale_ = Hundredths(std::clamp(StartFor(cpus), tuning_.least, most_));
  raiseHold_ = tuning_.raiseHold;
}

float DynamicScale::StartFor(int cpus) {
  if (cpus <= 2) return 0.7f;
  if (cpus <= 4) return 0.85f;
  return 1.0f;
}

int DynamicScale::usableCpus() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  // If the affinity call fails, the hardware count below is used; that may be 0, hence the floor
  // of 1.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// A higher ceiling doesn't lift the scale; it only lets Add climb further.
void DynamicScale::SetMost(float most) {
  most_ = Hundredths(std::clamp(most, tuning_.least, tuning_.most));
  scale_ = std::min(scale_, most_);
}

float DynamicScale::Add(double seconds) {
  // Written as a negation so that NaN is caught too.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    if (!warned_) Log::Warning("render: a frame time that is no time was ignored");
    warned_ = true;
    return scale_;
  }
  // Counted before the hitch test, so hitches advance the holds but never enter the window.
  ++sinceChange_;
  if (seconds > 10 * tuning_.budgetSeconds) return scale_;
  samples_[count_++] = seconds;
  if (count_ < tuning_.window) return scale_;
  const auto n = static_cast<std::size_t>(count_);
  // For 30 frames and share 0.9 this is index 27, leaving two slower frames out. The small addend
  // stops rounding from truncating 27 to 26.
  const auto at =
      std::min(n - 1, static_cast<std::size_t>(tuning_.slowShare * static_cast<double>(n) + 1e-9));
  std::nth_element(samples_, samples_ + at, samples_ + n);
  const double slow = samples_[at];
  count_ = 0;
  // A window that ends during the hold is discarded, not carried over.
  if (sinceChange_ < tuning_.hold) return scale_;
  if (slow > tuning_.budgetSeconds * tuning_.lowerAbove && scale_ > tuning_.least) {
    // Late soon after a raise: it overreached. Back to where it was, which was fine, and
    // wait longer before trying again.
    const bool takenBack = lastWasRaise_ && sinceChange_ < raiseHold_;
    // A raise from 0.85 to 0.90 that runs late 90 frames later returns to 0.85, and the hold goes
    // from 300 to 600.
    if (takenBack) raiseHold_ = std::min(raiseHold_ * 2, tuning_.longestRaiseHold);
    const float step = takenBack ? tuning_.raiseStep : tuning_.lowerStep;
    Change(std::max(tuning_.least, Hundredths(scale_ - step)), slow);
    lastWasRaise_ = false;
  } else if (slow < tuning_.budgetSeconds * tuning_.raiseBelow && scale_ < most_ &&
             sinceChange_ >= raiseHold_) {
    Change(std::min(most_, Hundredths(scale_ + tuning_.raiseStep)), slow);
    lastWasRaise_ = true;
  }
  return scale_;
}

void DynamicScale::Change(float to, double slow) {
  char line[96];
  std::snprintf(line, sizeof line, "render: scale %.2f -> %.2f (slow frames %.1f ms)", scale_, to,
                slow * 1000);
  Log::Info(line);
  scale_ = to;
  ++changes_;
  sinceChange_ = 0;
}

}  // namespace lw
