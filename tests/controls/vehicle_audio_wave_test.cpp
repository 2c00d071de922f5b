// The engine sound on real output: the bike's engine loop played through the OpenAL
// back-end while the gearbox holds a steady state, recorded by OpenAL Soft's wave driver
// and its note measured. The note must be the loop's note times the pitch the engine
// sound set: idle on a released throttle, high at the top of first gear, and lower again
// in second gear although the bike is faster (the drop at an upshift).
//
// Each recording runs in a child process (this test binary again, with this test only):
// see testkit/wave_capture.h.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "art/sounds.h"
#include "controls/vehicle_audio.h"
#include "framework/pref_keys.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "ride/bike_controller.h"
#include "testkit/audio_probe.h"
#include "testkit/process.h"
#include "testkit/test_world.h"
#include "testkit/wave_capture.h"

namespace {

constexpr const char* kChildCase = "LEANWAY_ENGINE_WAVE_CASE";
constexpr const char* kChildPitchOut = "LEANWAY_ENGINE_WAVE_PITCH";
constexpr double kRecordSeconds = 0.7;

struct RideCase {
  const char* name;
  float speed;
  bool throttle;
};

const std::vector<RideCase>& Cases() {
  static const std::vector<RideCase> cases = {
      {"idle", 40, false},   // released: idle pitch 1
      {"first", 40, true},   // near the top of first gear: high revs
      {"second", 50, true},  // just into second gear: the revs fell
  };
  return cases;
}

// In the child: hold the bike at the case's speed until the gearbox has settled, then
// play on in real time; writes the engine pitch it ended with to `pitchOut`.
void RideAndRecord(const RideCase& c, const std::string& pitchOut) {
  lw::testkit::TestWorld world;
  world.store().SetFloat(PrefKeys::FXVolume, 1.0f);
  auto audio = lw::AudioSystem::Create();
  ASSERT_FALSE(audio->silent()) << "the wave driver did not open";
  world.engine().AddSystem(audio.get());

  auto& engine = world.engine();
  engine.BeginBuild();
  lw::GameObject* bikeGo = engine.CreateGameObject("Bike");
  auto* bike = bikeGo->AddComponent<BikeController>();
  bike->SetEnabled(false);  // the test sets its speed
  auto* sound = bikeGo->AddComponent<VehicleAudio>();
  sound->EngineSound = art::Sound("Engine");
  engine.EndBuild();
  bike->currentSpeed = c.speed;
  bike->isThrottle = c.throttle;
  world.Step(150);

  lw::testkit::PlayInRealTime(world, kRecordSeconds);
  ASSERT_TRUE(sound->engineSource);
  EXPECT_TRUE(sound->engineSource->isPlaying());
  std::ofstream(pitchOut) << sound->engineSource->pitch;
  world.engine().RemoveSystem(audio.get());  // closing the device finishes the file
}

struct Recording {
  double note = 0;  // measured fundamental, Hz
  float pitch = 0;  // what the engine sound set
};

// Records one case; the note is measured near the end, where the gearbox had long settled.
Recording Record(const lw::testkit::TempFolder& folder, const RideCase& c) {
  const std::string name = c.name;
  const std::string pitch = (folder / ("pitch-" + name + ".txt")).string();
  const auto recording = lw::testkit::RecordInChild(
      folder, name,
      {std::string(kChildCase) + "=" + name, std::string(kChildPitchOut) + "=" + pitch});
  Recording out;
  out.pitch = std::strtof(lw::testkit::ReadText(pitch).c_str(), nullptr);
  if (!recording) return out;
  // Skip any silence after the last frame reached the mixer, then step back a little.
  const std::vector<float> steady =
      lw::testkit::SoundWindow(*recording, lw::testkit::SoundEdge::kLast, 0.05, 0.25);
  out.note = lw::testkit::Fundamental(steady, recording->sampleRate, 60, 1000);
  return out;
}

TEST(VehicleAudioWave, EngineNoteFollowsTheGearbox) {
  if (const char* name = std::getenv(kChildCase)) {
    for (const RideCase& c : Cases()) {
      if (name == std::string(c.name)) RideAndRecord(c, std::getenv(kChildPitchOut));
    }
    return;
  }
  lw::testkit::TempFolder folder;
  std::vector<Recording> heard;
  for (const RideCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    heard.push_back(Record(folder, c));
    const Recording& r = heard.back();
    const double expected = art::kEngineNoteHz * r.pitch;
    EXPECT_NEAR(r.note, expected, 0.05 * expected) << "pitch " << r.pitch;
  }
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_FLOAT_EQ(heard[0].pitch, 1.0f);
  EXPECT_GT(heard[1].note, heard[0].note * 1.4);  // revved well above idle
  EXPECT_LT(heard[2].note, heard[1].note * 0.8);  // faster, yet lower after the upshift
}

}  // namespace
