// The ride scenes Level1 … Level4: one per location, each from one tuning def (road,
// traffic, bikes, HUD, camera, look) kept in its own file (level1.cpp … level4.cpp), and
// built in steps so an asynchronous load can show its progress. A scene applies its
// location's look (sky, fog, light, road, scenery and traffic colours, src/art/looks.h)
// and registers its weather effect ("Rain" in Level1, "Snow" in Level3), which the run
// manager creates on its weather runs and which then follows the camera rig (SnowFollow);
// the rain also carries its sound (RainSoundPlay). The camera rig rides with the bike
// (bike_prefabs.h). Depends on the scene builders of src/scenes, art/, controls/,
// framework/rain_sound_play.h.
#pragma once

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "scenes/bike_prefabs.h"
#include "scenes/ride_hud.h"
#include "scenes/road_prefabs.h"
#include "scenes/traffic_prefabs.h"

// On the desktop the keyboard drives the ride (W/S, A/D or the arrows); a phone build
// turns it off for the on-screen controls and tilt.
inline RideHudTuning DesktopHud() {
  RideHudTuning hud;
  hud.useKeyboard = true;
  return hud;
}

struct LevelTuning {
  std::string name;  // "Level1" …
  int location = 1;  // art::Look: 1 rainy city at dusk, 2 desert, 3 snowy pass, 4 night
  RoadTuning road;
  TrafficTuning traffic;
  std::vector<BikeTuning> bikes = DefaultBikeTunings();
  RideHudTuning hud = DesktopHud();
  CameraRigTuning camera;    // given to every bike
  float weatherHeight = 12;  // the weather effect's centre above the road
  float weatherRate = 0;     // particles per second; 0: the look's own rate
  float rainVolume = 0.05f;  // the rain's bed under the engine (which plays at 0.05 at first)
};

LevelTuning Level1Tuning();  // rainy city at dusk
LevelTuning Level2Tuning();  // sunny desert
LevelTuning Level3Tuning();  // snowy mountain pass
LevelTuning Level4Tuning();  // night highway with flashing lights
std::vector<LevelTuning> AllLevelTunings();

// The weather template of a location ("Rain" or "Snow"), or an empty prefab for clear
// weather: the look's particles, following the rig, and for rain its sound.
lw::Prefab WeatherPrefab(const LevelTuning& tuning);

// The scene builder of a ride scene.
lw::SceneDef LevelScene(LevelTuning tuning);
