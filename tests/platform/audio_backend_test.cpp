// The audio back-end: what OpenAL is told for each source (read back from OpenAL itself),
// the listener, one-shots on their own voices, 3D placement, and the silent back-end
// when no device opens. Runs on OpenAL Soft's null driver: it mixes without a sound card.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/scene_visuals.h"
#include "testkit/test_world.h"

namespace {

// OpenAL reads ALSOFT_DRIVERS once, at the first device opened in the process: choose the
// null driver before any test runs, unless the runner chose a driver already (CTest does).
const bool kNullDriverChosen = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// Makes a 440 Hz sine at half amplitude with interleaved channels. One second of stereo is 44100 *
// 2 = 88200 samples.
lw::AudioClip Tone(const char* name, float seconds, int channels = 1) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * 44100) * channels);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The integer division gives all channels of a frame the same sample: in stereo, i = 6 and i =
    // 7 both use frame 3.
    samples[i] = 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(i / channels) / 44100);
  }
  return lw::MakeClip(name, 44100, channels, std::move(samples));
}

class AudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // setenv also returns 0 when the variable exists and is left alone, so this holds for a driver
    // the runner chose too.
    ASSERT_TRUE(kNullDriverChosen);
    audio = lw::AudioSystem::Create();
    ASSERT_FALSE(audio->silent()) << "OpenAL's null driver should open a device";
    world.engine().AddSystem(audio.get());
  }
  // The audio member is declared after world and so destroyed before it; the engine must let go of
  // the raw pointer first.
  void TearDown() override { world.engine().RemoveSystem(audio.get()); }

  // With playOnAwake off, nothing sounds until a test calls Play, and looping by default keeps a
  // source from ending in the middle of a test.
  lw::AudioSource* Source(const lw::AudioClip& clip, bool loop = true) {
    auto* source = lw::NewGameObject("Speaker")->AddComponent<lw::AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->loop = loop;
    return source;
  }
  lw::AudioVoiceView Voice(const lw::AudioSource* source) {
    auto view = audio->Voice(*source);
    EXPECT_TRUE(view.has_value()) << "no voice for the source";
    // The empty view lets the test go on after the failure is recorded, instead of reading an
    // optional that holds nothing.
    return view.value_or(lw::AudioVoiceView{});
  }

  lw::testkit::TestWorld world;
  std::unique_ptr<lw::AudioSystem> audio;
};

TEST_F(AudioBackendTest, MirrorsPlayStopPauseGainPitchAndLooping) {
  auto* source = Source(Tone("Tone", 2));
  source->volume = 0.5f;
  source->pitch = 1.25f;
  world.Step();
  EXPECT_FALSE(audio->Voice(*source)) << "an idle source holds no voice";

  source->Play();
  // Changes to a source reach OpenAL during a step, so every check here follows the same order:
  // change, step, read the voice again.
  world.Step();
  auto view = Voice(source);
  EXPECT_TRUE(view.playing);
  EXPECT_TRUE(view.looping);
  EXPECT_FLOAT_EQ(view.gain, 0.5f);
  EXPECT_FLOAT_EQ(view.pitch, 1.25f);
  EXPECT_EQ(view.clip, "Tone");

  source->mute = true;
  source->pitch = 0.8f;
  source->loop = false;
  world.Step();
  view = Voice(source);
  EXPECT_FLOAT_EQ(view.gain, 0);
  EXPECT_FLOAT_EQ(view.pitch, 0.8f);
  EXPECT_FALSE(view.looping);

  source->mute = false;
  source->volume = 3;  // out of range: full volume, not louder
  source->Pause();
  world.Step();
  view = Voice(source);
  EXPECT_TRUE(view.paused);
  EXPECT_FLOAT_EQ(view.gain, 1);

  source->UnPause();
  world.Step();
  EXPECT_TRUE(Voice(source).playing);

  source->Stop();
  world.Step();
  // A stopped source still has its voice, unlike one that has never played; Voice would report a
  // failure if it were gone.
  view = Voice(source);
  EXPECT_FALSE(view.playing);
  EXPECT_FALSE(view.paused);

  source->Play();
  world.Step();
  EXPECT_TRUE(Voice(source).playing);
}

