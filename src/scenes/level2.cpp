// Level2: a sunny desert. Tuning of the whole scene in one place.
#include "scenes/level_scenes.h"

LevelTuning Level2Tuning() {
  LevelTuning t;
  t.name = "Level2";
  t.look.skyTop = {0.20f, 0.45f, 0.85f};
  t.look.skyHorizon = {0.92f, 0.85f, 0.70f};
  t.look.fogColor = {0.90f, 0.82f, 0.66f};
  t.look.fogStart = 150;
  t.look.fogEnd = 900;
  t.look.sunColor = {1.0f, 0.96f, 0.86f};
  t.look.sunIntensity = 1.2f;
  t.look.sunEuler = {55, 20, 0};
  return t;
}
