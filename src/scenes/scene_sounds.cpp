// Renamed (and, for one-shots, cut) copies of the synthesized sounds, cached per name.
#include "scenes/scene_sounds.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "art/sounds.h"
#include "scenes/ride_hud.h"

namespace scenes {

namespace {

constexpr float kCutFadeSeconds = 0.12f;  // a cut stretch swells in and dies away

lw::AudioClip Make(const std::string& clipName, std::string_view sound, float maxSeconds) {
  const lw::AudioClip source = lw::art::Sound(sound);
  if (!source || source->samples.empty()) return lw::MakeClip(clipName, std::max(0.0f, maxSeconds));
  const std::size_t channels = static_cast<std::size_t>(source->channels);
  std::size_t frames = source->samples.size() / channels;
  const bool cut = maxSeconds > 0 && maxSeconds < source->length;
  if (cut) frames = static_cast<std::size_t>(maxSeconds * static_cast<float>(source->sampleRate));
  std::vector<float> samples(
      source->samples.begin(),
      source->samples.begin() + static_cast<std::ptrdiff_t>(frames * channels));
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

struct Cache {
  std::mutex mutex;
  std::map<std::tuple<std::string, std::string, float>, lw::AudioClip> made;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

lw::AudioClip SceneSound(const std::string& clipName, std::string_view sound, float maxSeconds) {
  Cache& cache = TheCache();
  const std::scoped_lock lock(cache.mutex);
  auto key = std::make_tuple(clipName, std::string(sound), maxSeconds);
  auto it = cache.made.find(key);
  if (it == cache.made.end())
    it = cache.made.emplace(std::move(key), Make(clipName, sound, maxSeconds)).first;
  return it->second;
}

bool PrepareNextRideSound() {
  // The same names and lengths as the ride scenes ask for, the music last (the longest).
  static void (*const steps[])() = {
      [] { SceneSound("TimeDown", "ClockTick"); },
      [] { SceneSound("Wind", "Wind", RideHudTuning{}.windClipSeconds); },
      [] { SceneSound("CoinCollect", "Coin"); },
      [] { SceneSound("collision", "Crash"); },
      [] { lw::art::Sound("Engine"); },
      [] { lw::art::Sound("Horn"); },
      [] { lw::art::Sound("Rain"); },
      [] { SceneSound("RideMusic", "GamePlayBgMusic"); },
  };
  static std::size_t next = 0;  // main thread only
  if (next >= std::size(steps)) return false;
  steps[next++]();
  return true;
}

void RideSoundsPreparer::Update() {
  if (!PrepareNextRideSound()) SetEnabled(false);
}

}  // namespace scenes
