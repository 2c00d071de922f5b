// Engine sound: the automatic gearbox through a ride from 0 to 300 and back, the gear a
// steady speed settles in, the engine pitch following the revs (falling at each upshift,
// idle on release), the start-up volume and mute setting, and the volume hook the run
// manager and crash handling use. The bike's speed is driven by the test (its controller
// is switched off so it does not measure its own).
#include "controls/vehicle_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/pref_keys.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/scene_visuals.h"
#include "ride/bike_controller.h"
#include "ride/bike_engine_volume.h"
#include "testkit/test_world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class VehicleAudioTest : public ::testing::Test {
 protected:
  // Saved values are set before Build().
  void Build() {
    auto& engine = world().engine();
    engine.BeginBuild();
    bikeGo = engine.CreateGameObject("Bike");
    bikeGo->tag = "Player";
    bike = bikeGo->AddComponent<BikeController>();
    // The gear-change hand: a short delay so every upshift shows as its own swing.
    hand = bikeGo->AddComponent<lw::Animation>();
    hand->AddClip("Throttle", 1);
    bike->handANim = hand;
    bike->animDelay = 0.05f;
    bike->SetEnabled(false);
    audio = bikeGo->AddComponent<VehicleAudio>();
    audio->EngineSound = lw::MakeClip("Engine", 2.0f);
    audio->horn = lw::MakeClip("Horn", 0.8f);
    configure(*audio);
    engine.EndBuild();
    world().Step();
  }

  // A fresh world for the next case of a table.
  void Reset() {
    worldPtr.reset();
    worldPtr = std::make_unique<lw::testkit::TestWorld>();
    animations.clear();
    wasShowing = false;
  }

  // The hand clip runs backwards while a gear change is shown.
  bool GearAnimationShowing() { return (*hand)["Throttle"]->speed < 0; }

  // One frame at `speed`; counts gear-change animations as they begin.
  void Frame(float speed) {
    bike->currentSpeed = speed;
    world().Step();
    const bool showing = GearAnimationShowing();
    if (showing && !wasShowing) animations.push_back(lw::Time::time());
    wasShowing = showing;
  }

  std::unique_ptr<lw::testkit::TestWorld> worldPtr = std::make_unique<lw::testkit::TestWorld>();
  lw::testkit::TestWorld& world() { return *worldPtr; }
  std::function<void(VehicleAudio&)> configure = [](VehicleAudio&) {};
  lw::GameObject* bikeGo = nullptr;
  BikeController* bike = nullptr;
  lw::Animation* hand = nullptr;
  VehicleAudio* audio = nullptr;
  std::vector<double> animations;  // game times at which a gear change was shown
  bool wasShowing = false;
};

TEST_F(VehicleAudioTest, GearsClimbFromZeroToThreeHundredAndStepDownOnTheWayBack) {
  Build();
  struct Shift {
    int gear;
    double time;
    float speed;
  };
  std::vector<Shift> ups, downs;
  int gear = audio->currentGear;
  auto ride = [&](float speed) {
    Frame(speed);
    ASSERT_GE(audio->currentGear, 0);
    ASSERT_LE(audio->currentGear, 6);
    const int now = audio->currentGear;
    EXPECT_LE(std::abs(now - gear), 1) << "more than one gear in a frame at " << speed;
    if (now > gear) ups.push_back({now, lw::Time::time(), speed});
    if (now < gear) downs.push_back({now, lw::Time::time(), speed});
    gear = now;
  };

  // Up to 300 over 10 s, hold for a second, then down to 0 over 10 s.
  for (int i = 1; i <= 600; ++i) ride(300.0f * i / 600);
  for (int i = 0; i < 60; ++i) ride(300);
  EXPECT_EQ(audio->currentGear, 6);
  const std::size_t shownOnTheWayUp = animations.size();
  for (int i = 599; i >= 0; --i) ride(300.0f * i / 600);
  for (int i = 0; i < 30; ++i) ride(0);

  ASSERT_EQ(ups.size(), 6u);
  ASSERT_EQ(shownOnTheWayUp, 6u);
  for (std::size_t i = 0; i < ups.size(); ++i) {
    SCOPED_TRACE("upshift to gear " + std::to_string(ups[i].gear));
    EXPECT_EQ(ups[i].gear, static_cast<int>(i) + 1);
    // Shown first, then the gear follows after the shift delay.
    EXPECT_GE(ups[i].time - animations[i], 0.3 - 1e-6);
    EXPECT_LE(ups[i].time - animations[i], 0.3 + 2 * kFrame);
    // Each upshift is at or past the top of the band it leaves (sevenths of 300).
    EXPECT_GT(ups[i].speed, 300.0f * static_cast<float>(i + 1) / 7);
  }
  EXPECT_EQ(animations.size(), 6u) << "the way down shows no gear changes";
  ASSERT_EQ(downs.size(), 6u);
  for (std::size_t i = 0; i < downs.size(); ++i) {
    EXPECT_EQ(downs[i].gear, 5 - static_cast<int>(i));
    EXPECT_LT(downs[i].speed, 300.0f * static_cast<float>(downs[i].gear + 1) / 7);
  }
  EXPECT_EQ(audio->currentGear, 0);
}

