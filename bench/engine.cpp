// Engine frame overhead: 10,000 behaviours with an empty Update plus 1,000 routines that
// wait a frame at a time. Prints microseconds per frame and the share of a 60 fps frame.
#include "platform/core/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_cpus.h"
#include "platform/core/log.h"

namespace {

// Update is empty, so the time these objects add to a frame is the engine's own cost of calling
// them.
class Empty : public lw::Behaviour {
 protected:
  void Update() override {}
};

class Looper : public lw::Behaviour {
 protected:
  void Start() override { StartCoroutine(Loop(), "loop"); }

 private:
  lw::Routine Loop() {
    // The loop has no exit, so each routine waits for the next frame again and again and is still
    // there at the end. The "routines alive" count printed last should therefore equal kRoutines;
    // a lower one means the figures cover less work.
    for (;;) co_await lw::NextFrame();
  }
};

}  // namespace

int main() {
  constexpr int kBehaviours = 10000;
  constexpr int kRoutines = 1000;
  constexpr int kFrames = 600;
  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  lw::Engine engine;
  engine.BeginBuild();
  for (int i = 0; i < kBehaviours; ++i) lw::NewGameObject("b")->AddComponent<Empty>();
  for (int i = 0; i < kRoutines; ++i) lw::NewGameObject("r")->AddComponent<Looper>();
  engine.EndBuild();
  for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);  // starts and warm-up

  std::vector<double> us;
  us.reserve(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60);
    const auto t1 = std::chrono::steady_clock::now();
    // Stored after t1 is taken, so keeping the sample is not part of the measured time.
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(us.begin(), us.end());
  const double median = us[us.size() / 2];
  // Multiplied before dividing, since 95 / 100 alone is 0 in integers: 600 samples give index 570
  // of the sorted times.
  const double p95 = us[us.size() * 95 / 100];
  // One 60 fps frame is 16,666.7 us, so a median of 500 us prints a budget_share of 0.03.
  const double budgetUs = 1e6 / 60.0;
  std::printf("behaviours %d, routines %d, frames %d (routines alive: %zu)\n", kBehaviours,
              kRoutines, kFrames, engine.routineCount());
  std::printf("median %.1f us, p95 %.1f us per frame\n", median, p95);
  std::printf(
      "{\"bench\":\"engine\",\"behaviours\":%d,\"routines\":%d,\"frame_us\":%.1f,\"p95_us\":%.1f,"
      "\"budget_share\":%.4f,\"cpus\":%d}\n",
      kBehaviours, kRoutines, median, p95, median / budgetUs, BenchCpus());
  return 0;
}
