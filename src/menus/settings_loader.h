// Applies the stored music volume and music switch to the music source when its scene
// starts. Depends on pref_keys.h and platform (audio, store).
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
