// The app lifecycle on the whole game, headless, through SDL's own queue: the player's
// way from the splash to the menu and into a ride, with the window's focus lost and the
// app sent to the background and back on the main menu (no quit panel may open: a focus
// loss used to press the back key) and in the ride (it pauses, stays paused on return
// and resumes from the pause panel).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/headless.h"
#include "menus/menus.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/window/app_events.h"
#include "ride/game_play_manager.h"
#include "testkit/menu_paths.h"
#include "testkit/test_world.h"

namespace {

void Push(Uint32 type, Uint8 windowEvent = 0) {
  SDL_Event e{};
  e.type = type;
  e.window.event = windowEvent;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

bool Shown(lw::Engine& engine, const char* name) {
  const lw::GameObject* go = engine.Find(name);
  return go && go->activeInHierarchy();
}

// Leaves and comes back, as a phone does when the player takes a call.
void LeaveAndReturn(int step) {
  switch (step) {
    case 0:
      Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
      Push(SDL_APP_WILLENTERBACKGROUND);
      Push(SDL_APP_DIDENTERBACKGROUND);
      Push(SDL_APP_LOWMEMORY);
      break;
    case 1:
      Push(SDL_APP_WILLENTERFOREGROUND);
      Push(SDL_APP_DIDENTERFOREGROUND);
      Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
      break;
    default:
      break;
  }
}

TEST(AppLifecycleFlow, LeavingInTheMenuOpensNoQuitPanelAndLeavingARidePausesIt) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  lw::testkit::TempFolder data;
  int menuStep = -1, rideStep = -1, rideFrames = 0;
  bool quitPanelSeen = false, pausedInTheBackground = false, pausedAfterReturn = false;
  lw::app::RunOptions options;
  options.scene = "Splash";
  options.dataDir = data.path().string();
  options.seconds = 90;
  options.scriptText = std::string(lw::testkit::kMenuToLevel1) +
                       "wait 4\n"
                       "await active ResumeButton 5\n"
                       "wait 1\n"
                       "press ResumeButton\n"
                       "wait 1\n"
                       "quit\n";
  options.afterFrame = [&](lw::Engine& engine) {
    const std::string scene = engine.activeScene().name();
    if (scene == "Menu") {
      quitPanelSeen = quitPanelSeen || Shown(engine, "QuitPanel_Normal") ||
                      Menus::currentMenu == MenuStates::QuitPanel;
      if (menuStep < 0 && Shown(engine, "MainMenu_Panel")) menuStep = 0;
      if (menuStep >= 0 && menuStep < 2) LeaveAndReturn(menuStep++);
    }
    if (scene == "Level1" && ++rideFrames == 180) rideStep = 0;
    if (rideStep == 0) {
      LeaveAndReturn(rideStep++);
    } else if (rideStep == 1 && engine.inBackground()) {
      pausedInTheBackground = GamePlayManager::isPaused && Shown(engine, "PauseMenu");
      LeaveAndReturn(rideStep++);
    } else if (rideStep == 2 && !engine.inBackground()) {
      pausedAfterReturn = GamePlayManager::isPaused && lw::Time::timeScale() < 1e-6f;
      rideStep++;
    }
    // What the window's pump does before the next frame.
    SDL_Event e;
    while (SDL_PollEvent(&e)) lw::PostAppEventOf(e);
  };
  const lw::app::RunResult result = lw::app::RunHeadless(options);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  ASSERT_EQ(result.exitCode, 0) << result.error << "\n" << lw::app::DumpSummary(result.summary);
  EXPECT_EQ(menuStep, 2) << "the main menu was never shown";
  EXPECT_FALSE(quitPanelSeen) << "leaving the menu must not press back";
  EXPECT_TRUE(pausedInTheBackground);
  EXPECT_TRUE(pausedAfterReturn) << "the ride waits on its pause panel for the player";
  EXPECT_FALSE(GamePlayManager::isPaused) << "resumed from the pause panel";
  EXPECT_EQ(lw::Time::timeScale(), 1);
  const auto& events = result.summary["events"];
  EXPECT_EQ(std::count(events.begin(), events.end(), "GamePause"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "GameResume"), 1);
}

}  // namespace
