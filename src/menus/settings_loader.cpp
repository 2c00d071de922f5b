/*
 * Publishes itself as instance, then gives the music source, if set, its stored volume and
 * disables it when muted.
 */
#include "menus/settings_loader.h"

#include "menus/pref_keys.h"
#include "platform/store/store.h"

void SettingsLoader::Start() {
  instance = this;
  if (!musicSource) return;
  musicSource->volume = lw::PlayerPrefs::GetFloat(PrefKeys::MusicVolume);
  if (lw::PlayerPrefs::GetInt(PrefKeys::BG, 0) == PrefKeys::kMuted) musicSource->SetEnabled(false);
}
