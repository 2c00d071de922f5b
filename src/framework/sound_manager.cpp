/*
 * Turns hub events into playback on two sets of sources. Awake collects the loop sources from
 * child objects and tops up the one-shot pool, and the hub handlers are connected only while the
 * component is enabled. A one-shot request is matched against the sound table, then given to a
 * pool source that IsBusy reports idle; PlayOnce records when each shot ends so that IsBusy can
 * tell. Loop requests enable or disable the matching child sources. The saved mute settings are
 * read at each request, apart from the master volume.
 */
#include "framework/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/store/store.h"

namespace {

// Saved mute settings (0 = on). The framework sits below the menus' key list.
constexpr const char* kSoundsKey = "Sounds";
constexpr const char* kMusicKey = "BG";

// Scenes that set up more than these keep their own lists.
constexpr std::size_t kMaxLoopsToRefill = 3;
// Compared with the size before topping up: a scene with 4 sources ends with 10, one with 5 keeps
// its 5.
constexpr std::size_t kMaxPoolToTopUp = 4;

// The audio sources of `go` and of its active descendants, depth first. Walks the own
// flags rather than activeInHierarchy: while a scene wakes, a parent's Awake runs before
// its children are marked active.
void CollectActiveSources(lw::GameObject* go, std::vector<lw::AudioSource*>& out) {
  for (lw::AudioSource* source : go->GetComponents<lw::AudioSource>()) out.push_back(source);
  for (lw::Transform* child : go->transform()->children()) {
    if (child->gameObject()->activeSelf()) CollectActiveSources(child->gameObject(), out);
  }
}

// The sources of `go` itself come first, whatever its own active flag says; callers that want only
// the children filter them out.
std::vector<lw::AudioSource*> ActiveSources(lw::GameObject* go) {
  std::vector<lw::AudioSource*> out;
  CollectActiveSources(go, out);
  return out;
}

}  // namespace

void SoundController::Awake() {
  if (loopSounds.size() <= kMaxLoopsToRefill) {
    // Without this, loops already listed by the scene would be in the list twice.
    loopSounds.clear();
    for (lw::AudioSource* source : ActiveSources(gameObject())) {
      if (source->gameObject() != gameObject()) loopSounds.emplace_back(source);
    }
  }
  if (audioSources.size() <= kMaxPoolToTopUp) {
    for (int i = 0; i < kPoolSize; ++i) {
      audioSources.emplace_back(gameObject()->AddComponent<lw::AudioSource>());
    }
  }
  for (const auto& loop : loopSounds) {
    if (!loop) continue;
    // Keeps each loop silent until playLoopSoundFromName enables it.
    loop->SetEnabled(false);
    loop->loop = true;
  }
}

void SoundController::OnEnable() {
  KiteEvents::Subscribe(KiteEvents::playSound, this, &SoundController::StartMusic);
  KiteEvents::Subscribe(KiteEvents::MuteSound, this, &SoundController::StopMusic);
  KiteEvents::Subscribe(KiteEvents::PlaySingleShotSound, this,
                        &SoundController::playSingleShotSoundFromName);
  KiteEvents::Subscribe(KiteEvents::PlayLoopSound, this, &SoundController::playLoopSoundFromName);
  KiteEvents::Subscribe(KiteEvents::StopLoopSound, this, &SoundController::stopLoopSoundFromName);
}

// Mirrors OnEnable pair by pair. A handler added there needs its line here, or the hub would keep
// a subscription for a disabled object.
void SoundController::OnDisable() {
  KiteEvents::Unsubscribe(KiteEvents::playSound, this, &SoundController::StartMusic);
  KiteEvents::Unsubscribe(KiteEvents::MuteSound, this, &SoundController::StopMusic);
  KiteEvents::Unsubscribe(KiteEvents::PlaySingleShotSound, this,
                          &SoundController::playSingleShotSoundFromName);
  KiteEvents::Unsubscribe(KiteEvents::PlayLoopSound, this, &SoundController::playLoopSoundFromName);
  KiteEvents::Unsubscribe(KiteEvents::StopLoopSound, this, &SoundController::stopLoopSoundFromName);
}

