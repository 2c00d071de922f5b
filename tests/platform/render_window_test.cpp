// The window back-end and the windowed program: focus changes and SDL's app events
// reach the engine through SDL's queue (and press no key), a ride goes on through a lost
// GL context, and `leanway --seconds S --screenshot FILE` rides in a window, saves its last frame
// and sums up the run exactly as the headless runner does.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/input/sdl_input.h"
#include "platform/window/screen.h"
#include "render_fixture.h"
#include "testkit/process.h"

namespace lw {
namespace {

using rendertest::Display;
using testkit::TempFolder;

using Outcome = testkit::ProcessOutcome;

// Under the sanitizers the child's leak check is off: Mesa's and SDL's allocations at exit
// would fail it, and the program's own code is leak-checked by the headless tests.
Outcome RunLeanway(const std::string& args) {
  return testkit::RunLeanway(args, testkit::WithoutLeakCheck());
}

// The window and its input wired into a test world as the program wires them, and unwired
// when it goes, however the test ends (the world's own input put back).
class Wired {
 public:
  Wired(testkit::TestWorld& world, Window& window, SdlInput& input, EngineSystem* extra = nullptr)
      : world_(world), window_(window), input_(input), extra_(extra) {
    world.engine().AddSystem(&window);
    world.engine().AddSystem(&input);
    if (extra) world.engine().AddSystem(extra);
    Input::Install(&input);
    window.SetInput(&input);
  }
  ~Wired() {
    if (extra_) world_.engine().RemoveSystem(extra_);
    world_.engine().RemoveSystem(&input_);
    world_.engine().RemoveSystem(&window_);
    window_.SetInput(nullptr);
    Input::Install(&world_.input());
  }
  Wired(const Wired&) = delete;
  Wired& operator=(const Wired&) = delete;

 private:
  testkit::TestWorld& world_;
  Window& window_;
  SdlInput& input_;
  EngineSystem* extra_;
};

// Everything through SDL's real queue, as the window pumps it each frame.
struct AppEventProbe : EngineSystem {
  std::vector<AppEvent> heard;
  void OnAppEvent(AppEvent e) override { heard.push_back(e); }
};

TEST(RenderWindow, FocusAndAppEventsReachTheEngineAndPressNoKey) {
  if (!Display().available()) GTEST_SKIP() << "no display: " << Display().why();
  WindowOptions options;
  options.width = 160;
  options.height = 90;
  options.hidden = true;
  Window window(options);
  if (!window.ok()) GTEST_SKIP() << "no window: " << window.error();
  EXPECT_EQ(Screen::width(), window.width());
  testkit::TestWorld world;
  SdlInput input;
  AppEventProbe probe;
  const Wired wired(world, window, input, &probe);
  auto push = [](Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  world.Step(2);
  probe.heard.clear();

  // A focus loss used to press the back key, which opens the quit panel in a menu.
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  world.Step(1);
  EXPECT_FALSE(Input::backKeyDown());
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(world.engine().focused());

  push(SDL_APP_WILLENTERBACKGROUND);
  push(SDL_APP_DIDENTERBACKGROUND);
  push(SDL_APP_LOWMEMORY);
  world.Step(1);
  EXPECT_TRUE(window.inBackground());
  EXPECT_TRUE(world.engine().inBackground());
  push(SDL_APP_WILLENTERFOREGROUND);
  push(SDL_APP_DIDENTERFOREGROUND);
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
  world.Step(1);
  EXPECT_FALSE(window.inBackground());
  EXPECT_FALSE(world.engine().inBackground());
  EXPECT_TRUE(world.engine().focused());
  EXPECT_FALSE(Input::backKeyDown());
  EXPECT_FALSE(window.closeRequested());

  push(SDL_APP_TERMINATING);
  world.Step(1);
  EXPECT_TRUE(window.closeRequested());
  EXPECT_TRUE(world.engine().quitRequested());
  const std::vector<AppEvent> expected = {
      AppEvent::FocusLost,   AppEvent::WillEnterBackground, AppEvent::DidEnterBackground,
      AppEvent::LowMemory,   AppEvent::WillEnterForeground, AppEvent::DidEnterForeground,
      AppEvent::FocusGained, AppEvent::Terminating};
  EXPECT_EQ(probe.heard, expected);

  SDL_Event close{};
  close.type = SDL_QUIT;
  window.HandleEvent(close);
  EXPECT_TRUE(window.closeRequested());
}

// A phone's window: the back button is trapped and comes as the back key, the display stays
// in landscape, and a turn of the display reaches the tilt's axes; all through SDL's queue.
TEST(RenderWindow, APhoneWindowTrapsTheBackButtonStaysInLandscapeAndFollowsTheDisplaysTurn) {
  if (!Display().available()) GTEST_SKIP() << "no display: " << Display().why();
  WindowOptions options;
  options.width = 160;
  options.height = 90;
  options.hidden = true;
  Window window(options);
  if (!window.ok()) GTEST_SKIP() << "no window: " << window.error();
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON), "1");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), "LandscapeLeft LandscapeRight");
  testkit::TestWorld world;
  SdlInput input;
  input.emulateAcceleration = false;
  const Wired wired(world, window, input);
  world.Step(1);

  SDL_Event back{};
  back.type = SDL_KEYDOWN;
  back.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  ASSERT_EQ(SDL_PushEvent(&back), 1);
  world.Step(1);
  EXPECT_TRUE(Input::backKeyDown());
  back.type = SDL_KEYUP;
  ASSERT_EQ(SDL_PushEvent(&back), 1);
  world.Step(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

  // Held upright in landscape with its left side up: gravity pulls along the device's +x.
  SDL_Event turn{};
  turn.type = SDL_DISPLAYEVENT;
  turn.display.event = SDL_DISPLAYEVENT_ORIENTATION;
  turn.display.display = 0;
  turn.display.data1 = SDL_ORIENTATION_LANDSCAPE_FLIPPED;
  ASSERT_EQ(SDL_PushEvent(&turn), 1);
  input.ReportAccelerometer(-SDL_STANDARD_GRAVITY, 0, 0);
  world.Step(1);
  EXPECT_EQ(input.displayOrientation(), DisplayOrientation::LandscapeFlipped);
  EXPECT_NEAR(Input::acceleration().y, -1, 1e-6) << "upright on the display";
  EXPECT_NEAR(Input::acceleration().x, 0, 1e-6);
}

