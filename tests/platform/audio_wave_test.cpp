// The engine note on real output: the synthesized engine loop played through the OpenAL
// back-end at two pitches, recorded by OpenAL Soft's wave driver, and its fundamental
// measured in the recording. A higher pitch must give a higher note.
//
// Each recording runs in a child process (this test binary again, with this test only):
// see testkit/wave_capture.h.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "art/sounds.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "testkit/audio_probe.h"
#include "testkit/test_world.h"
#include "testkit/wave_capture.h"

namespace {

constexpr const char* kChildPitch = "LEANWAY_WAVE_TEST_PITCH";
constexpr double kRecordSeconds = 0.7;

// In the child: play the engine loop at `pitch` for a while, in real time.
void PlayEngineNote(float pitch) {
  lw::testkit::TestWorld world;
  auto audio = lw::AudioSystem::Create();
  ASSERT_FALSE(audio->silent()) << "the wave driver did not open";
  world.engine().AddSystem(audio.get());
  auto* engine = lw::NewGameObject("Bike")->AddComponent<lw::AudioSource>();
  engine->playOnAwake = false;
  engine->clip = art::Sound("Engine");
  engine->loop = true;
  engine->pitch = pitch;
  engine->Play();
  lw::testkit::PlayInRealTime(world, kRecordSeconds);
  world.engine().RemoveSystem(audio.get());
  // Closing the device finishes the file.
}

// Records the engine at `pitch` and returns the fundamental of the steady part.
double RecordedNote(const lw::testkit::TempFolder& folder, float pitch) {
  const std::string tag = std::to_string(static_cast<int>(pitch * 100));
  const auto recording = lw::testkit::RecordInChild(
      folder, tag, {std::string(kChildPitch) + "=" + std::to_string(pitch)});
  if (!recording) return 0;
  // Skip the silence before the first frame reached the mixer, then settle a little.
  const std::vector<float> steady =
      lw::testkit::SoundWindow(*recording, lw::testkit::SoundEdge::kFirst, 0.05, 0.25);
  return lw::testkit::Fundamental(steady, recording->sampleRate, 60, 1000);
}

TEST(AudioWaveOutput, EngineNoteRisesWithPitch) {
  if (const char* pitch = std::getenv(kChildPitch)) {
    PlayEngineNote(std::strtof(pitch, nullptr));
    return;
  }
  lw::testkit::TempFolder folder;
  const float low = 0.8f, high = 1.6f;  // the engine sound's range of pitches
  const double lowNote = RecordedNote(folder, low);
  const double highNote = RecordedNote(folder, high);
  EXPECT_NEAR(lowNote, art::kEngineNoteHz * low, 0.05 * art::kEngineNoteHz * low);
  EXPECT_GT(highNote, lowNote);
  EXPECT_NEAR(highNote / lowNote, high / low, 0.1);
}

}  // namespace
