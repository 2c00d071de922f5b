// The ride's sounds are the synthesized ones under the names the run manager and crash
// handling know: none is a silent placeholder, the close-pass whoosh is a short faded
// stretch of the wind loop, and a clip is made once however many rides are built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/sounds.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/joining_thread.h"
#include "ride/collision_controller.h"
#include "ride/game_play_manager.h"
#include "ride_scene_fixture.h"
#include "scenes/ride_hud.h"
#include "scenes/scene_sounds.h"

namespace {

using ridetest::RideScene;

float Peak(const lw::AudioClip& clip, std::size_t from, std::size_t to) {
  float peak = 0;
  for (std::size_t i = from; i < to && i < clip->samples.size(); ++i)
    peak = std::max(peak, std::abs(clip->samples[i]));
  return peak;
}

TEST(RideSounds, EveryClipOfTheRideIsAudibleUnderItsOwnName) {
  RideScene ride("Level1", false);
  ASSERT_TRUE(ride.loaded());
  ride.world().Step(5);
  auto* run = lw::FindObjectOfType<GamePlayManager>();
  auto* crash = lw::FindObjectOfType<CollisionController>();
  ASSERT_NE(run, nullptr);
  ASSERT_NE(crash, nullptr);
  ASSERT_TRUE(run->audioGamePlay);
  auto* music = run->audioGamePlay->GetComponent<lw::AudioSource>();
  ASSERT_NE(music, nullptr);
  const struct {
    lw::AudioClip clip;
    const char* name;
  } clips[] = {{run->coinCollect, "CoinCollect"},
               {run->windSound, "Wind"},
               {run->timeDownSound, "TimeDown"},
               {music->clip, "RideMusic"},
               {crash->collisionSound, "collision"}};
  for (const auto& [clip, name] : clips) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, name);
    EXPECT_GT(Peak(clip, 0, clip->samples.size()), 0.05f) << "silent";
  }
  EXPECT_EQ(music->clip->length, art::Sound("GamePlayBgMusic")->length);
}

TEST(RideSounds, ACutStretchIsShortFadedAndShared) {
  const lw::AudioClip whoosh = SceneSound("Wind", "Wind", 0.8f);
  ASSERT_TRUE(whoosh);
  EXPECT_NEAR(whoosh->length, 0.8f, 0.01f);
  const std::size_t n = whoosh->samples.size();
  // The ends ramp from silence, so the cut out of the middle of a loop does not click.
  EXPECT_LT(std::abs(whoosh->samples.front()), 1e-6f);
  EXPECT_LT(std::abs(whoosh->samples.back()), 0.01f);
  EXPECT_GT(Peak(whoosh, n / 4, 3 * n / 4), 0.05f);
  EXPECT_EQ(SceneSound("Wind", "Wind", 0.8f), whoosh);  // made once
  // A length beyond the sound keeps it whole; an unknown sound gives a silent clip.
  EXPECT_EQ(SceneSound("Tick", "ClockTick", 5)->samples, art::Sound("ClockTick")->samples);
  const lw::AudioClip missing = SceneSound("Nothing", "NoSuchSound", 0.5f);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->name, "Nothing");
  EXPECT_FLOAT_EQ(missing->length, 0.5f);
}

TEST(RideSounds, MadeInTheBackgroundEachClipIsMadeOnceAndSharedWithTheScene) {
  std::vector<lw::JoiningThread> makers = PrepareRideSoundsInBackground();
  // Asked for while the makers are at work (a ride started directly builds its scene
  // then): the requests wait for the clip being made rather than making another.
  std::vector<lw::AudioClip> winds(4);
  {
    std::vector<lw::JoiningThread> askers;
    for (lw::AudioClip& wind : winds) askers.emplace_back([&wind] { wind = art::Sound("Wind"); });
  }
  const RideHudTuning hud;
  const lw::AudioClip music = SceneSound("RideMusic", "GamePlayBgMusic", 0, hud.musicLevel);
  const lw::AudioClip coin = SceneSound("CoinCollect", "Coin", 0, hud.coinLevel);
  makers.clear();  // waits for them
  ASSERT_TRUE(music);
  ASSERT_TRUE(coin);
  EXPECT_EQ(music->name, "RideMusic");
  EXPECT_EQ(music->length, art::Sound("GamePlayBgMusic")->length);
  for (const lw::AudioClip& wind : winds) EXPECT_EQ(wind, art::Sound("Wind"));
  EXPECT_EQ(SceneSound("RideMusic", "GamePlayBgMusic", 0, hud.musicLevel), music);
  EXPECT_EQ(SceneSound("CoinCollect", "Coin", 0, hud.coinLevel), coin);
  // The ride's copies sit at their levels in its mix.
  const lw::AudioClip art = art::Sound("GamePlayBgMusic");
  EXPECT_NEAR(Peak(music, 0, music->samples.size()),
              hud.musicLevel * Peak(art, 0, art->samples.size()), 1e-4);
  // The loading screen's one-a-frame preparation finds them all made.
  while (PrepareNextRideSound()) {
  }
  EXPECT_EQ(SceneSound("RideMusic", "GamePlayBgMusic", 0, hud.musicLevel), music);
}

}  // namespace
