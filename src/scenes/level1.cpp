// Level1: a rainy city at dusk. Tuning of the whole scene in one place.
#include "scenes/level_scenes.h"

LevelTuning Level1Tuning() {
  LevelTuning t;
  t.name = "Level1";
  t.location = 1;
  return t;
}
