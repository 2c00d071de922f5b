// Paces a real-time loop and reads its clock: waits so frames come no faster than the
// game asks (Time::targetFrameRate with vertical sync off; the display's refresh over
// vSyncCount with it on, in case the swap does not wait itself, as under Xvfb) and
// measures the real time between frames for Engine::Frame. Depends on core/time.h.
#pragma once

#include <chrono>

namespace lw {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  FramePacer();
  // Sleeps until the next frame is due. refreshRate: the display's, in hertz.
  void Wait(double refreshRate);
  // Real seconds since the last Tick (since construction or Restart for the first).
  double Tick();
  // Starts counting afresh from now, so a pause of the loop (the app in the background)
  // is no frame time.
  void Restart();
  // The interval Wait keeps to, in seconds (0: none).
  static double Interval(int targetFrameRate, int vSyncCount, double refreshRate);

 private:
  Clock::time_point lastFrame_;
  Clock::time_point lastTick_;
};

}  // namespace lw
