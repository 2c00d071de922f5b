// The app lifecycle as the engine sees it: what the operating system tells a running app
// (it goes to the background and comes back, it is about to be killed, memory is short)
// and the window's focus. The platform layer (platform/window, from SDL's events) posts
// these to the engine (Engine::PostAppEvent); the engine hands them on at the start of
// the next frame, first to behaviours (OnApplicationPause, OnApplicationFocus), then to
// its systems (EngineSystem::OnAppEvent: audio pauses its device, the store commits), so
// whatever the game writes while pausing is committed with the rest.
// Depends on nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lw {

enum class AppEvent : std::uint8_t {
  WillEnterBackground,  // about to be hidden: pause, save, go quiet
  DidEnterBackground,   // hidden; the process may be killed from here on without notice
  WillEnterForeground,  // about to be shown again
  DidEnterForeground,   // shown and running again
  Terminating,          // the system ends the app: save, then quit
  LowMemory,            // the system is short of memory: save (it may kill us next)
  FocusLost,            // the window no longer gets the input (desktop)
  FocusGained,
};

// "WillEnterBackground", ... as written above.
std::string_view AppEventName(AppEvent event);

// True for the two events that start a stay in the background, and the two that end it.
constexpr bool EntersBackground(AppEvent e) {
  return e == AppEvent::WillEnterBackground || e == AppEvent::DidEnterBackground;
}
constexpr bool EntersForeground(AppEvent e) {
  return e == AppEvent::WillEnterForeground || e == AppEvent::DidEnterForeground;
}

}  // namespace lw
