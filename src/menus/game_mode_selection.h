// GameModeSelection: the game-mode panel. Choosing a mode highlights it and stores
// "GameMode"; the next button moves on to the location panel. Every build of the menu
// scene starts again with mode 0 ("GameMode" is written 0 when the panel is created).
// Depends on framework/kite.h, menus/garage_links.h, framework/pref_keys.h, platform/store.
#pragma once

#include <string>
#include <vector>

#include "framework/kite.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

// One game mode of the list; its index in AllGameModes is the mode index.
struct GameModes {
  std::string GameModeName;               // shown by the scene
  int HighScoreValue = 0;                 // a per-mode number of the scene (unused)
  lw::Ref<lw::GameObject> SelecterImage;  // highlight while this mode is selected
};

class GameModeSelection : public Kite {
 public:
  std::vector<GameModes> AllGameModes;
  lw::Ref<lw::GameObject> LocationSelectionPanel;  // opened next
  int currentID = 0;                               // the selected mode

  // Highlights mode `id` only and stores "GameMode" = id. An id outside AllGameModes is
  // ignored with one log line.
  void SelectMode(int id);
  // Moves on to the location panel.
  void LoadLevelSelectionPanel();

 protected:
  void Awake() override;  // mode 0 for every build of the menu
  void Start() override;  // only mode 0's highlight shows
};
