// GameMode: the game-mode options of a menu panel: a difficulty choice that stores
// "Difficulty" and starts loading the level scene named by the stored "LevelID", and a
// realistic-control toggle stored as "RealisticControl" (3 on, 0 off).
// Depends on platform/core, ui (Toggle), store.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/ui_elements.h"

class GameMode : public lw::Behaviour {
 public:
  lw::Ref<lw::GameObject> loading;      // overlay shown while the level loads
  std::vector<std::string> levelNames;  // scene names of the levels
  lw::Ref<lw::Toggle> realisticControl;

  // Stores the difficulty, shows `loading` and starts loading levelNames["LevelID"]
  // (an index out of range falls back to 0 with one log line).
  void SelectDifficulty(int level);
  // Stores the toggle's state at the end of this frame.
  void SetRealisticControl();

 protected:
  void Start() override;  // shows the stored "RealisticControl"

 private:
  lw::Routine StoreRealisticControl();
};
