// RainSoundPlay: the rain loop of Level1's weather.
#include "framework/rain_sound_play.h"

#include "framework/pref_keys.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/store/store.h"

void RainSoundPlay::Start() {
  // The flag, the scene and the sound setting are checked when the delay ends, not here, so
  // canPlayRainSound may still be handed over during those two seconds.
  Invoke("PlayRain", 2.0f, [this] { PlayRain(); });
}

void RainSoundPlay::PlayRain() {
  if (!canPlayRainSound) return;
  if (lw::SceneManager::GetActiveScene().name() != "Level1") return;
  rainAudioSource = GetComponent<lw::AudioSource>();
  if (rainAudioSource && lw::PlayerPrefs::GetInt(PrefKeys::Sounds, 0) == PrefKeys::kSoundOn) {
    rainAudioSource->Play();
  }
}