TEST(RenderWindow, ATimedWindowedRunSavesItsLastFrameAndSumsUpAsAHeadlessRunDoes) {
  if (!Display().available()) GTEST_SKIP() << "no display: " << Display().why();
  TempFolder folder;
  const std::string shot = (folder / "last.png").string();
  const std::string common = " --scene Demo --seconds 0.5 --autopilot --seed 7 --data-dir '";
  const Outcome windowed =
      RunLeanway("--screenshot '" + shot + "'" + common + (folder / "w").string() + "'");
  if (windowed.code == 1 && windowed.err.find("no window") != std::string::npos) {
    GTEST_SKIP() << windowed.err;
  }
  ASSERT_EQ(windowed.code, 0) << windowed.err;
  const Outcome headless = RunLeanway("--headless" + common + (folder / "h").string() + "'");
  ASSERT_EQ(headless.code, 0) << headless.err;
  EXPECT_EQ(nlohmann::json::parse(windowed.out), nlohmann::json::parse(headless.out));
  EXPECT_EQ(nlohmann::json::parse(windowed.out)["frames"], 30);

  const PixelImage image = ReadPng(shot);
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 720);
}

// A phone back from the background may find its GL context gone. With the developer
// switch on, F9 loses it on purpose in the middle of a ride: the last frame (the world,
// the HUD's texts and pictures) is the one the same ride without the loss ends on, the
// run is the same, and nothing logs an error.
TEST(RenderWindow, ARideWhoseGlContextIsLostEndsOnTheSameFrame) {
  if (!Display().available()) GTEST_SKIP() << "no display: " << Display().why();
  TempFolder folder;
  const auto config = folder / "loss.json";
  std::ofstream(config) << R"({"developer": {"contextLossKey": true}})";
  const auto script = folder / "ride.txt";
  std::ofstream(script) << "wait 0.5\nkey down F9\nwait 0.1\nkey up F9\nwait 0.5\nquit\n";
  const std::string gles = rendertest::GlesWanted() ? " --gles" : "";
  auto ride = [&](const std::string& name, const std::string& env) {
    return testkit::RunLeanway("--scene Level1 --seconds 5 --seed 3" + gles + " --script '" +
                                   script.string() + "' --screenshot '" + (folder / name).string() +
                                   ".png' --data-dir '" + (folder / name).string() + "'",
                               env + " " + testkit::WithoutLeakCheck());
  };
  const Outcome kept = ride("kept", "");
  if (kept.code == 1 && kept.err.find("no window") != std::string::npos) GTEST_SKIP() << kept.err;
  ASSERT_EQ(kept.code, 0) << kept.err;
  const Outcome lost = ride("lost", "LEANWAY_CONFIG='" + config.string() + "'");
  ASSERT_EQ(lost.code, 0) << lost.err;
  EXPECT_NE(lost.err.find("made again in a new context"), std::string::npos) << lost.err;
  EXPECT_EQ(kept.err.find("made again in a new context"), std::string::npos);

  const nlohmann::json summary = nlohmann::json::parse(lost.out);
  EXPECT_EQ(summary, nlohmann::json::parse(kept.out));
  EXPECT_EQ(summary["log_errors"], 0);
  const PixelImage before = ReadPng(folder / "kept.png"), after = ReadPng(folder / "lost.png");
  ASSERT_FALSE(before.empty());
  EXPECT_LT(rendertest::Difference(before, after), 0.5);
}

TEST(RenderWindow, VrModeHoldsForTheRunAndTheSavedChoiceComesBack) {
  if (!Display().available()) GTEST_SKIP() << "no display: " << Display().why();
  TempFolder folder;
  const std::string data = " --data-dir '" + (folder / "d").string() + "'";
  const Outcome vr = RunLeanway("--vr --scene Demo --seconds 0.1" + data);
  ASSERT_EQ(vr.code, 0) << vr.err;
  EXPECT_EQ(nlohmann::json::parse(vr.out)["store"]["VrMode"], 1);
  const Outcome dump = RunLeanway("--dump-store" + data);
  ASSERT_EQ(dump.code, 0) << dump.err;
  EXPECT_FALSE(nlohmann::json::parse(dump.out).contains("VrMode")) << dump.out;
}

}  // namespace
}  // namespace lw
