// Renamed (and, for one-shots, cut) copies of the synthesized sounds, cached per name.
#include "scenes/scene_sounds.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "art/sounds.h"

namespace scenes {

namespace {

constexpr float kCutFadeSeconds = 0.12f;  // a cut stretch swells in and dies away

lw::AudioClip Make(const std::string& clipName, std::string_view sound, float maxSeconds) {
  const lw::AudioClip source = lw::art::Sound(sound);
  if (!source || source->samples.empty())
    return lw::MakeClip(clipName, std::max(0.0f, maxSeconds));
  const std::size_t channels = static_cast<std::size_t>(source->channels);
  std::size_t frames = source->samples.size() / channels;
  const bool cut = maxSeconds > 0 && maxSeconds < source->length;
  if (cut) frames = static_cast<std::size_t>(maxSeconds * static_cast<float>(source->sampleRate));
  std::vector<float> samples(source->samples.begin(),
                             source->samples.begin() + static_cast<std::ptrdiff_t>(frames * channels));
  if (cut) {
    // Short ramps at both ends: a loop cut mid-way would click.
    const std::size_t fade = std::min(
        frames / 2, static_cast<std::size_t>(kCutFadeSeconds * static_cast<float>(source->sampleRate)));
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

lw::AudioClip SceneSound(const std::string& clipName, std::string_view sound, float maxSeconds) {
  static std::mutex mutex;
  static std::map<std::tuple<std::string, std::string, float>, lw::AudioClip> made;
  const std::scoped_lock lock(mutex);
  auto key = std::make_tuple(clipName, std::string(sound), maxSeconds);
  auto it = made.find(key);
  if (it == made.end()) it = made.emplace(std::move(key), Make(clipName, sound, maxSeconds)).first;
  return it->second;
}

}  // namespace scenes
