// The app lifecycle, headless, through SDL's own queue as the window pumps it: SDL's six
// app events and the focus changes reach the running behaviours once per change and then
// every system; the store commits the moment the app leaves (what the game wrote while
// pausing included), Terminating quits, and the audio system holds every source, the
// music too, while the app is away (on OpenAL also the device: its wave output stops).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/store.h"
#include "platform/window/app_events.h"
#include "testkit/process.h"
#include "testkit/test_world.h"
#include "testkit/wave_capture.h"

namespace lw {
namespace {

// SDL's event queue without a display (the headless runner opens none).
struct SdlEvents {
  SdlEvents() : ok(SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {}
  ~SdlEvents() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  bool ok;
};

void Push(Uint32 type, Uint8 windowEvent = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// What the window's pump does with these events.
void Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) PostAppEventOf(e);
}

struct Recorder : Behaviour {
  std::vector<std::string>* heard = nullptr;
  void OnApplicationPause(bool paused) override {
    heard->push_back(paused ? "pause" : "resume");
    PlayerPrefs::SetInt("SavedOnPause", 1);  // committed with the background commit
  }
  void OnApplicationFocus(bool focused) override { heard->push_back(focused ? "focus" : "blur"); }
};

struct Probe : EngineSystem {
  std::vector<std::string>* heard = nullptr;
  const MemoryStore* medium = nullptr;
  bool committedBeforeFrameEnd = false;
  void OnAppEvent(AppEvent e) override {
    heard->push_back(std::string(AppEventName(e)));
    if (EntersBackground(e)) committedBeforeFrameEnd = medium->data().count("SavedOnPause") > 0;
  }
};

struct Case {
  std::vector<std::pair<Uint32, Uint8>> events;
  std::vector<std::string> heard;  // the behaviour's calls, then the systems'
  bool background = false;
  bool quits = false;
};

TEST(AppLifecycle, EachSdlEventReachesTheGameOncePerChangeAndThenTheSystems) {
  SdlEvents sdl;
  ASSERT_TRUE(sdl.ok) << SDL_GetError();
  const std::vector<Case> cases = {
      {{{SDL_APP_WILLENTERBACKGROUND, 0}, {SDL_APP_DIDENTERBACKGROUND, 0}},
       {"pause", "WillEnterBackground", "DidEnterBackground"},
       true},
      {{{SDL_APP_WILLENTERBACKGROUND, 0},
        {SDL_APP_DIDENTERBACKGROUND, 0},
        {SDL_APP_WILLENTERFOREGROUND, 0},
        {SDL_APP_DIDENTERFOREGROUND, 0}},
       {"pause", "WillEnterBackground", "DidEnterBackground", "resume", "WillEnterForeground",
        "DidEnterForeground"}},
      // A foreground event without a stay in the background is no resume.
      {{{SDL_APP_DIDENTERFOREGROUND, 0}}, {"DidEnterForeground"}},
      {{{SDL_APP_LOWMEMORY, 0}}, {"LowMemory"}},
      {{{SDL_APP_TERMINATING, 0}}, {"Terminating"}, false, true},
      {{{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED}},
       {"blur", "FocusLost", "FocusLost", "focus", "FocusGained"}},
      // Other window events are none of these.
      {{{SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESIZED}}, {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    testkit::TestWorld world;
    std::vector<std::string> heard;
    world.engine().CreateGameObject("Game")->AddComponent<Recorder>()->heard = &heard;
    Probe probe;
    probe.heard = &heard;
    probe.medium = &world.medium();
    world.engine().AddSystem(&probe);
    world.Step(1);
    for (const auto& [type, windowEvent] : cases[i].events) Push(type, windowEvent);
    Pump();
    EXPECT_TRUE(heard.empty()) << "handed on in the next frame, not from the pump";
    world.Step(1);
    // The behaviour's calls come before the systems' for the same event: compare in order.
    std::vector<std::string> expected = cases[i].heard;
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(world.engine().inBackground(), cases[i].background);
    EXPECT_EQ(world.engine().quitRequested(), cases[i].quits);
    if (cases[i].background) {
      EXPECT_TRUE(probe.committedBeforeFrameEnd)
          << "the store commits at once, with what the game wrote while pausing";
    }
    world.engine().RemoveSystem(&probe);
  }
}

TEST(AppLifecycle, TheStoreCommitsWhenTheAppLeavesIsEndedOrShortOfMemory) {
  for (const AppEvent e : {AppEvent::WillEnterBackground, AppEvent::DidEnterBackground,
                           AppEvent::Terminating, AppEvent::LowMemory}) {
    SCOPED_TRACE(std::string(AppEventName(e)));
    testkit::TestWorld world;
    world.store().SetInt("Coins", 7);
    world.store().OnAppEvent(e);
    EXPECT_EQ(world.medium().data().at("Coins").i, 7);
  }
  testkit::TestWorld world;
  world.store().SetInt("Coins", 7);
  world.store().OnAppEvent(AppEvent::FocusLost);
  EXPECT_EQ(world.medium().data().count("Coins"), 0u) << "a focus change is no reason to write";
}

TEST(AppLifecycle, InTheBackgroundEverySourceAndTheMusicHoldStillAndResumeOnReturn) {
  SdlEvents sdl;
  ASSERT_TRUE(sdl.ok) << SDL_GetError();
  testkit::TestWorld world;
  auto audio = AudioSystem::Create({.headless = true});
  world.engine().AddSystem(audio.get());
  auto* music = world.engine().CreateGameObject("Music")->AddComponent<AudioSource>();
  auto loop = std::make_shared<AudioClipData>();
  loop->name = "loop";
  loop->length = 10;
  music->clip = loop;
  music->loop = true;
  music->Play();
  world.Step(6);
  const float before = music->time();
  EXPECT_GT(before, 0);
  Push(SDL_APP_WILLENTERBACKGROUND);
  Push(SDL_APP_DIDENTERBACKGROUND);
  Pump();
  world.Step(30);
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_NEAR(music->time(), before, 1.0 / 60 + 1e-4) << "at most the frame that heard of it";
  Push(SDL_APP_WILLENTERFOREGROUND);
  Push(SDL_APP_DIDENTERFOREGROUND);
  Pump();
  world.Step(6);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_GT(music->time(), before + 0.05f);
  EXPECT_TRUE(music->isPlaying());

  // A listener pause set before the app left is still there after it returns.
  AudioListener::SetPause(true);
  Push(SDL_APP_DIDENTERBACKGROUND);
  Push(SDL_APP_DIDENTERFOREGROUND);
  Pump();
  world.Step(1);
  EXPECT_TRUE(AudioListener::pause());
  AudioListener::SetPause(false);
  world.engine().RemoveSystem(audio.get());
}

constexpr const char* kChildWav = "LEANWAY_LIFECYCLE_WAV";

std::uintmax_t FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

TEST(AppLifecycle, OpenAlsDeviceStopsMixingInTheBackground) {
  if (const char* wav = std::getenv(kChildWav)) {
    testkit::TestWorld world;
    auto audio = AudioSystem::Create();
    ASSERT_FALSE(audio->silent()) << "the wave driver did not open";
    world.engine().AddSystem(audio.get());
    testkit::PlayInRealTime(world, 0.2);
    world.engine().PostAppEvent(AppEvent::WillEnterBackground);
    world.Step(1);
    ASSERT_TRUE(audio->devicePaused()) << "ALC_SOFT_pause_device is in OpenAL Soft";
    const std::uintmax_t paused = FileSize(wav);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(FileSize(wav), paused) << "a paused device writes nothing";
    world.engine().PostAppEvent(AppEvent::DidEnterForeground);
    world.Step(1);
    EXPECT_FALSE(audio->devicePaused());
    testkit::PlayInRealTime(world, 0.4);
    EXPECT_GT(FileSize(wav), paused + 8192) << "mixing again after the return";
    world.engine().RemoveSystem(audio.get());
    return;
  }
  // The wave driver rewrites its header on every restart, so the file is measured, not
  // read as a recording.
  testkit::TempFolder folder;
  const std::string wav = (folder / "pause.wav").string();
  const std::string conf = (folder / "alsoft.conf").string();
  std::ofstream(conf) << "[general]\nchannels = mono\nfrequency = 44100\nsample-type = int16\n"
                      << "[wave]\nfile = " << wav << "\n";
  const std::string log = (folder / "child.log").string();
  const int code = testkit::RunCurrentTestInChild(
      {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + conf, std::string(kChildWav) + "=" + wav}, log);
  EXPECT_EQ(code, 0) << testkit::ReadText(log);
}

}  // namespace
}  // namespace lw
