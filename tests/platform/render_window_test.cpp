// The window back-end and the windowed program: a lost focus pauses through the back key,
// and `leanway --seconds S --screenshot FILE` rides in a window, saves its last frame and
// sums up the run exactly as the headless runner does.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/time.h"
#include "platform/input/sdl_input.h"
#include "platform/render/scene_visuals.h"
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

TEST(RenderWindow, LosingTheFocusPressesTheBackKeyOnlyWhileTheGameClockRuns) {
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
  world.engine().AddSystem(&input);
  Input::Install(&input);
  window.SetInput(&input);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;

  window.HandleEvent(lost);
  world.Step(1);
  EXPECT_TRUE(Input::backKeyDown()) << "the ride pauses as on the back key";
  world.Step(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

  // Paused already: a second back press would resume it, so none comes.
  Time::SetTimeScale(0.00000000001f);
  window.HandleEvent(lost);
  world.Step(1);
  EXPECT_FALSE(Input::backKeyDown());
  Time::SetTimeScale(1);

  SDL_Event close{};
  close.type = SDL_QUIT;
  window.HandleEvent(close);
  EXPECT_TRUE(window.closeRequested());
  window.SetInput(nullptr);
  Input::Install(&world.input());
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
