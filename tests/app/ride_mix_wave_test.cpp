// The ride as a player hears it at the first-run settings: the Level1 scene played through
// the OpenAL back-end and recorded by OpenAL Soft's wave driver, once with only the
// engine sounding, once with only the ride music, and once whole (a magnet bringing in
// coins, then a crash). The engine must stand clearly above the music, and the whole mix
// must keep well below full scale.
//
// Each recording runs in a child process (this test binary again, with this test only):
// see testkit/wave_capture.h. (Kept out of the scene tests' program, whose in-process GL
// tests must not share a process with the OpenAL library.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "controls/vehicle_audio.h"
#include "framework/pref_keys.h"
#include "menus/first_run.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "scenes/level_scenes.h"
#include "testkit/audio_probe.h"
#include "testkit/test_world.h"
#include "testkit/wave_capture.h"

namespace {

constexpr const char* kChildCase = "LEANWAY_RIDE_MIX_CASE";

enum class Heard { kEngine, kMusic, kAll };

// A first start's ride of Level1 on the phone screen, the autopilot on the throttle.
struct Ride {
  lw::PhysicsWorld physics;
  std::unique_ptr<lw::testkit::TestWorld> world = std::make_unique<lw::testkit::TestWorld>(
      std::vector<lw::SceneDef>{LevelScene(Level1Tuning())});
  lw::app::Autopilot autopilot{world->input()};
  ~Ride() { world.reset(); }  // the scene goes before the systems it uses
};

// In the child: ride Level1 up to speed, keep only what the case listens to sounding,
// then play on in real time (the whole mix with a magnet's coins and a crash in it).
void RideAndRecord(Heard heard) {
  auto audio = lw::AudioSystem::Create();
  ASSERT_FALSE(audio->silent()) << "the wave driver did not open";
  Ride ride;
  lw::testkit::TestWorld& world = *ride.world;
  WriteFirstRunDefaults();
  world.store().SetInt(PrefKeys::VrMode, 0);
  world.engine().AddSystem(audio.get());
  world.engine().AddSystem(&ride.autopilot);
  world.engine().AddSystem(&ride.physics);
  ASSERT_TRUE(world.Load("Level1"));
  world.StepSeconds(6);  // the bike is well up to speed
  auto* run = lw::FindObjectOfType<GamePlayManager>();
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(BikeController::Static);
  auto* engine = BikeController::Static->GetComponent<VehicleAudio>();
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(engine->engineSource);
  ASSERT_TRUE(run->audioGamePlay);
  const lw::AudioSource* music = run->audioGamePlay->GetComponent<lw::AudioSource>();
  const lw::AudioSource* kept = heard == Heard::kEngine  ? engine->engineSource.get()
                                : heard == Heard::kMusic ? music
                                                         : nullptr;
  auto keepOnly = [&] {
    if (!kept) return;
    for (lw::AudioSource* s : lw::AudioSource::all()) s->mute = s != kept;
  };
  keepOnly();
  if (heard == Heard::kAll) {
    // A magnet brings the coins in as a stream, their sounds laid over each other.
    BikeController::Static->magnetGo->SetActive(true);
    lw::testkit::PlayInRealTime(world, 1.5);
    world.input().SetKey(lw::KeyCode::F, true);  // the crash key
    world.Step();
    world.input().SetKey(lw::KeyCode::F, false);
  }
  for (int i = 0; i < 3; ++i) {
    lw::testkit::PlayInRealTime(world, 0.5);
    keepOnly();  // sources made meanwhile stay silent too
  }
  world.engine().RemoveSystem(audio.get());  // closing the device finishes the file
}

// The last `seconds` of a recording but its final 50 ms (the device closing). The engine
// stays below the silence threshold SoundWindow uses, so this goes by position.
std::vector<float> Tail(const lw::testkit::Wav& wav, double seconds) {
  const std::vector<float> mono = wav.mono();
  const auto skip = static_cast<std::size_t>(0.05 * wav.sampleRate);
  const auto span = static_cast<std::size_t>(seconds * wav.sampleRate);
  EXPECT_GE(mono.size(), skip + span) << "the recording is too short";
  if (mono.size() < skip + span) return {};
  return std::vector<float>(mono.end() - static_cast<std::ptrdiff_t>(skip + span),
                            mono.end() - static_cast<std::ptrdiff_t>(skip));
}

double Db(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, s.size())));
}

float Peak(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak;
}

TEST(RideMixWave, AtFirstRunSettingsTheEngineStandsAboveTheMusicAndNothingClips) {
  if (const char* c = std::getenv(kChildCase)) {
    const std::string name = c;
    RideAndRecord(name == "engine"  ? Heard::kEngine
                  : name == "music" ? Heard::kMusic
                                    : Heard::kAll);
    return;
  }
  lw::testkit::TempFolder folder;
  auto record = [&](const std::string& name) {
    return lw::testkit::RecordInChild(folder, name, {std::string(kChildCase) + "=" + name});
  };
  const auto engine = record("engine");
  const auto music = record("music");
  const auto all = record("all");
  ASSERT_TRUE(engine && music && all);
  const double engineDb = Db(Rms(Tail(*engine, 1.0)));
  const double musicDb = Db(Rms(Tail(*music, 1.0)));
  const float peak = Peak(all->mono());
  std::printf("engine %.1f dBFS, music %.1f dBFS, whole ride peak %.1f dBFS\n", engineDb, musicDb,
              Db(peak));
  EXPECT_GT(engineDb, -40) << "the engine is barely there";
  EXPECT_GT(engineDb, musicDb + 6) << "the engine is lost under the music";
  EXPECT_LT(peak, 0.5f) << "the ride's mix has lost its headroom";
}

}  // namespace
