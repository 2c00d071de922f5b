// Renamed (and, for one-shots, cut) copies of the synthesized sounds, cached per name.
#include "scenes/scene_sounds.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <tuple>
#include <vector>

#include "art/sounds.h"
#include "platform/core/once_map.h"
#include "scenes/ride_hud.h"

namespace {

constexpr float kCutFadeSeconds = 0.12f;  // a cut stretch swells in and dies away

lw::AudioClip Make(const std::string& clipName, std::string_view sound, float maxSeconds,
                   float gain) {
  const lw::AudioClip source = art::Sound(sound);
  if (!source || source->samples.empty()) return lw::MakeClip(clipName, std::max(0.0f, maxSeconds));
  const std::size_t channels = static_cast<std::size_t>(source->channels);
  std::size_t frames = source->samples.size() / channels;
  const bool cut = maxSeconds > 0 && maxSeconds < source->length;
  if (cut) frames = static_cast<std::size_t>(maxSeconds * static_cast<float>(source->sampleRate));
  std::vector<float> samples(
      source->samples.begin(),
      source->samples.begin() + static_cast<std::ptrdiff_t>(frames * channels));
  if (gain != 1) {
    for (float& v : samples) v *= gain;
  }
  if (cut) {
    // Short ramps at both ends: a loop cut mid-way would click.
    const std::size_t fade = std::min(
        frames / 2,
        static_cast<std::size_t>(kCutFadeSeconds * static_cast<float>(source->sampleRate)));
    for (std::size_t i = 0; i < fade; ++i) {
      const float gain = static_cast<float>(i) / static_cast<float>(fade);
      for (std::size_t c = 0; c < channels; ++c) {
        samples[i * channels + c] *= gain;
        samples[(frames - 1 - i) * channels + c] *= gain;
      }
    }
  }
  return lw::MakeClip(clipName, source->sampleRate, source->channels, std::move(samples));
}

}  // namespace

lw::AudioClip SceneSound(const std::string& clipName, std::string_view sound, float maxSeconds,
                         float gain) {
  // Made once per key; a second thread can make another one meanwhile.
  static lw::OnceMap<std::tuple<std::string, std::string, float, float>, lw::AudioClip> made;
  return made.Get(std::make_tuple(clipName, std::string(sound), maxSeconds, gain),
                  [&] { return Make(clipName, sound, maxSeconds, gain); });
}

namespace {

// The same names and lengths as the ride scenes ask for, the music last (the longest).
void (*const kRideSoundSteps[])() = {
    [] { SceneSound("TimeDown", "ClockTick"); },
    [] { SceneSound("Wind", "Wind", RideHudTuning{}.windClipSeconds); },
    [] { SceneSound("CoinCollect", "Coin", 0, RideHudTuning{}.coinLevel); },
    [] { SceneSound("collision", "Crash"); },
    [] { art::Sound("Engine"); },
    [] { art::Sound("Horn"); },
    [] { art::Sound("Rain"); },
    [] { SceneSound("RideMusic", "GamePlayBgMusic", 0, RideHudTuning{}.musicLevel); },
};

}  // namespace

bool PrepareNextRideSound() {
  static std::size_t next = 0;  // main thread only
  if (next >= std::size(kRideSoundSteps)) return false;
  kRideSoundSteps[next++]();
  return true;
}

std::vector<lw::JoiningThread> PrepareRideSoundsInBackground() {
  // The music takes about as long as all the others together.
  std::vector<lw::JoiningThread> threads;
  threads.emplace_back([] { kRideSoundSteps[std::size(kRideSoundSteps) - 1](); });
  threads.emplace_back([] {
    for (std::size_t i = 0; i + 1 < std::size(kRideSoundSteps); ++i) kRideSoundSteps[i]();
  });
  return threads;
}

std::vector<lw::JoiningThread> PrepareMenuSoundsInBackground() {
  std::vector<lw::JoiningThread> threads;
  threads.emplace_back([] { art::Sound("MainMenuMusic"); });
  return threads;
}

void RideSoundsPreparer::Update() {
  if (!PrepareNextRideSound()) SetEnabled(false);
}