void SoundController::playSingleShotSoundFromName(const KiteSender& sender,
                                                  const KiteEventArgs* args) {
  if (!sender.HasText() || lw::PlayerPrefs::GetInt(kSoundsKey, 0) != 0) return;
  const std::string requested = sender.Text();
  for (const SoundsAndName& entry : SingleShotSounds) {
    if (!sender.IsPartOf(entry.name)) continue;
    if (!entry.clip) {
      lw::Log::Warning("Audio clip was not attached to clipNamed : " + requested);
      continue;
    }
    if (sender.Contains("Coin")) {
      // Coin ticks come in quick runs: one dedicated source, each laid over the last.
      lw::AudioSource* last = audioSources.empty() ? nullptr : audioSources.back().get();
      if (!last) continue;
      PlayOnce(*last, entry.clip);
      last->volume = entry.volume;
    } else {
      PlaySingleSoundFromAuidoSourceList(entry.clip, entry.volume);
    }
  }
}

void SoundController::PlaySingleSoundFromAuidoSourceList(const lw::AudioClip& clip, float volume) {
  for (const auto& ref : audioSources) {
    lw::AudioSource* source = ref.get();
    if (!source || IsBusy(*source)) continue;
    // Volume belongs to the source, so it is set only on an idle one, where no earlier shot is
    // still sounding.
    source->volume = volume;
    PlayOnce(*source, clip);
    return;
  }
  // All busy: the first takes it on top, at whatever volume it has.
  if (!audioSources.empty() && audioSources.front()) PlayOnce(*audioSources.front(), clip);
}

void SoundController::playLoopSoundFromName(const KiteSender& sender, const KiteEventArgs* args) {
  if (!sender.HasText() || lw::PlayerPrefs::GetInt(kMusicKey, 0) != 0) return;
  for (const auto& ref : loopSounds) {
    lw::AudioSource* source = ref.get();
    if (!source || !sender.IsPartOf(source->gameObject()->name)) continue;
    const auto before = source->playCount();
    source->SetEnabled(true);
    // Enabling a play-on-awake source has just started it from the beginning.
    if (source->playCount() == before) source->Play();
  }
}

void SoundController::stopLoopSoundFromName(const KiteSender& sender, const KiteEventArgs* args) {
  // The music setting is not checked, so a loop that began before music was switched off can still
  // be stopped.
  if (!sender.HasText()) return;
  for (const auto& ref : loopSounds) {
    lw::AudioSource* source = ref.get();
    if (!source || !sender.IsPartOf(source->gameObject()->name)) continue;
    source->SetEnabled(false);
    source->Stop();
  }
}

void SoundController::StartMusic(const KiteSender& sender, const KiteEventArgs* args) {
  lw::AudioListener::SetVolume(1);
}

void SoundController::StopMusic(const KiteSender& sender, const KiteEventArgs* args) {
  lw::AudioListener::SetVolume(0);
}

void SoundController::SetUpData() {
  gameObject()->name = "SoundController";
  // Emptied first so that running this again does not list the same loops twice.
  loopSounds.clear();
  for (lw::AudioSource* source : ActiveSources(gameObject())) {
    if (source->gameObject() != gameObject()) loopSounds.emplace_back(source);
    source->loop = true;
  }
}

bool SoundController::IsBusy(const lw::AudioSource& source) const {
  if (source.isPlaying()) return true;
  const auto it = oneShotEnds_.find(source.instanceId());
  // No record means PlayOnce has not yet laid a shot on this source.
  if (it == oneShotEnds_.end()) return false;
  // Stop ends what plays on top as well.
  return it->second.stops == source.stopCount() && lw::Time::time() < it->second.until;
}

// Plays the clip and records its end in game time, allowing for pitch: a 2 second clip at pitch 2
// started at time 10 ends at 11.
void SoundController::PlayOnce(lw::AudioSource& source, const lw::AudioClip& clip) {
  const auto shotsBefore = source.oneShotCount();
  source.PlayOneShot(clip);
  if (source.oneShotCount() == shotsBefore) return;  // an inactive source plays nothing
  // The sign of the pitch does not affect the duration, and the floor of 0.01 avoids a division by
  // zero.
  const float pitch = std::max(std::abs(source.pitch), 0.01f);
  OneShotEnd& end = oneShotEnds_[source.instanceId()];
  // A stop since the last record cut those shots off, so their end time is dropped; otherwise the
  // maximum below would keep the source busy for sound that is gone.
  if (end.stops != source.stopCount()) end = {0, source.stopCount()};
  // Shots overlap, so the latest end counts: with 12 recorded, a new shot ending at 11 leaves 12.
  end.until = std::max(end.until, lw::Time::time() + clip->length / pitch);
}
