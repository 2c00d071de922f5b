#include "menus/settings_loader.h"

#include "framework/pref_keys.h"
#include "framework/pref_values.h"
#include "platform/core/class_state.h"
#include "platform/store/store.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(SettingsLoader::instance)};

}  // namespace

void SettingsLoader::Start() {
  instance = this;
  if (!musicSource) return;
  musicSource->volume = PrefKeys::ReadFloat(PrefKeys::MusicVolume);
  if (lw::PlayerPrefs::GetInt(PrefKeys::BG, 0) == PrefKeys::kMuted) musicSource->SetEnabled(false);
}

float StoredEngineVolume() {
  // Absent means untouched: the engine keeps the volume the effects setting gives it.
  if (!lw::PlayerPrefs::HasKey(PrefKeys::EngineVolume)) return 1;
  return PrefKeys::ReadFloat(PrefKeys::EngineVolume);
}
