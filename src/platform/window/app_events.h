// SDL's app lifecycle and focus events as the engine's AppEvent (core/app_lifecycle.h):
// SDL_APP_WILLENTERBACKGROUND ... SDL_APP_LOWMEMORY one for one, and the window events
// FOCUS_LOST / FOCUS_GAINED. The window's event pump posts them to the current engine;
// tests pump SDL's queue through the same function.
//
// On Android SDL would by default block inside its event pump while the app is in the
// background, so the queued background events would be read only on return; the window
// turns that off (SDL_HINT_ANDROID_BLOCK_ON_PAUSE = 0) and the desktop loop idles on
// SDL's queue instead while Engine::inBackground().
// Main thread only. Depends on core/ and SDL2.
#pragma once

#include <optional>

#include "platform/core/app_lifecycle.h"

union SDL_Event;

namespace lw {

std::optional<AppEvent> AppEventOf(const SDL_Event& event);

// AppEventOf, posted to the current engine (if there is one); true when it was one.
bool PostAppEventOf(const SDL_Event& event);

}  // namespace lw
