// A ride through dense traffic, timed frame by frame: the road ring, the one-way traffic
// set under its TrafficManager, a run manager and the first bike ridden down the middle of
// the road at 250 units/s for 120 s of game time at 60 frames per second, on the real
// physics. Prints p50/p99/max per frame (game logic and physics together), the physics
// share of it, and the most vehicles alive at once; last line one JSON object.
//
// The ride is the same every time (a fixed seed), so it is run several times and each
// frame's time is the least it took in any run: that leaves out what other programs on the
// machine cost it. The figures of the first run alone are printed too.
// Options: --seconds N (default 120), --seed N (default 1), --repeat N (default 3),
// --sub-steps N (the world's most Bullet steps per fixed step; default: its own).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/runtime.h"
#include "bench_cpus.h"
#include "framework/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/game_play_manager.h"
#include "scenes/bike_prefabs.h"
#include "scenes/road_prefabs.h"
#include "scenes/traffic_prefabs.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;
constexpr float kRideSpeed = 250;

// Brackets the physics world's fixed step (added before and after it) to time it.
class StepTimer final : public lw::EngineSystem {
 public:
  StepTimer(bool start, Clock::time_point* mark, double* total)
      : start_(start), mark_(mark), total_(total) {}
  void FixedStep(float) override {
    const auto now = Clock::now();
    if (start_) {
      *mark_ = now;
    } else {
      *total_ += std::chrono::duration<double, std::micro>(now - *mark_).count();
    }
  }

 private:
  bool start_;
  Clock::time_point* mark_;
  double* total_;
};

struct Ride {
  std::vector<double> frameUs, physicsUs;
  int maxLive = 0;
  int crashes = 0;
  int score = 0;
  double bikeZ = 0;
  std::vector<int> subSteps;  // fixed steps that took 1, 2, ... Bullet steps
};

