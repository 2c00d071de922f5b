// The windowed run: the headless runner's run (app/headless.h: store, scripts, summary)
// with the desktop front end plugged in: an SDL window, SDL input and the OpenGL
// renderer, the game's own art registered.
//
//   leanway --scene Level1                 play in a window until it is closed (or the game
//                                          quits); the real clock drives the engine
//   leanway ... --seconds S [--script F | --autopilot] [--screenshot FILE]
//                                          ride S seconds on the script clock (1/60 s per
//                                          frame, paced to the target frame rate), save the
//                                          last frame as a PNG, quit; the summary is the one
//                                          a headless run with the same options prints
//   --vr                                   "VrMode" reads 1 for this run
//
// Keyboard: W/S throttle and brake, A/D or the arrows steer, Escape is the back key, F11
// or Alt+Enter toggle fullscreen; with the developer switch "contextLossKey", F9 loses the
// GL context (the renderer goes on in a new one). Depends on app/headless.h, platform/window,
// platform/input/sdl_input.h, platform/render, art, scenes/scene_sounds.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless.h"
#include "platform/core/joining_thread.h"
#include "platform/window/window.h"

namespace lw {
class GlRenderer;
}

namespace lw::app {

struct DesktopOptions {
  RunOptions run;
  bool timed = false;       // a length (--seconds) or a script was given: use the script clock
  std::string screenshot;   // where the last frame goes (PNG); empty for none
  int screenshotScale = 1;  // the PNG is this many times the window size
  WindowOptions window;
};

// What a windowed start opens before its first scene: the window and its renderer. The
// art is made on a second thread while the window opens (mostly loading the GL driver),
// and for a ride started directly (`firstScene` "Level…") its sounds on a third, which
// may still be at work when this returns: the scene's own requests for them wait.
class DesktopStage {
 public:
  DesktopStage(const WindowOptions& window, const std::string& firstScene);
  ~DesktopStage();

  bool ok() const { return renderer_ != nullptr; }
  const std::string& why() const { return why_; }  // what failed, when not ok()
  Window& window() { return *window_; }
  GlRenderer& renderer() { return *renderer_; }

 private:
  std::vector<lw::JoiningThread> sounds_;  // first member: joined after the window and renderer
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;  // after the window: its GL objects go first
  std::string why_;
};

// The run, or nullopt when no window can be opened (`why` says why); nothing has run then.
std::optional<RunResult> RunDesktop(const DesktopOptions& options, std::string& why);

}  // namespace lw::app
