/*
 * Builds a ride in the test's own process. Both constructors end in the one taking a RideSetup,
 * which makes a world holding a single level, writes the first-run settings, lays the setup's
 * choices over them and only then loads the scene.
 */
#include "ride_scene_fixture.h"

#include "app/autopilot.h"
#include "framework/pref_keys.h"
#include "menus/first_run.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"

namespace ridetest {

LevelTuning TuningOf(const std::string& scene) {
  for (LevelTuning& t : AllLevelTunings()) {
    if (t.name == scene) return t;
  }
  // A name that matches no tuning falls back to Level1's without reporting it.
  return Level1Tuning();
}

RideScene::RideScene(const std::string& scene, bool vr, bool weatherRun, lw::EngineSystem* renderer)
    : RideScene(scene, RideSetup{vr, weatherRun, 0, lw::testkit::TestWorld::kSeed, renderer}) {}

RideScene::RideScene(const std::string& scene, const RideSetup& setup) {
  // The program's runtime for a ride: the bot and physics in their places, no UI or audio.
  lw::app::RuntimeDef def = lw::testkit::TestWorld::Def({LevelScene(TuningOf(scene))}, setup.seed);
  def.autopilot = true;
  def.physics = true;
  def.renderer = setup.renderer;
  world_ = std::make_unique<lw::testkit::TestWorld>(std::move(def));
  WriteFirstRunDefaults();
  // Written after the first-run defaults, so those cannot replace these values, and before Load,
  // so the scene starts with them in the store.
  world_->store().SetInt(PrefKeys::VrMode, setup.vr ? 1 : 0);
  world_->store().SetInt(PrefKeys::GameMode, setup.gameMode);
  if (setup.weatherRun) GamePlayManager::counter = 1;  // one run started before this one
  loaded_ = world_->Load(scene);
}

RideScene::~RideScene() = default;

lw::app::Autopilot& RideScene::autopilot() { return *world_->runtime().autopilot(); }

BikeController* RideScene::bike() { return BikeController::Static.get(); }

}  // namespace ridetest
