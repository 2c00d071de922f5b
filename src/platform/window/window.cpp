#include "platform/window/window.h"

#include <SDL2/SDL.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/window/app_events.h"
#include "platform/window/screen.h"

namespace lw {

Window::Window(WindowOptions options) : options_(std::move(options)) {
  SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
  // The game pauses itself on focus loss; the window must not minimise on its own.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The background events must reach the game before it is hidden (see app_events.h).
  SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
  // A phone's back button reaches the game as a key (the back key) instead of ending the
  // activity; the ride and the menus are laid out for landscape only, either way round.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // On X11, SDL creates contexts through GLX unless told otherwise; Mesa gives ES
  // contexts through EGL (as a phone does).
  if (options_.gles) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no display: ") + SDL_GetError();
    return;
  }
  videoInitialised_ = true;
  // Without a display SDL falls back to drawing offscreen, where nobody would see the game
  // (and a played run would never end); that only when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error_ = "no display (SDL found only its " + driver + " video driver)";
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      options_.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options_.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // At full render scale without anti-aliasing the renderer draws straight into the window.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options_.width), std::max(1, options_.height), flags);
  if (!window_) {
    error_ = std::string("no window: ") + SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string(options_.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") +
             SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  screenSaverOff_ = !SDL_IsScreenSaverEnabled();
  if (options_.fullscreen) SetFullscreen(true);
  UpdateSize();
  Present();  // applies the swap interval and shows a first (blank) image
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateSize() {
  // On a high-DPI display the drawable has more pixels than the window's nominal size, and
  // rendering needs the pixels.
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  Screen::SetSize(width_, height_);
}

void Window::SetFullscreen(bool fullscreen) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("window: fullscreen switch refused: ") + SDL_GetError());
    return;
  }
  // Reached only after SDL accepted the switch, so the next toggle starts from the mode really in
  // use.
  fullscreen_ = fullscreen;
  UpdateSize();
}

bool Window::RenewContext() {
  if (!window_) return false;
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("no new GL context: ") + SDL_GetError();
    Log::Error("window: " + error_);
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  TakeCurrentContext();
  return true;
}

void Window::TakeCurrentContext() {
  if (SDL_GLContext current = SDL_GL_GetCurrentContext()) context_ = current;
  ++contextGeneration_;
  swapInterval_ = -1;  // the swap interval was the old context's
  Log::Info("window: the GL context is a new one; the renderer makes its objects again");
}

double Window::refreshRate() const {
  SDL_DisplayMode mode;
  if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  return 60;
}

void Window::HandleEvent(const SDL_Event& e) {
  if (const std::optional<AppEvent> app = AppEventOf(e)) {
    if (Engine::HasCurrent()) Engine::current().PostAppEvent(*app);
    if (EntersBackground(*app)) inBackground_ = true;
    if (EntersForeground(*app)) inBackground_ = false;
    if (*app == AppEvent::Terminating) closeRequested_ = true;
    if (e.type != SDL_WINDOWEVENT) return;
  }
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      return;
    case SDL_RENDER_DEVICE_RESET:
      // On a phone SDL lost our context in the background and made the current one.
      TakeCurrentContext();
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateSize();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested_ = true;
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = e.key.keysym;
      const bool altEnter = (k.scancode == SDL_SCANCODE_RETURN) && (k.mod & KMOD_ALT);
      if (k.scancode == SDL_SCANCODE_F11 || altEnter) {
        if (!e.key.repeat) SetFullscreen(!fullscreen_);
        if (altEnter) return;  // Enter is the game's submit key; Alt+Enter is ours
      }
      break;
    }
    default:
      break;
  }
  if (input_) input_->HandleEvent(e);
}

void Window::BeginFrame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void Window::WaitEvents(double seconds) {
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, static_cast<int>(seconds * 1000))) {
    HandleEvent(e);
    BeginFrame();
  }
}

void Window::Present() {
  if (!ok()) return;
  if (Screen::neverSleep() != screenSaverOff_) {
    screenSaverOff_ = Screen::neverSleep();
    if (screenSaverOff_) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
  // Counts above 1 are treated as 1: a vSyncCount of 2 still gives interval 1.
  const int interval = Time::vSyncCount() > 0 ? 1 : 0;
  if (interval != swapInterval_) {
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval != 0) {
      Log::Info("window: vertical sync is not available here");
    }
    // Stored even when the driver refused, so the request and its log line are not repeated each
    // frame. The initial -1 matches neither 0 nor 1, which makes the first Present apply the
    // setting.
    swapInterval_ = interval;
  }
  SDL_GL_SwapWindow(window_);
}

}  // namespace lw
