// The sound system: SoundController plays the sounds other components ask for by name
// through the event hub — one-shots (clicks, coin ticks) from a small pool of sources
// made once, and looping sounds (menu music) on child objects named after them — and
// honours the two saved mute settings ("Sounds" for effects, "BG" for music; 0 is on).
// `playSound` / `MuteSound` restore / silence all audio through the master volume.
// Depends on kite_events.h and platform/core, audio, store.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/kite_events.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

// One named one-shot sound of the controller's table.
struct SoundsAndName {
  std::string name;    // requests match when this contains the requested name
  lw::AudioClip clip;  // may be missing (logged when asked for)
  float volume = 0.5f;
};

// Sound names; requesters may use these or the same literal texts.
struct SingleShotSounds {
  static constexpr const char* Click = "Click";
  static constexpr const char* Tunning = "Tunning";
  static constexpr const char* Crash = "Crash";
  static constexpr const char* EngineStart = "EngineStart";
  static constexpr const char* Horn = "Horn";
};
struct LoopSounds {
  static constexpr const char* MainMenuMusic = "MainMenuMusic";
  static constexpr const char* GamePlayBgMusic = "GamePlayBgMusic";
};

class SoundController : public lw::Behaviour {
 public:
  static constexpr int kPoolSize = 6;  // sources added when the scene gives 4 or fewer

  std::vector<lw::Ref<lw::AudioSource>> audioSources;  // one-shot pool, on this object
  std::vector<lw::Ref<lw::AudioSource>> loopSounds;    // one per child, named after its loop
  std::vector<SoundsAndName> SingleShotSounds;         // searched in order, every match plays

  // Hub handlers; the sender's text is the sound or loop name, a none sender does nothing.
  // Plays every entry whose name contains the request, unless "Sounds" is not 0. Names
  // with "Coin" go to the last pool source, laid over whatever it plays.
  void playSingleShotSoundFromName(const KiteSender& sender, const KiteEventArgs* args);
  // Restarts every loop source whose object name contains the request, unless "BG" is not 0.
  void playLoopSoundFromName(const KiteSender& sender, const KiteEventArgs* args);
  // Stops every such loop source, whatever "BG" says.
  void stopLoopSoundFromName(const KiteSender& sender, const KiteEventArgs* args);
  void StartMusic(const KiteSender& sender, const KiteEventArgs* args);  // master volume 1
  void StopMusic(const KiteSender& sender, const KiteEventArgs* args);   // master volume 0

  // Plays clip once on the first idle pool source at `volume`; with all busy, lays it on
  // the first source without touching its volume.
  void PlaySingleSoundFromAuidoSourceList(const lw::AudioClip& clip, float volume);

  // Authoring preparation (nothing calls it at run time): names this object
  // "SoundController", collects the active child sources as loops and sets looping on.
  void SetUpData();

  // A pool source still sounding (a started clip or a one-shot not yet over).
  bool IsBusy(const lw::AudioSource& source) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayOnce(lw::AudioSource& source, const lw::AudioClip& clip);

  // The source's one-shots are not part of its is-playing state, so the pool keeps
  // when the last one laid on each source ends (game time) and the stop count then.
  struct OneShotEnd {
    double until = 0;
    std::uint64_t stops = 0;
  };
  std::unordered_map<std::uint64_t, OneShotEnd> oneShotEnds_;
};
