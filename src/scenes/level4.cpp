// Level4: a night highway with flashing lights. Tuning of the whole scene in one place.
#include "scenes/level_scenes.h"

LevelTuning Level4Tuning() {
  LevelTuning t;
  t.name = "Level4";
  t.location = 4;
  return t;
}
