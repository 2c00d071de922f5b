// The desktop window: an SDL2 window with an OpenGL 3.3 core (or OpenGL ES 3.0) context,
// resizable, with a fullscreen toggle (F11 or Alt+Enter), vertical sync following
// Time::vSyncCount(), the screen saver kept off while Screen::neverSleep() and the screen
// size kept in Screen. As an engine system its
// BeginFrame pumps SDL's events (add it before the input back-end): window events are
// handled here, the rest go to its event sink (the SdlInput).
//
// The app lifecycle events (going to the background and back, termination, low memory)
// and the focus changes go to the current engine as AppEvents (app_events.h), which pauses
// a ride through the game's own OnApplicationPause / OnApplicationFocus; no key is pressed
// for them (a back press in a menu would open its quit panel).
//
// The GL context can be lost too: a phone may take it while the app is in the
// background, and SDL then makes a new one on return and posts SDL_RENDER_DEVICE_RESET.
// The window takes that one as its own and raises contextGeneration(), which the renderer
// compares before it draws (GlRendererOptions::context). RenewContext loses the context
// on purpose (the developer key F9, tests), so the path runs on a desktop too.
//
// Main thread only. Depends on core/, window/screen.h,
// window/app_events.h, SDL2.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/engine_system.h"

struct SDL_Window;
union SDL_Event;

namespace lw {

// Who gets the events the window does not handle itself: the SDL input back-end, which
// sits above the window and so is known here only by this.
class WindowEventSink {
 public:
  virtual void HandleEvent(const SDL_Event& event) = 0;

 protected:
  ~WindowEventSink() = default;
};

struct WindowOptions {
  std::string title = "Leanway";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool hidden = false;  // never shown (tests, benchmarks); drawing works the same
  bool gles = false;    // ask for OpenGL ES 3.0 instead of OpenGL 3.3 core
};

class Window : public EngineSystem {
 public:
  // Opens SDL's video, the window and its context (current on this thread). On failure
  // ok() is false and error() says why; nothing else may be called then. SDL's offscreen
  // and dummy video drivers (what it falls back to without a display) count as failure
  // unless SDL_VIDEODRIVER names them.
  explicit Window(WindowOptions options = {});
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool ok() const { return window_ != nullptr && context_ != nullptr; }
  const std::string& error() const { return error_; }
  bool gles() const { return options_.gles; }
  // Raised each time the window's GL context is a new one (1 for the first; 0 while it
  // has none).
  std::uint64_t contextGeneration() const { return context_ ? contextGeneration_ : 0; }
  // Deletes the GL context, with every object in it, and makes a new one, as a phone
  // does behind the game's back; contextGeneration() goes up at once. False (with a log
  // line, and no context: ok() is false) when no new one can be made.
  bool RenewContext();

  void SetInput(WindowEventSink* input) { input_ = input; }  // not owned; may be null
  void BeginFrame() override;                                // pumps the events
  // Waits up to `seconds` for an event, then pumps what came (the loop idles so while
  // the app is in the background).
  void WaitEvents(double seconds);
  // Shows the frame (swaps buffers), after applying a changed vSyncCount and keep-awake
  // switch (Screen::neverSleep).
  void Present();

  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  bool closeRequested() const { return closeRequested_; }  // also on Terminating
  // Between a background event and a foreground one, as they were pumped (the engine
  // hears of them a frame later).
  bool inBackground() const { return inBackground_; }
  int width() const { return width_; }  // drawable pixels
  int height() const { return height_; }
  double refreshRate() const;  // of the window's display; 60 when unknown

  // One SDL event, as the pump hands it over (tests call it directly).
  void HandleEvent(const SDL_Event& event);

 private:
  void UpdateSize();
  void TakeCurrentContext();  // the current context is the window's, a new one

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  WindowEventSink* input_ = nullptr;
  std::string error_;
  int width_ = 0, height_ = 0;
  std::uint64_t contextGeneration_ = 1;
  int swapInterval_ = -1;
  bool fullscreen_ = false;
  bool closeRequested_ = false;
  bool inBackground_ = false;
  bool videoInitialised_ = false;
  bool screenSaverOff_ = false;
};

}  // namespace lw