TEST_F(VehicleAudioTest, SteadySpeedSettlesInItsGear) {
  struct Case {
    float speed;
    int gear;
  };
  // Bands are sevenths of 300 (about 42.9 each); 150 lies between 3/7 and 4/7.
  const std::vector<Case> cases = {{0, 0},    {40, 0},  {50, 1},  {150, 3},
                                   {-150, 3}, {250, 5}, {260, 6}, {400, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed));
    Reset();  // the gearbox starts in gear 0 each time
    Build();
    for (int i = 0; i < 300; ++i) Frame(c.speed);
    EXPECT_EQ(audio->currentGear, c.gear);
    for (int i = 0; i < 300; ++i) Frame(c.speed);
    EXPECT_EQ(audio->currentGear, c.gear) << "the gear moved at a steady speed";
    EXPECT_EQ(animations.size(), static_cast<std::size_t>(c.gear));
  }
}

TEST_F(VehicleAudioTest, PitchFollowsTheRevsDropsAtUpshiftsAndIdlesOnRelease) {
  Build();
  bike->isThrottle = true;
  auto checkPitch = [&] {
    const float pitch = audio->engineSource->pitch;
    EXPECT_FLOAT_EQ(pitch, std::min(1.7f, VehicleAudio::ULerp(0.7f, 1.7f, audio->Revs)));
    EXPECT_GE(pitch, 0.7f);
    EXPECT_LE(pitch, 1.7f);
    return pitch;
  };
  int gear = 0, drops = 0, i = 0;
  float before = 0;
  while (i < 600) {
    Frame(300.0f * ++i / 600);
    const float pitch = checkPitch();
    if (audio->currentGear == gear) {
      before = pitch;  // the note just before the shift
      continue;
    }
    // The new gear's band starts low: the note falls over the next frames.
    gear = audio->currentGear;
    SCOPED_TRACE("into gear " + std::to_string(gear));
    float lowest = pitch;
    for (int k = 0; k < 20 && i < 600; ++k) {
      Frame(300.0f * ++i / 600);
      lowest = std::min(lowest, checkPitch());
    }
    EXPECT_LT(lowest, before);
    // High gears start near full revs; the low ones fall clearly.
    if (gear <= 3) {
      EXPECT_LT(lowest, before - 0.1f);
    }
    drops += lowest < before;
  }
  EXPECT_EQ(drops, 6);
  // Near the top of the last gear the engine is close to full revs.
  for (int k = 0; k < 120; ++k) Frame(299);
  EXPECT_GT(audio->engineSource->pitch, 1.6f);

  bike->isThrottle = false;
  Frame(299);
  EXPECT_FLOAT_EQ(audio->engineSource->pitch, 1.0f) << "idle at once on release";
  Frame(200);
  EXPECT_FLOAT_EQ(audio->engineSource->pitch, 1.0f);
}

