/*
 * Picks the back-end at start-up and handles the app going to the background. The first event that
 * enters it saves the listener's pause before forcing it on, and the return restores the saved
 * value.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/openal_audio.h"
#include "platform/core/log.h"

namespace lw {

std::unique_ptr<AudioSystem> AudioSystem::Create(const AudioSystemDef& def) {
  if (!def.headless) {
    std::string error;
    if (auto openal = OpenOpenAlAudio(def, &error)) {
      Log::Info("audio: playing through OpenAL on \"" + openal->deviceName() + "\"");
      return openal;
    }
    Log::Warning("audio: " + error + "; running silent");
  }
  return std::make_unique<NullAudioSystem>();
}

void AudioSystem::OnAppEvent(AppEvent event) {
  // Without the inBackground_ test a second such event would save the forced pause as the old one.
  if (EntersBackground(event) && !inBackground_) {
    inBackground_ = true;
    pauseBefore_ = AudioListener::pause();
    AudioListener::SetPause(true);
    PauseDevice(true);
  } else if (EntersForeground(event) && inBackground_) {
    inBackground_ = false;
    PauseDevice(false);
    AudioListener::SetPause(pauseBefore_);
  }
}

void NullAudioSystem::EndFrame() {
  for (AudioSource* source : AudioSource::all()) source->TakeNewOneShots();
}

}  // namespace lw
