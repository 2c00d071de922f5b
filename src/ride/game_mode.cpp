// GameMode: difficulty choice and realistic-control toggle of the game-mode options.
#include "ride/game_mode.h"

#include "framework/pref_keys.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/store/store.h"

// A RealisticControl value never stored reads as 0, so the toggle starts off; only kOn turns it
// on.
void GameMode::Start() {
  if (realisticControl) {
    realisticControl->SetIsOn(lw::PlayerPrefs::GetInt(PrefKeys::RealisticControl, 0) ==
                              PrefKeys::kOn);
  }
}

// The difficulty is stored before the level checks, so the choice is kept even when there is no
// scene to load.
void GameMode::SelectDifficulty(int level) {
  lw::PlayerPrefs::SetInt(PrefKeys::Difficulty, level);
  if (levelNames.empty()) {
    lw::Log::Warning("GameMode: no level scenes set; nothing to load");
    return;
  }
  int index = lw::PlayerPrefs::GetInt(PrefKeys::LevelID, 0);
  // With three names, 0 to 2 pass while -1 and 3 become 0. The stored LevelID itself is not
  // corrected.
  if (index < 0 || index >= static_cast<int>(levelNames.size())) {
    lw::Log::Warning("GameMode: stored LevelID " + std::to_string(index) +
                     " is out of range; loading level 0");
    index = 0;
  }
  if (loading) loading->SetActive(true);
  lw::SceneManager::LoadSceneAsync(levelNames[index]);
}

void GameMode::SetRealisticControl() {
  StartCoroutine(StoreRealisticControl(), "SetRealisticControl");
}

lw::Routine GameMode::StoreRealisticControl() {
  // The toggle is read after the wait, so the stored value is its state at the end of the frame,
  // not at the call.
  co_await lw::EndOfFrame();
  // Without the toggle there is no new state; keep what is stored.
  if (!realisticControl) {
    lw::Log::Warning("GameMode: no realistic-control toggle set");
    co_return;
  }
  lw::PlayerPrefs::SetInt(PrefKeys::RealisticControl,
                          realisticControl->isOn() ? PrefKeys::kOn : PrefKeys::kOff);
}
