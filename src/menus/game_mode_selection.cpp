// GameModeSelection: choosing the game mode.
#include "menus/game_mode_selection.h"

#include "framework/pref_keys.h"
#include "menus/garage_links.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {
constexpr int kLocationMenu = 4;
constexpr int kGameModeMenu = 5;
}  // namespace

// Resets the field and the stored key together so that they agree before any mode is picked.
void GameModeSelection::Awake() {
  currentID = 0;
  lw::PlayerPrefs::SetInt(PrefKeys::GameMode, 0);
}

void GameModeSelection::Start() {
  // Starts at 1 and leaves entry 0 untouched, so the first highlight shows only if the scene has
  // it on. An empty list skips the loop.
  for (std::size_t i = 1; i < AllGameModes.size(); ++i) {
    if (AllGameModes[i].SelecterImage) AllGameModes[i].SelecterImage->SetActive(false);
  }
}

void GameModeSelection::SelectMode(int id) {
  // A bad id returns before the click sound and keeps the earlier selection.
  if (id < 0 || id >= static_cast<int>(AllGameModes.size())) {
    lw::Log::Warning("GameModeSelection: no game mode " + std::to_string(id));
    return;
  }
  PlayerSingleShotSound("Click");
  currentID = id;
  for (int i = 0; i < static_cast<int>(AllGameModes.size()); ++i) {
    // With three modes and id 1, the highlights are set to off, on, off.
    if (AllGameModes[i].SelecterImage) AllGameModes[i].SelecterImage->SetActive(i == id);
  }
  lw::PlayerPrefs::SetInt(PrefKeys::GameMode, id);
}

// Stores nothing itself: going on without a choice keeps the mode 0 written by Awake.
void GameModeSelection::LoadLevelSelectionPanel() {
  PlayerSingleShotSound("Click");
  garage_links::ResetScroll(garage_links::Scroll::GameMode);
  garage_links::SetMenus(kLocationMenu, kGameModeMenu);
  garage_links::ShowPanel(LocationSelectionPanel.get(), "LocationSelectionPanel");
  garage_links::HideMainMenuPanel(garage_links::MainPanel::GameModeSelection);
}