TEST_F(AudioBackendTest, ClipEndsWithTheSourceAndRemovedSourcesLetTheirVoiceGo) {
  auto* shortOne = Source(Tone("Short", 0.1f), /*loop=*/false);
  auto* kept = Source(Tone("Kept", 2));
  shortOne->Play();
  kept->Play();
  world.Step();
  EXPECT_TRUE(Voice(shortOne).playing);
  EXPECT_EQ(audio->voiceCount(), 2);

  world.StepSeconds(0.2);  // the source's own clock says the clip is over
  EXPECT_FALSE(shortOne->isPlaying());
  EXPECT_FALSE(Voice(shortOne).playing);

  // Deactivating the object gives the voice back, while stopping or reaching the end of the clip
  // does not.
  kept->gameObject()->SetActive(false);
  world.Step();
  EXPECT_FALSE(audio->Voice(*kept));
  kept->gameObject()->SetActive(true);
  kept->Play();
  world.Step();
  EXPECT_TRUE(Voice(kept).playing);

  lw::Destroy(kept->gameObject());
  world.Step();
  // The voice left over belongs to the short source, which has finished but still exists.
  EXPECT_EQ(audio->voiceCount(), 1);
}

TEST_F(AudioBackendTest, MasterVolumeIsTheListenerGainAndPauseHoldsEverything) {
  // The order matters: zero in the middle checks that the gain recovers from silence, and ending
  // on 1 leaves full volume for the rest of the test.
  for (float volume : {0.25f, 0.0f, 1.0f}) {
    lw::AudioListener::SetVolume(volume);
    world.Step();
    EXPECT_FLOAT_EQ(audio->listenerGain(), volume);
  }

  auto* source = Source(Tone("Tone", 2));
  source->Play();
  source->PlayOneShot(Tone("Shot", 1));
  world.Step();
  lw::AudioListener::SetPause(true);
  world.Step();
  // The listener pause shows on the voices themselves, for the main clip and the one-shot alike,
  // though nobody paused the source.
  EXPECT_TRUE(Voice(source).paused);
  ASSERT_EQ(audio->oneShots().size(), 1u);
  EXPECT_TRUE(audio->oneShots()[0].paused);

  lw::AudioListener::SetPause(false);
  world.Step();
  EXPECT_TRUE(Voice(source).playing);
  EXPECT_TRUE(audio->oneShots()[0].playing);
}

TEST_F(AudioBackendTest, OneShotsPlayOnTopWithoutCuttingTheMainClip) {
  auto* source = Source(Tone("Engine", 2));
  source->volume = 0.8f;
  source->Play();
  world.Step();
  // The generation is kept to compare after the one-shots: if it changed, they would have
  // disturbed the main clip.
  const auto generation = source->generation();

  const auto shot = Tone("Horn", 1);
  for (int i = 0; i < 3; ++i) source->PlayOneShot(shot, 0.5f);
  world.Step();
  auto main = Voice(source);
  EXPECT_TRUE(main.playing);
  EXPECT_EQ(main.clip, "Engine");
  EXPECT_EQ(source->generation(), generation);
  auto shots = audio->oneShots();
  ASSERT_EQ(shots.size(), 3u);
  for (const auto& s : shots) {
    EXPECT_TRUE(s.playing);
    EXPECT_FALSE(s.looping);
    EXPECT_EQ(s.clip, "Horn");
    // The source's volume times the shot's own scale: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(s.gain, 0.4f);
  }

  // One-shots sound through their source: they follow its volume and pitch.
  source->volume = 0.5f;
  source->pitch = 1.5f;
  world.Step();
  for (const auto& s : audio->oneShots()) {
    // The shots are already playing, yet they take the new volume and keep their scale: 0.5 * 0.5
    // = 0.25.
    EXPECT_FLOAT_EQ(s.gain, 0.25f);
    EXPECT_FLOAT_EQ(s.pitch, 1.5f);
  }

  // More one-shots than voices: the oldest make room; the main clip plays on.
  for (int i = 0; i < 40; ++i) source->PlayOneShot(shot);
  world.Step();
  // Three earlier shots and 40 new ones make 43, so this check needs a limit of no more than 43.
  // It is read from the default definition so that the test follows a change there.
  EXPECT_EQ(audio->oneShots().size(), static_cast<std::size_t>(lw::AudioSystemDef{}.oneShotVoices));
  EXPECT_TRUE(Voice(source).playing);

  // Stopping the source stops what it plays, one-shots included...
  source->Stop();
  world.Step();
  EXPECT_TRUE(audio->oneShots().empty());

  // ...but a clip that comes to its end leaves them playing.
  auto* once = Source(Tone("Once", 0.1f), /*loop=*/false);
  once->Play();
  once->PlayOneShot(shot);
  // 0.2 s is longer than the 0.1 s main clip but shorter than the 1 s shot.
  world.StepSeconds(0.2);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(audio->oneShots().size(), 1u);
}

