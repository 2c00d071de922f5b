// The engine sound on real output: the bike's engine loop played through the OpenAL
// back-end while the gearbox holds a steady state, recorded by OpenAL Soft's wave driver
// and its note measured. The note must be the loop's note times the pitch the engine
// sound set: idle on a released throttle, high at the top of first gear, and lower again
// in second gear although the bike is faster (the drop at an upshift).
//
// OpenAL Soft reads its driver and config once per process, so each recording runs in a
// child process (this test binary again, with this test only) whose environment names
// the wave driver and a config file before any device exists.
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
#include "controls/vehicle_audio.h"
#include "menus/pref_keys.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "ride/bike_controller.h"
#include "testkit/audio_probe.h"
#include "testkit/test_world.h"

extern char** environ;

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
  sound->EngineSound = lw::art::Sound("Engine");
  engine.EndBuild();
  bike->currentSpeed = c.speed;
  bike->isThrottle = c.throttle;
  world.Step(150);

  const auto until =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(kRecordSeconds);
  while (std::chrono::steady_clock::now() < until) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  ASSERT_TRUE(sound->engineSource);
  EXPECT_TRUE(sound->engineSource->isPlaying());
  std::ofstream(pitchOut) << sound->engineSource->pitch;
  world.engine().RemoveSystem(audio.get());  // closing the device finishes the file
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

struct Recording {
  double note = 0;  // measured fundamental, Hz
  float pitch = 0;  // what the engine sound set
};

// Records one case; the note is measured near the end, where the gearbox had long settled.
Recording Record(const lw::testkit::TempFolder& folder, const RideCase& c) {
  const std::string name = c.name;
  const std::string wav = (folder / ("engine-" + name + ".wav")).string();
  const std::string conf = (folder / ("alsoft-" + name + ".conf")).string();
  const std::string log = (folder / ("child-" + name + ".log")).string();
  const std::string pitch = (folder / ("pitch-" + name + ".txt")).string();
  std::ofstream(conf) << "[general]\nchannels = mono\nfrequency = 44100\nsample-type = int16\n"
                      << "[wave]\nfile = " << wav << "\n";
  const int code =
      RunChild({"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + conf, std::string(kChildCase) + "=" + name,
                std::string(kChildPitchOut) + "=" + pitch},
               log);
  EXPECT_EQ(code, 0) << "the recording child failed:\n" << ReadText(log);
  Recording out;
  out.pitch = std::strtof(ReadText(pitch).c_str(), nullptr);
  const auto recording = lw::testkit::ReadWav(wav);
  EXPECT_TRUE(recording.has_value()) << "no WAV written at " << wav;
  if (!recording) return out;
  const std::vector<float> mono = recording->Mono();
  // Skip any silence after the last frame reached the mixer, then step back a little.
  std::size_t end = mono.size();
  while (end > 0 && std::abs(mono[end - 1]) < 0.01f) --end;
  const auto margin = static_cast<std::size_t>(0.05 * recording->sampleRate);
  const auto span = static_cast<std::size_t>(0.25 * recording->sampleRate);
  EXPECT_GE(end, margin + span) << "the recording holds too little sound";
  if (end < margin + span) return out;
  const std::vector<float> steady(mono.begin() + static_cast<std::ptrdiff_t>(end - margin - span),
                                  mono.begin() + static_cast<std::ptrdiff_t>(end - margin));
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
    const double expected = lw::art::kEngineNoteHz * r.pitch;
    EXPECT_NEAR(r.note, expected, 0.05 * expected) << "pitch " << r.pitch;
  }
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_FLOAT_EQ(heard[0].pitch, 1.0f);
  EXPECT_GT(heard[1].note, heard[0].note * 1.4);  // revved well above idle
  EXPECT_LT(heard[2].note, heard[1].note * 0.8);  // faster, yet lower after the upshift
}

}  // namespace