Ride RideOnce(double seconds, unsigned long long seed, int subSteps) {
  Ride out;
  Clock::time_point mark;
  double stepUs = 0;
  StepTimer before(true, &mark, &stepUs), after(false, &mark, &stepUs);
  {
    // The program's runtime, physics timed between the two timers; no UI, audio or drawing.
    lw::app::RuntimeDef def;
    def.seed = seed;
    def.ui = false;
    def.audio = false;
    def.nullRenderer = false;
    def.beforePhysics = {&before};
    def.afterPhysics = {&after};
    lw::app::Runtime runtime(std::move(def));
    lw::PhysicsWorld& physics = *runtime.physics();
    if (subSteps > 0) physics.SetSubSteps(subSteps);
    runtime.store().SetInt(PrefKeys::GameMode, 0);  // one-way traffic
    lw::Engine& engine = runtime.engine();

    engine.BeginBuild();
    lw::NewGameObject("GamePlayManager")->AddComponent<GamePlayManager>();
    engine.EndBuild();
    BuildRoadRing(RoadTuning{});
    engine.BeginBuild();
    BuildTrafficManager(TrafficTuning{});
    engine.EndBuild();
    lw::GameObject* go =
        engine.Instantiate(BikePrefab(DefaultBikeTunings().front()), {0, 0.43f, 0}, {1, 0, 0, 0});
    auto* bike = go->GetComponent<BikeController>();
    auto* body = go->GetComponent<lw::Rigidbody>();
    auto* crash = go->GetComponent<CollisionController>();
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);  // built and started
    GamePlayManager::CurrentScore = 0;

    bool wasDown = false;
    const long total = static_cast<long>(seconds * 60 + 0.5);
    out.frameUs.reserve(static_cast<std::size_t>(total));
    out.physicsUs.reserve(static_cast<std::size_t>(total));
    for (long frame = 0; frame < total; ++frame) {
      bike->isThrottle = true;
      if (!crash->isDown()) body->SetVelocity({0, 0, kRideSpeed});
      stepUs = 0;
      const long steps = physics.stepCount();
      const auto t0 = Clock::now();
      engine.Frame(kFrame);
      const auto t1 = Clock::now();
      out.frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      out.physicsUs.push_back(stepUs);
      if (physics.stepCount() != steps) {
        const auto n = static_cast<std::size_t>(physics.lastSubSteps());
        if (out.subSteps.size() < n) out.subSteps.resize(n, 0);
        ++out.subSteps[n - 1];
      }
      // Counted four times a second: walking every object each frame would push the
      // physics out of the caches between frames, which a real frame does not do.
      if (frame % 15 == 0) {
        const int live =
            static_cast<int>(lw::GameObject::FindGameObjectsWithTag("Traffic Car").size());
        out.maxLive = std::max(out.maxLive, live);
      }
      if (crash->isDown() && !wasDown) ++out.crashes;
      wasDown = crash->isDown();
    }
    out.bikeZ = go->transform()->position().z;
    out.score = GamePlayManager::CurrentScore;
  }
  return out;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 120;
  unsigned long long seed = 1;
  int repeat = 3;
  int subSteps = 0;  // 0: the world's default
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0) {
      seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--seed") == 0) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--repeat") == 0) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--sub-steps") == 0) {
      subSteps = std::atoi(argv[++i]);
    }
  }
  lw::Log::SetConsoleLevel(lw::LogLevel::Error);

  const Ride first = RideOnce(seconds, seed, subSteps);
  std::vector<double> frameUs = first.frameUs, physicsUs = first.physicsUs;
  for (int r = 1; r < repeat; ++r) {
    const Ride again = RideOnce(seconds, seed, subSteps);
    if (again.score != first.score || again.bikeZ != first.bikeZ ||
        again.maxLive != first.maxLive) {
      std::fprintf(
          stderr, "run %d rode differently from the first; its frames are not comparable\n", r + 1);
      continue;
    }
    const std::size_t n = std::min(frameUs.size(), again.frameUs.size());
    for (std::size_t i = 0; i < n; ++i) {
      frameUs[i] = std::min(frameUs[i], again.frameUs[i]);
      physicsUs[i] = std::min(physicsUs[i], again.physicsUs[i]);
    }
  }

  const double p50 = Percentile(frameUs, 0.5), p99 = Percentile(frameUs, 0.99);
  const double worst = Percentile(frameUs, 1.0);
  const double phys50 = Percentile(physicsUs, 0.5), phys99 = Percentile(physicsUs, 0.99);
  const double raw50 = Percentile(first.frameUs, 0.5), raw99 = Percentile(first.frameUs, 0.99);
  std::printf("%zu frames (%.0f s), bike at z %.0f, score %d, crashes %d, max live traffic %d\n",
              first.frameUs.size(), seconds, first.bikeZ, first.score, first.crashes,
              first.maxLive);
  std::printf("fixed steps by Bullet sub-steps taken:");
  for (std::size_t i = 0; i < first.subSteps.size(); ++i) {
    std::printf(" %zu: %d", i + 1, first.subSteps[i]);
  }
  std::printf("\n");
  std::printf(
      "frame (least of %d runs): p50 %.1f us, p99 %.1f us, max %.1f us; physics step: "
      "p50 %.1f us, p99 %.1f us\n",
      repeat, p50, p99, worst, phys50, phys99);
  std::printf("frame (first run alone): p50 %.1f us, p99 %.1f us\n", raw50, raw99);
  std::printf(
      "{\"bench\":\"traffic\",\"seconds\":%.0f,\"frames\":%zu,\"runs\":%d,\"p50_us\":%.1f,"
      "\"p99_us\":%.1f,\"max_us\":%.1f,\"physics_p50_us\":%.1f,\"physics_p99_us\":%.1f,"
      "\"first_run_p50_us\":%.1f,\"first_run_p99_us\":%.1f,\"max_live_traffic\":%d,"
      "\"crashes\":%d,\"score\":%d,\"budget_share_p99\":%.4f,\"cpus\":%d}\n",
      seconds, first.frameUs.size(), repeat, p50, p99, worst, phys50, phys99, raw50, raw99,
      first.maxLive, first.crashes, first.score, p99 / (1e6 / 60.0), BenchCpus());
  return 0;
}