TEST_F(AudioBackendTest, PlacesMonoClipsIn3DFromTheListener) {
  auto* camera = lw::NewGameObject("Camera")->AddComponent<lw::Camera>();
  // With no listener set, the position is worked out from the camera with this tag, here two units
  // behind the origin and looking along +Z.
  camera->gameObject()->tag = "MainCamera";
  camera->transform()->SetPosition({0, 0, -2});
  auto* ear = lw::NewGameObject("Ear");
  // Facing +X puts -Z on its right, which is why a source at z = -4 is expected at positive x.
  ear->transform()->SetEulerAngles({0, 90, 0});  // facing +X

  struct Case {
    const char* what;
    int channels;
    float blend;
    glm::vec3 at;
    bool useEar;
    bool headRelative;
    glm::vec3 expected;  // OpenAL's frame: z is flipped
    float pan = 0;
  };
  // Ahead is -Z in OpenAL's frame. A half blend halves the offset from the listener: 4 ahead
  // becomes {0, 0, -2}. A full pan turns the source 30 degrees from straight ahead, so x is sin 30
  // = 0.5 and z is -cos 30 = -0.866; half a pan turns it 15 degrees, giving 0.2588 and -0.9659.
  // Blend and pan together keep the distance: 2 units at 30 degrees give {1, 0, -1.732}. Only the
  // fully 3D mono cases are placed in the world rather than relative to the head.
  const Case cases[] = {
      {"2D", 1, 0, {5, 1, 7}, false, true, {0, 0, 0}},
      {"fully 3D sits at its world place", 1, 1, {3, 0, 4}, false, false, {3, 0, -4}},
      {"stereo is never positioned", 2, 1, {3, 0, 4}, false, true, {0, 0, 0}},
      {"half 3D, main camera 2 ahead", 1, 0.5f, {0, 0, 0}, false, true, {0, 0, -1}},
      {"half 3D, listener set, straight ahead", 1, 0.5f, {4, 0, 0}, true, true, {0, 0, -2}},
      {"half 3D, listener set, to its right", 1, 0.5f, {0, 0, -4}, true, true, {2, 0, 0}},
      {"2D panned full left: the left speaker",
       1,
       0,
       {5, 1, 7},
       false,
       true,
       {-0.5f, 0, -0.866f},
       -1},
      {"2D panned half right", 1, 0, {5, 1, 7}, false, true, {0.2588f, 0, -0.9659f}, 0.5f},
      {"half 3D panned: its distance kept", 1, 0.5f, {4, 0, 0}, true, true, {1, 0, -1.732f}, 1},
      {"a pan past the end is full", 1, 0, {0, 0, 0}, false, true, {0.5f, 0, -0.866f}, 7},
      {"fully 3D ignores the pan", 1, 1, {3, 0, 4}, false, false, {3, 0, -4}, -1},
      {"stereo ignores the pan", 2, 0, {3, 0, 4}, false, true, {0, 0, 0}, -1},
      {"a pan that is not a number is none", 1, 0, {3, 0, 4}, false, true, {0, 0, 0}, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for every case, null included, so the ear from one case does not carry over into
    // the next.
    audio->SetListener(c.useEar ? ear->transform() : nullptr);
    auto* source = Source(Tone("Tone", 1, c.channels));
    source->spatialBlend = c.blend;
    source->panStereo = c.pan;
    source->transform()->SetPosition(c.at);
    source->Play();
    world.Step();
    const auto view = Voice(source);
    EXPECT_EQ(view.headRelative, c.headRelative);
    // The expected values are rounded, -1.732 for instance, so the tolerance has to cover the
    // digits cut off.
    EXPECT_NEAR(view.position.x, c.expected.x, 1e-4);
    EXPECT_NEAR(view.position.y, c.expected.y, 1e-4);
    EXPECT_NEAR(view.position.z, c.expected.z, 1e-4);
    lw::Destroy(source->gameObject());
  }
}

// What game logic sees of a source (playing, position in the clip) frame by frame.
std::vector<std::pair<bool, float>> RunScenario(lw::AudioSystem& audio) {
  // Each run gets a fresh world, so both start from the same state and their frames can be
  // compared one to one.
  lw::testkit::TestWorld world;
  world.engine().AddSystem(&audio);
  auto* source = lw::NewGameObject("Speaker")->AddComponent<lw::AudioSource>();
  source->playOnAwake = false;
  source->clip = Tone("Tone", 0.5f);
  // At this pitch the 0.5 s clip lasts 0.5 / 1.5 = 0.33 s, about 20 frames, so the 40 frames cover
  // both the playing and the ended state.
  source->pitch = 1.5f;
  source->Play();
  std::vector<std::pair<bool, float>> seen;
  for (int frame = 0; frame < 40; ++frame) {
    if (frame == 5) source->PlayOneShot(Tone("Shot", 0.2f));
    world.Step();
    seen.emplace_back(source->isPlaying(), source->time());
  }
  EXPECT_TRUE(source->TakeNewOneShots().empty()) << "the back-end takes every one-shot";
  // The audio system belongs to the caller and outlives this world, so it is taken out before the
  // world goes.
  world.engine().RemoveSystem(&audio);
  return seen;
}

TEST(AudioWithoutDevice, RunsSilentWithOneLogLineAndTheSameLogic) {
  ASSERT_TRUE(kNullDriverChosen);
  lw::testkit::LogCapture log;
  lw::AudioSystemDef def;
  // A name that matches no device makes the open fail, which forces the fall back to silence.
  def.deviceName = "no such device";
  auto silent = lw::AudioSystem::Create(def);
  EXPECT_TRUE(silent->silent());
  EXPECT_EQ(log.warnings(), 1);
  EXPECT_TRUE(log.Contains("running silent", lw::LogLevel::Warning));

  lw::AudioSystemDef headless;
  headless.headless = true;
  EXPECT_TRUE(lw::AudioSystem::Create(headless)->silent());
  EXPECT_EQ(log.warnings(), 1) << "choosing silence is no fault";

  auto real = lw::AudioSystem::Create();
  ASSERT_FALSE(real->silent());
  const auto withDevice = RunScenario(*real);
  const auto without = RunScenario(*silent);
  // The times are compared exactly, not within a tolerance: playback as the game sees it must not
  // depend on the device at all.
  EXPECT_EQ(without, withDevice);
  // Two runs that never played would also be equal, so the first frame must be playing and the
  // last must not.
  EXPECT_TRUE(without.front().first);
  EXPECT_FALSE(without.back().first) << "a 0.5 s clip at pitch 1.5 is over after 40 frames";
}

}  // namespace
