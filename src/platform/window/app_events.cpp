/*
 * Maps SDL events to engine events with a stateless switch, then passes any match to the current
 * engine.
 */
#include "platform/window/app_events.h"

#include <SDL2/SDL.h>

#include "platform/core/engine.h"

namespace lw {

std::optional<AppEvent> AppEventOf(const SDL_Event& e) {
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND:
      return AppEvent::WillEnterBackground;
    case SDL_APP_DIDENTERBACKGROUND:
      return AppEvent::DidEnterBackground;
    case SDL_APP_WILLENTERFOREGROUND:
      return AppEvent::WillEnterForeground;
    case SDL_APP_DIDENTERFOREGROUND:
      return AppEvent::DidEnterForeground;
    case SDL_APP_TERMINATING:
      return AppEvent::Terminating;
    case SDL_APP_LOWMEMORY:
      return AppEvent::LowMemory;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return AppEvent::FocusLost;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return AppEvent::FocusGained;
      // Other window events, such as a resize, give no value, so a caller can tell them from focus
      // changes.
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

bool PostAppEventOf(const SDL_Event& e) {
  const std::optional<AppEvent> event = AppEventOf(e);
  if (!event) return false;
  // Without an engine the event is dropped, yet the result stays true: it tells the kind of event,
  // not its delivery.
  if (Engine::HasCurrent()) Engine::current().PostAppEvent(*event);
  return true;
}

}  // namespace lw
