// RainSoundPlay: starts the rain sound of a weather effect two seconds after it starts,
// in "Level1" on a run that had its weather start, when sound effects are on ("Sounds" 0).
// The run that makes the weather hands over its canPlayRainSound. Depends on
// platform/core, audio, store.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace lw {
class AudioSource;
}

class RainSoundPlay : public lw::Behaviour {
 public:
  lw::Ref<lw::AudioSource> rainAudioSource;
  bool canPlayRainSound = false;  // GamePlayManager::canPlayRainSound of the run

 protected:
  void Start() override;

 private:
  void PlayRain();
};
