// The synthesized sounds: each one audible, unclipped and of its length; one-shots start
// and end at rest; loops join end to start without a step; the engine loop sounds its
// firing note; the registry builds once and reports unknown names.
#include "art/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "testkit/audio_probe.h"
#include "testkit/test_world.h"

namespace {

struct Expected {
  const char* name;
  float minSeconds, maxSeconds;
};

// Every sound the game asks for, with the length it should have.
const Expected kSounds[] = {
    {"Engine", 2, 2},
    {"EngineStart", 1.5f, 2.5f},
    {"Tunning", 1, 1.6f},
    {"Horn", 0.3f, 1},
    {"Click", 0.02f, 0.1f},
    {"Scroll", 0.1f, 0.3f},
    {"Coin", 0.2f, 0.6f},
    {"CoinIncrement", 0.03f, 0.15f},
    {"DownloadReward", 1, 2.5f},
    {"Crash", 1, 2.5f},
    {"Wind", 6, 6},
    {"Rain", 4, 4},
    {"ClockTick", 1, 1},
    {"MainMenuMusic", 60, 70},
    {"GamePlayBgMusic", 15, 15},
};

float Peak(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak;
}

float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return static_cast<float>(std::sqrt(sum / std::max<std::size_t>(1, s.size())));
}

// A loop joins seamlessly when the step from its last sample to its first, in first and
// second differences, is no larger than the 99.9th percentile of the same steps inside.
bool JoinsSeamlessly(const std::vector<float>& s, std::string* why) {
  const std::size_t n = s.size();
  std::vector<float> d1, d2;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    d1.push_back(std::abs(s[i] - s[i - 1]));
    d2.push_back(std::abs(s[i + 1] - 2 * s[i] + s[i - 1]));
  }
  auto percentile = [](std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() * 999 / 1000];
  };
  const float join1 = std::abs(s[0] - s[n - 1]);
  const float join2 =
      std::max(std::abs(s[0] - 2 * s[n - 1] + s[n - 2]), std::abs(s[1] - 2 * s[0] + s[n - 1]));
  const float limit1 = percentile(d1), limit2 = percentile(d2);
  *why = "step " + std::to_string(join1) + " (limit " + std::to_string(limit1) + "), bend " +
         std::to_string(join2) + " (limit " + std::to_string(limit2) + ")";
  return join1 <= limit1 && join2 <= limit2;
}

TEST(Sounds, CatalogHoldsEverySoundTheGameNames) {
  std::set<std::string> catalog;
  for (const auto& info : art::SoundCatalog()) catalog.insert(info.name);
  std::set<std::string> expected;
  for (const Expected& e : kSounds) expected.insert(e.name);
  EXPECT_EQ(catalog, expected);
}

TEST(Sounds, EachIsAudibleUnclippedAndOfItsLength) {
  for (const auto& info : art::SoundCatalog()) {
    SCOPED_TRACE(info.name);
    const lw::AudioClip clip = art::Sound(info.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, info.name);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 44100);
    const auto& s = clip->samples;
    ASSERT_FALSE(s.empty());
    EXPECT_TRUE(std::none_of(s.begin(), s.end(), [](float v) { return std::isnan(v); }));
    EXPECT_LE(Peak(s), 1.0f);
    EXPECT_GE(Peak(s), 0.3f);
    EXPECT_GE(Rms(s), 0.01f) << "too quiet to hear";
    const auto* e = std::find_if(std::begin(kSounds), std::end(kSounds),
                                 [&](const Expected& x) { return info.name == x.name; });
    ASSERT_NE(e, std::end(kSounds));
    EXPECT_GE(clip->length, e->minSeconds - 1e-4f);
    EXPECT_LE(clip->length, e->maxSeconds + 1e-4f);
    if (!info.loop) {
      EXPECT_LT(std::abs(s.front()), 0.01f) << "starts with a click";
      EXPECT_LT(std::abs(s.back()), 0.01f) << "ends with a click";
    }
  }
}

TEST(Sounds, LoopsJoinSeamlessly) {
  int loops = 0;
  for (const auto& info : art::SoundCatalog()) {
    if (!info.loop) continue;
    SCOPED_TRACE(info.name);
    ++loops;
    std::string why;
    EXPECT_TRUE(JoinsSeamlessly(art::Sound(info.name)->samples, &why)) << why;
  }
  EXPECT_EQ(loops, 6);

  // The check does catch a loop that stops part way through a cycle.
  std::vector<float> cut = art::Sound("Engine")->samples;
  cut.resize(cut.size() - 100);
  std::string why;
  EXPECT_FALSE(JoinsSeamlessly(cut, &why)) << why;
}

// How far a clip is from itself `lag` samples later (0: the same), over every 5th sample.
double SelfDifference(const std::vector<float>& s, std::size_t lag) {
  double diff = 0, energy = 0;
  for (std::size_t i = 0; i < s.size(); i += 5) {
    const double d = double(s[i]) - s[(i + lag) % s.size()];
    diff += d * d;
    energy += double(s[i]) * s[i];
  }
  return energy > 0 ? diff / energy : 0;
}

// The menu waits for the player: its loop must not come round again within a minute,
// at any shift of whole beats (a repeated bar, phrase or section would show as one).
TEST(Sounds, TheMenuLoopDoesNotRepeatWithinAMinute) {
  const lw::AudioClip clip = art::Sound("MainMenuMusic");
  ASSERT_TRUE(clip);
  EXPECT_GE(clip->length, 60);
  const double beat = 60.0 / 96;
  double closest = 1e9;
  int closestBeat = 0;
  for (int beats = 1; beats * beat < 60; ++beats) {
    const auto lag = static_cast<std::size_t>(std::lround(beats * beat * clip->sampleRate));
    const double d = SelfDifference(clip->samples, lag);
    if (d < closest) closest = d, closestBeat = beats;
  }
  EXPECT_GT(closest, 0.3) << "nearly the same " << closestBeat << " beats later";
  // The measure does see a loop that repeats: two copies of a 20 s one.
  std::vector<float> twice(clip->samples.begin(),
                           clip->samples.begin() + static_cast<std::ptrdiff_t>(20 * 44100));
  twice.insert(twice.end(), twice.begin(), twice.end());
  EXPECT_LT(SelfDifference(twice, 20 * 44100), 1e-6);
}

TEST(Sounds, EngineLoopSoundsItsFiringNote) {
  const auto& s = art::Sound("Engine")->samples;
  const std::vector<float> part(s.begin(), s.begin() + 11025);
  EXPECT_NEAR(lw::testkit::Fundamental(part, 44100, 60, 1000), art::kEngineNoteHz, 2);
}

TEST(Sounds, AreBuiltOnceAndUnknownNamesAreReported) {
  lw::testkit::LogCapture log;
  EXPECT_EQ(art::Sound("Click"), art::Sound("Click"));
  EXPECT_EQ(log.warnings(), 0);
  EXPECT_FALSE(art::Sound("NoSuchSound"));
  EXPECT_TRUE(log.Contains("NoSuchSound", lw::LogLevel::Warning));
  EXPECT_FALSE(art::SynthesizeSound("NoSuchSound"));
}

}  // namespace
