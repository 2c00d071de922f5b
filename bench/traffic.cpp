// A ride through dense traffic, timed frame by frame: the road ring, the one-way traffic
// set under its TrafficManager, a run manager and the first bike ridden down the middle of
// the road at 250 units/s for 120 s of game time at 60 frames per second, on the real
// physics. Prints p50/p99/max per frame (game logic and physics together), the physics
// share of it, and the most vehicles alive at once; last line one JSON object.
// Options: --seconds N (default 120), --seed N (default 1), --sub-steps N (the world's
// Bullet steps per fixed step; default: the world's own choice).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "menus/pref_keys.h"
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
  int subSteps = 0;  // 0: the world's default
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--sub-steps") == 0) subSteps = std::atoi(argv[++i]);
  }
  lw::Log::SetConsoleLevel(lw::LogLevel::Error);
  lw::Random::InitState(seed);
  lw::Store store(std::make_unique<lw::MemoryStore>());
  lw::PlayerPrefs::Install(&store);
  lw::ScriptedInput input;
  lw::Input::Install(&input);
  store.SetInt(PrefKeys::GameMode, 0);  // one-way traffic

  Clock::time_point mark;
  double physicsUs = 0;
  StepTimer before(true, &mark, &physicsUs), after(false, &mark, &physicsUs);
  int maxLive = 0, crashes = 0;
  long frames = 0;
  std::vector<double> frameUs, physicsFrameUs;
  double bikeZ = 0;
  int score = 0;
  {
    lw::Engine engine;
    lw::PhysicsWorld physics;
    if (subSteps > 0) physics.SetSubSteps(subSteps);
    engine.AddSystem(&input);
    engine.AddSystem(&before);
    engine.AddSystem(&physics);
    engine.AddSystem(&after);
    engine.AddSystem(&store);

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
    frameUs.reserve(static_cast<std::size_t>(total));
    physicsFrameUs.reserve(static_cast<std::size_t>(total));
    for (frames = 0; frames < total; ++frames) {
      bike->isThrottle = true;
      if (!crash->isDown()) body->SetVelocity({0, 0, kRideSpeed});
      physicsUs = 0;
      const auto t0 = Clock::now();
      engine.Frame(kFrame);
      const auto t1 = Clock::now();
      frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      if (getenv("LW_SLOW") && frameUs.back() > atof(getenv("LW_SLOW"))) fprintf(stderr, "slow frame %ld: %.0f us (physics %.0f) substeps %d live %d\n", frames, frameUs.back(), physicsUs, physics.lastSubSteps(), (int)lw::GameObject::FindGameObjectsWithTag("Traffic Car").size());
      physicsFrameUs.push_back(physicsUs);
      const int live =
          static_cast<int>(lw::GameObject::FindGameObjectsWithTag("Traffic Car").size());
      maxLive = std::max(maxLive, live);
      if (crash->isDown() && !wasDown) ++crashes;
      wasDown = crash->isDown();
    }
    bikeZ = go->transform()->position().z;
    score = GamePlayManager::CurrentScore;
  }
  lw::Input::Install(nullptr);
  lw::PlayerPrefs::Install(nullptr);

  const double p50 = Percentile(frameUs, 0.5), p99 = Percentile(frameUs, 0.99);
  const double worst = Percentile(frameUs, 1.0);
  const double phys50 = Percentile(physicsFrameUs, 0.5), phys99 = Percentile(physicsFrameUs, 0.99);
  std::printf("%ld frames (%.0f s), bike at z %.0f, score %d, crashes %d, max live traffic %d\n",
              frames, seconds, bikeZ, score, crashes, maxLive);
  std::printf("frame: p50 %.1f us, p99 %.1f us, max %.1f us; physics step: p50 %.1f us, p99 %.1f us\n",
              p50, p99, worst, phys50, phys99);
  std::printf(
      "{\"bench\":\"traffic\",\"seconds\":%.0f,\"frames\":%ld,\"p50_us\":%.1f,\"p99_us\":%.1f,"
      "\"max_us\":%.1f,\"physics_p50_us\":%.1f,\"physics_p99_us\":%.1f,\"max_live_traffic\":%d,"
      "\"crashes\":%d,\"score\":%d,\"budget_share_p99\":%.4f}\n",
      seconds, frames, p50, p99, worst, phys50, phys99, maxLive, crashes, score,
      p99 / (1e6 / 60.0));
  return 0;
}
