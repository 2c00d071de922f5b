// Level2: a sunny desert. Tuning of the whole scene in one place.
#include "scenes/level_scenes.h"

LevelTuning Level2Tuning() {
  LevelTuning t;
  t.name = "Level2";
  t.location = 2;
  return t;
}
