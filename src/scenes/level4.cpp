// Level4: a night highway with flashing lights. Tuning of the whole scene in one place.
#include "scenes/level_scenes.h"

LevelTuning Level4Tuning() {
  LevelTuning t;
  t.name = "Level4";
  t.look.skyTop = {0.01f, 0.01f, 0.05f};
  t.look.skyHorizon = {0.06f, 0.06f, 0.14f};
  t.look.fogColor = {0.04f, 0.04f, 0.08f};
  t.look.fogStart = 60;
  t.look.fogEnd = 520;
  t.look.sunColor = {0.55f, 0.6f, 0.9f};
  t.look.sunIntensity = 0.25f;
  t.look.sunEuler = {40, 150, 0};
  t.look.stars = 1;
  t.look.windowGlow = 1;
  t.look.flashingLights = true;
  return t;
}
