// Level3: a snowy mountain pass. Tuning of the whole scene in one place.
#include "scenes/level_scenes.h"

LevelTuning Level3Tuning() {
  LevelTuning t;
  t.name = "Level3";
  t.location = 3;
  return t;
}
