// The engine note on real output: the synthesized engine loop played through the OpenAL
// back-end at two pitches, recorded by OpenAL Soft's wave driver, and its fundamental
// measured in the recording. A higher pitch must give a higher note.
//
// OpenAL Soft picks its driver and reads its config file once per process, at the first
// device opened, so each recording runs in a child process (this test binary again, with
// this test only) whose environment names the wave driver and a config file before any
// device exists.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "art/sounds.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "testkit/audio_probe.h"
#include "testkit/test_world.h"

extern char** environ;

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
  engine->clip = lw::art::Sound("Engine");
  engine->loop = true;
  engine->pitch = pitch;
  engine->Play();
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(kRecordSeconds);
  while (std::chrono::steady_clock::now() < until) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  world.engine().RemoveSystem(audio.get());
  // Closing the device finishes the file.
}

std::string CurrentTestFilter() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
}

// Runs this test alone in a child process with `extra` added to the environment.
int RunChild(const std::vector<std::string>& extra, const std::string& logPath) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& x : extra) {
      replaced |= entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
    }
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::string self = "/proc/self/exe", filter = CurrentTestFilter();
  char* argv[] = {self.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Records the engine at `pitch` and returns the fundamental of the steady part.
double RecordedNote(const lw::testkit::TempFolder& folder, float pitch) {
  const std::string tag = std::to_string(static_cast<int>(pitch * 100));
  const std::string wav = (folder / ("engine-" + tag + ".wav")).string();
  const std::string conf = (folder / ("alsoft-" + tag + ".conf")).string();
  const std::string log = (folder / ("child-" + tag + ".log")).string();
  std::ofstream(conf) << "[general]\nchannels = mono\nfrequency = 44100\nsample-type = int16\n"
                      << "[wave]\nfile = " << wav << "\n";
  const int code = RunChild({"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + conf,
                             std::string(kChildPitch) + "=" + std::to_string(pitch)},
                            log);
  EXPECT_EQ(code, 0) << "the recording child failed:\n" << ReadText(log);
  const auto recording = lw::testkit::ReadWav(wav);
  EXPECT_TRUE(recording.has_value()) << "no WAV written at " << wav;
  if (!recording) return 0;
  const std::vector<float> mono = recording->Mono();
  // Skip the silence before the first frame reached the mixer, then settle a little.
  std::size_t start = 0;
  while (start < mono.size() && std::abs(mono[start]) < 0.01f) ++start;
  start += static_cast<std::size_t>(0.05 * recording->sampleRate);
  const auto span = static_cast<std::size_t>(0.25 * recording->sampleRate);
  EXPECT_GE(mono.size(), start + span) << "the recording holds too little sound";
  if (mono.size() < start + span) return 0;
  const std::vector<float> steady(mono.begin() + static_cast<std::ptrdiff_t>(start),
                                  mono.begin() + static_cast<std::ptrdiff_t>(start + span));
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
  EXPECT_NEAR(lowNote, lw::art::kEngineNoteHz * low, 0.05 * lw::art::kEngineNoteHz * low);
  EXPECT_GT(highNote, lowNote);
  EXPECT_NEAR(highNote / lowNote, high / low, 0.1);
}

}  // namespace
