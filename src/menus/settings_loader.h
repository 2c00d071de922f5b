// Applies the stored music volume and music switch to the music source when its scene
// starts (the menu's music and the ride's), and reads the engine's volume setting for the
// engine sound. Depends on framework/pref_keys.h and platform (audio, store).
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class SettingsLoader : public lw::Behaviour {
 public:
  lw::Ref<lw::AudioSource> musicSource;
  static inline lw::Ref<SettingsLoader> instance;

 protected:
  void Start() override;
};

// The ENGINE slider's share of the engine sound's volume, 0..1: the stored "EngineVolume",
// full (1) while the player has never moved the slider.
float StoredEngineVolume();
