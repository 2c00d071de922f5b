// Level3: a snowy mountain pass. Tuning of the whole scene in one place.
#include "scenes/level_scenes.h"

LevelTuning Level3Tuning() {
  LevelTuning t;
  t.name = "Level3";
  t.weather = Weather::Snow;
  t.hud.snowPrefab = "Snow";
  t.weatherRate = 250;
  t.look.skyTop = {0.55f, 0.62f, 0.72f};
  t.look.skyHorizon = {0.88f, 0.90f, 0.94f};
  t.look.fogColor = {0.86f, 0.88f, 0.92f};
  t.look.fogStart = 30;
  t.look.fogEnd = 380;
  t.look.sunColor = {0.92f, 0.94f, 1.0f};
  t.look.sunIntensity = 0.8f;
  t.look.sunEuler = {30, 40, 0};
  return t;
}
