// A ride scene in the test's own process, as the program runs it: the saved state of a
// first start (VR or phone), real physics, the autopilot on the throttle, and optionally
// a renderer. Its new engine starts the run's class-wide state as a fresh program would.
// (The header names neither UI nor image types: the render tests include one, the view
// tests the other.)
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "scenes/level_scenes.h"
#include "testkit/test_world.h"

class BikeController;
namespace lw {
class EngineSystem;
namespace app {
class Autopilot;
}
}  // namespace lw

namespace ridetest {

LevelTuning TuningOf(const std::string& scene);

// What a ride starts from, beyond its scene.
struct RideSetup {
  bool vr = false;
  bool weatherRun = false;  // this ride is a run whose start creates the weather effect
  int gameMode = 0;         // the stored "GameMode"
  std::uint64_t seed = lw::testkit::TestWorld::kSeed;
  lw::EngineSystem* renderer = nullptr;
};

class RideScene {
 public:
  // `weatherRun`: this ride is a run whose start creates the weather effect.
  RideScene(const std::string& scene, bool vr, bool weatherRun = false,
            lw::EngineSystem* renderer = nullptr);
  RideScene(const std::string& scene, const RideSetup& setup);
  ~RideScene();

  bool loaded() const { return loaded_; }
  lw::testkit::TestWorld& world() { return *world_; }
  BikeController* bike();
  lw::app::Autopilot& autopilot();

 private:
  std::unique_ptr<lw::testkit::TestWorld> world_;
  bool loaded_ = false;
};

}  // namespace ridetest