TEST_F(VehicleAudioTest, PitchLimitsAndMultiplier) {
  struct Case {
    float pitchMin, pitchMax, multiplier;
    bool throttle;
    float expected;  // at a steady 40, nearly the top of gear 0
  };
  const float revs = 40.0f / 300 * 7;
  const std::vector<Case> cases = {
      {0.7f, 1.7f, 1, true, 0.7f + revs},
      {0.7f, 1.7f, 2, true, 2 * (0.7f + revs)},
      {0.7f, 1.2f, 1, true, 0.7f + 0.5f * revs},
      {2.0f, 1.2f, 1, true, 1.2f},  // never above PitchMax
      {0.7f, 1.7f, 1, false, 1.0f},
      {0.7f, 0.9f, 1, false, 0.9f},  // a PitchMax below 1 is also the idle pitch
      {0.7f, 1.7f, 0.5f, false, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("min " + std::to_string(c.pitchMin) + " max " + std::to_string(c.pitchMax) + " x" +
                 std::to_string(c.multiplier) + (c.throttle ? " held" : " released"));
    Reset();
    configure = [&](VehicleAudio& a) {
      a.PitchMin = c.pitchMin;
      a.PitchMax = c.pitchMax;
      a.pitchMultiplier = c.multiplier;
    };
    Build();
    bike->isThrottle = c.throttle;
    for (int i = 0; i < 240; ++i) Frame(40);
    EXPECT_EQ(audio->currentGear, 0);
    EXPECT_NEAR(audio->Revs, revs, 1e-3);
    EXPECT_NEAR(audio->engineSource->pitch, c.expected, 1e-3);
  }
}

TEST_F(VehicleAudioTest, StartVolumeMuteSettingAndEngineShare) {
  struct Case {
    int sounds;
    bool hasVolume;
    float fxVolume;
    float engineShare;  // the ENGINE slider; below 0: never moved
    bool playing;
    float volume;
  };
  const std::vector<Case> cases = {
      {0, true, 0.3f, -1, true, 0.05f},  // the first-launch effects volume
      {0, true, 1.0f, -1, true, 0.75f},
      {0, true, 0.1f, -1, true, 0.0f},  // below the engine's offset: silent, not negative
      {0, false, 0, -1, true, 0.0f},    // nothing stored
      {1, true, 1.0f, -1, false, 0.75f},
      {0, true, 0.3f, 0.5f, true, 0.025f},  // the slider scales what the rule leaves
      {0, true, 1.0f, 0, true, 0.0f},
      {0, true, 1.0f, 3, true, 0.75f},  // a stored share past the slider's end is full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("sounds " + std::to_string(c.sounds) + " fx " + std::to_string(c.fxVolume) +
                 " share " + std::to_string(c.engineShare));
    Reset();
    lw::AudioLog::Clear();
    world().store().SetInt(PrefKeys::Sounds, c.sounds);
    if (c.hasVolume) world().store().SetFloat(PrefKeys::FXVolume, c.fxVolume);
    if (c.engineShare >= 0) world().store().SetFloat(PrefKeys::EngineVolume, c.engineShare);
    Build();
    ASSERT_TRUE(audio->engineSource);
    EXPECT_EQ(audio->engineSource->gameObject(), bikeGo);
    EXPECT_EQ(audio->engineSource->clip, audio->EngineSound);
    EXPECT_TRUE(audio->engineSource->loop);
    EXPECT_FLOAT_EQ(audio->engineSource->spatialBlend, 0.43f);
    EXPECT_FLOAT_EQ(audio->engineSource->volume, c.volume);
    world().Step(200);  // longer than the clip: it loops on
    EXPECT_EQ(audio->engineSource->isPlaying(), c.playing);
    const auto& started = lw::AudioLog::started();
    EXPECT_EQ(std::count(started.begin(), started.end(), "Engine"), c.playing ? 1 : 0);

    // Pause and resume change the volume only; a muted engine stays silent.
    SetBikeEngineVolume(bikeGo, 0);
    EXPECT_FLOAT_EQ(audio->engineSource->volume, 0);
    SetBikeEngineVolume(bikeGo, c.fxVolume - 0.25f);
    EXPECT_FLOAT_EQ(audio->engineSource->volume, c.hasVolume ? c.volume : 0);
    world().Step(10);
    EXPECT_EQ(audio->engineSource->isPlaying(), c.playing);
  }
}

TEST_F(VehicleAudioTest, VolumeHookSkipsBikesWithoutEngineSound) {
  Build();
  SetBikeEngineVolume(nullptr, 0.5f);
  lw::GameObject* bare = world().engine().CreateGameObject("Bare");
  SetBikeEngineVolume(bare, 0.5f);
  SetBikeEngineVolume(bikeGo, 0.5f);
  EXPECT_FLOAT_EQ(audio->engineSource->volume, 0.5f);
  EXPECT_EQ(world().log().errors(), 0);
}

}  // namespace
