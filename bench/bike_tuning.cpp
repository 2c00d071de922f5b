// Bike tuning: rides each bike prefab alone on the real physics with the keyboard path
// of the rider input (steering speed 14, 60 frames per second) and measures what the
// tuning aims at: time from rest to 100 with the throttle held, the speed it levels off
// at, the speed it cruises at once the throttle is released, a lane change (4.5 units) at
// full steering and the drift after letting go, and braking from top speed to 100.
// Prints one line per bike, then one JSON line.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "bench_cpus.h"
#include "controls/input_system.h"
#include "framework/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"
#include "ride/bike_controller.h"
#include "scenes/bike_prefabs.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kLaneWidth = 4.5f;

struct Figures {
  std::string name;
  double timeTo100 = -1;    // s
  double topSpeed = 0;      // after 60 s of throttle
  double timeTo95 = -1;     // s to 95 % of the top speed
  double coast10 = 0;       // 10 s after releasing the throttle
  double coast30 = 0;       // 30 s after
  double coastSettled = 0;  // 180 s after
  double laneChange = -1;   // s to move one lane at full steering, at 150
  double drift = 0;         // units moved on after letting go at the lane line
  double brakeTo100 = -1;   // s from top speed to 100 with the brake held
};

Figures Measure(const BikeTuning& tuning) {
  Figures f;
  f.name = tuning.name;
  {
    // The program's runtime with physics only: no UI, audio or drawing.
    lw::app::RuntimeDef def;
    def.ui = false;
    def.audio = false;
    def.nullRenderer = false;
    lw::app::Runtime runtime(std::move(def));
    lw::Store& store = runtime.store();
    lw::ScriptedInput& input = runtime.input();
    store.SetFloat(PrefKeys::SteerSpeed, 14);
    store.SetInt(PrefKeys::ThrottleMode, 1);
    store.SetInt(PrefKeys::SteerMode, 1);
    lw::Engine& engine = runtime.engine();

    engine.BeginBuild();
    auto* rider = lw::NewGameObject("GamePlayManager")->AddComponent<InputSystem>();
    rider->useKeyboard = true;
    rider->controlsParent = lw::NewGameObject("Controls");
    engine.EndBuild();
    lw::GameObject* go = engine.Instantiate(BikePrefab(tuning), {0, 0.43f, 0}, {1, 0, 0, 0});
    auto* bike = go->GetComponent<BikeController>();
    double t = 0;
    auto step = [&](double seconds) {
      for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) {
        engine.Frame(kFrame);
        t += kFrame;
        if (f.timeTo100 < 0 && bike->currentSpeed >= 100) f.timeTo100 = t;
      }
    };
    step(0.1);

    input.SetKey(lw::KeyCode::W, true);
    t = 0;
    std::vector<float> trace;
    for (int i = 0; i < 60 * 60; ++i) {
      step(kFrame);
      trace.push_back(bike->currentSpeed);
    }
    f.topSpeed = bike->currentSpeed;
    for (std::size_t i = 0; i < trace.size(); ++i) {
      if (trace[i] >= 0.95 * f.topSpeed) {
        f.timeTo95 = (i + 1) * kFrame;
        break;
      }
    }

    // Braking from the top.
    input.SetKey(lw::KeyCode::W, false);
    input.SetKey(lw::KeyCode::S, true);
    t = 0;
    while (t < 120 && bike->currentSpeed > 100) step(kFrame);
    f.brakeTo100 = bike->currentSpeed <= 100 ? t : -1;
    input.SetKey(lw::KeyCode::S, false);

    // Back to the top, then let go.
    input.SetKey(lw::KeyCode::W, true);
    step(60);
    input.SetKey(lw::KeyCode::W, false);
    step(10);
    f.coast10 = bike->currentSpeed;
    step(20);
    f.coast30 = bike->currentSpeed;
    step(150);
    f.coastSettled = bike->currentSpeed;

    // A lane change at 150: hold right until a lane is crossed, then let go.
    input.SetKey(lw::KeyCode::W, true);
    while (bike->currentSpeed < 150) step(kFrame);
    input.SetKey(lw::KeyCode::W, false);
    step(1);
    const float x0 = go->transform()->position().x;
    input.SetKey(lw::KeyCode::D, true);
    t = 0;
    while (t < 5 && go->transform()->position().x - x0 < kLaneWidth) step(kFrame);
    f.laneChange = t;
    input.SetKey(lw::KeyCode::D, false);
    const float x1 = go->transform()->position().x;
    step(3);
    f.drift = go->transform()->position().x - x1;
  }
  return f;
}

}  // namespace

int main() {
  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  std::vector<Figures> all;
  for (const BikeTuning& tuning : DefaultBikeTunings()) {
    Figures f = Measure(tuning);
    std::printf(
        "%s: 0-100 %.2f s, top %.1f (95%% at %.1f s), coast %.1f / %.1f / %.1f (10 s, 30 s, "
        "settled), lane change %.2f s + drift %.2f, brake to 100 %.2f s\n",
        f.name.c_str(), f.timeTo100, f.topSpeed, f.timeTo95, f.coast10, f.coast30, f.coastSettled,
        f.laneChange, f.drift, f.brakeTo100);
    all.push_back(f);
  }
  std::string json = "{\"bench\":\"bike_tuning\",\"bikes\":[";
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Figures& f = all[i];
    char item[512];
    std::snprintf(item, sizeof item,
                  "%s{\"name\":\"%s\",\"time_to_100_s\":%.2f,\"top_speed\":%.1f,"
                  "\"time_to_95pct_s\":%.1f,\"coast_10s\":%.1f,\"coast_30s\":%.1f,"
                  "\"coast_settled\":%.1f,\"lane_change_s\":%.2f,\"drift\":%.2f,"
                  "\"brake_to_100_s\":%.2f}",
                  i ? "," : "", f.name.c_str(), f.timeTo100, f.topSpeed, f.timeTo95, f.coast10,
                  f.coast30, f.coastSettled, f.laneChange, f.drift, f.brakeTo100);
    json += item;
  }
  json += "],\"cpus\":" + std::to_string(BenchCpus()) + "}";
  std::printf("%s\n", json.c_str());
  return 0;
}
