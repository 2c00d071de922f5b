// The ride scenes Level1 … Level4: one per location, each from one tuning def (road,
// traffic, bikes, HUD, weather, looks) kept in its own file (level1.cpp … level4.cpp), and
// built in steps so an asynchronous load can show its progress.
// Depends on the scene builders of src/scenes (bikes, road, traffic, HUD).
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/scene.h"
#include "scenes/bike_prefabs.h"
#include "scenes/ride_hud.h"
#include "scenes/road_prefabs.h"
#include "scenes/traffic_prefabs.h"

enum class Weather { None, Rain, Snow };

struct LevelLook {
  glm::vec3 skyTop{0.25f, 0.45f, 0.8f};
  glm::vec3 skyHorizon{0.7f, 0.8f, 0.9f};
  glm::vec3 fogColor{0.7f, 0.8f, 0.9f};
  float fogStart = 80;
  float fogEnd = 700;
  glm::vec3 sunColor{1, 0.95f, 0.85f};
  float sunIntensity = 1;
  glm::vec3 sunEuler{45, -30, 0};
  float stars = 0;
  float windowGlow = 0;
  bool flashingLights = false;  // night highway: beacons along the road
};

// On the desktop the keyboard drives the ride (W/S, A/D or the arrows); a phone build
// turns it off for the on-screen controls and tilt.
inline RideHudTuning DesktopHud() {
  RideHudTuning hud;
  hud.useKeyboard = true;
  return hud;
}

struct LevelTuning {
  std::string name;  // "Level1" …
  RoadTuning road;
  TrafficTuning traffic;
  std::vector<BikeTuning> bikes = DefaultBikeTunings();
  RideHudTuning hud = DesktopHud();
  Weather weather = Weather::None;
  float weatherRate = 400;  // particles per second
  LevelLook look;
};

LevelTuning Level1Tuning();  // rainy city at dusk
LevelTuning Level2Tuning();  // sunny desert
LevelTuning Level3Tuning();  // snowy mountain pass
LevelTuning Level4Tuning();  // night highway with flashing lights
std::vector<LevelTuning> AllLevelTunings();

// The scene builder of a ride scene.
lw::SceneDef LevelScene(LevelTuning tuning);
