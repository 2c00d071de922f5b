#include "ride_scene_fixture.h"

#include "app/autopilot.h"
#include "menus/first_run.h"
#include "framework/pref_keys.h"
#include "platform/physics/physics_world.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"

namespace ridetest {

LevelTuning TuningOf(const std::string& scene) {
  for (LevelTuning& t : AllLevelTunings()) {
    if (t.name == scene) return t;
  }
  return Level1Tuning();
}

RideScene::RideScene(const std::string& scene, bool vr, bool weatherRun, lw::EngineSystem* renderer)
    : RideScene(scene, RideSetup{vr, weatherRun, 0, lw::testkit::TestWorld::kSeed, renderer}) {}

RideScene::RideScene(const std::string& scene, const RideSetup& setup)
    : world_(std::make_unique<lw::testkit::TestWorld>(
          std::vector<lw::SceneDef>{LevelScene(TuningOf(scene))}, setup.seed)),
      physics_(std::make_unique<lw::PhysicsWorld>()) {
  autopilot_ = std::make_unique<lw::app::Autopilot>(world_->input());
  WriteFirstRunDefaults();
  world_->store().SetInt(PrefKeys::VrMode, setup.vr ? 1 : 0);
  world_->store().SetInt(PrefKeys::GameMode, setup.gameMode);
  if (setup.weatherRun) GamePlayManager::counter = 1;  // one run started before this one
  if (setup.renderer) world_->engine().AddSystem(setup.renderer);
  world_->engine().AddSystem(autopilot_.get());
  world_->engine().AddSystem(physics_.get());
  loaded_ = world_->Load(scene);
}

RideScene::~RideScene() {
  world_.reset();  // the scene goes before the systems it uses
}

BikeController* RideScene::bike() { return BikeController::Static.get(); }

}  // namespace ridetest
