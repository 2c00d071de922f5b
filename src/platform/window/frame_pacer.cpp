/*
 * Limits a loop's rate by sleeping and measures its frame times, keeping a separate time mark for
 * each job so that time slept still counts in the next Tick.
 */
#include "platform/window/frame_pacer.h"

#include <thread>

#include "platform/core/time.h"

namespace lw {

FramePacer::FramePacer() : lastFrame_(Clock::now()), lastTick_(lastFrame_) {}

double FramePacer::Interval(int targetFrameRate, int vSyncCount, double refreshRate) {
  // Vertical sync overrides the target rate: a count of 2 at 60 Hz gives 2 / 60, about 0.033 s.
  if (vSyncCount > 0) return vSyncCount / (refreshRate > 0 ? refreshRate : 60.0);
  if (targetFrameRate > 0) return 1.0 / targetFrameRate;
  return 0;
}

void FramePacer::Wait(double refreshRate) {
  const double interval = Interval(Time::targetFrameRate(), Time::vSyncCount(), refreshRate);
  if (interval > 0) {
    // With vertical sync the swap may wait for the display too: leave it a little room.
    const double slack = Time::vSyncCount() > 0 ? 0.0015 : 0.0;
    const auto due = lastFrame_ + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(interval - slack));
    if (Clock::now() < due) std::this_thread::sleep_until(due);
  }
  // Read after the sleep rather than set to due, so a late frame shifts the schedule instead of
  // causing a catch-up burst.
  lastFrame_ = Clock::now();
}

void FramePacer::Restart() { lastFrame_ = lastTick_ = Clock::now(); }

double FramePacer::Tick() {
  const auto now = Clock::now();
  const double dt = std::chrono::duration<double>(now - lastTick_).count();
  lastTick_ = now;
  return dt;
}

}  // namespace lw
