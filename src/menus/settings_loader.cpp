#include "menus/settings_loader.h"

#include <algorithm>
#include <cmath>

#include "menus/pref_keys.h"
#include "platform/store/store.h"

void SettingsLoader::Start() {
  instance = this;
  if (!musicSource) return;
  musicSource->volume = lw::PlayerPrefs::GetFloat(PrefKeys::MusicVolume);
  if (lw::PlayerPrefs::GetInt(PrefKeys::BG, 0) == PrefKeys::kMuted) musicSource->SetEnabled(false);
}

float StoredEngineVolume() {
  // Absent means untouched: the engine keeps the volume the effects setting gives it.
  if (!lw::PlayerPrefs::HasKey(PrefKeys::EngineVolume)) return 1;
  const float v = lw::PlayerPrefs::GetFloat(PrefKeys::EngineVolume, 1);
  return std::isnan(v) ? 1 : std::clamp(v, 0.0f, 1.0f);
}
