// Level1: a rainy city at dusk. Tuning of the whole scene in one place.
#include "scenes/level_scenes.h"

LevelTuning Level1Tuning() {
  LevelTuning t;
  t.name = "Level1";
  t.weather = Weather::Rain;
  t.hud.rainPrefab = "Rain";
  t.look.skyTop = {0.16f, 0.16f, 0.28f};
  t.look.skyHorizon = {0.62f, 0.42f, 0.40f};
  t.look.fogColor = {0.42f, 0.38f, 0.42f};
  t.look.fogStart = 40;
  t.look.fogEnd = 450;
  t.look.sunColor = {1.0f, 0.62f, 0.45f};
  t.look.sunIntensity = 0.55f;
  t.look.sunEuler = {12, -60, 0};
  t.look.windowGlow = 0.7f;
  return t;
}
