/*
 * Maps each app event to a string literal, so the returned view stays valid for the whole run.
 */
#include "platform/core/app_lifecycle.h"

namespace lw {

std::string_view AppEventName(AppEvent event) {
  switch (event) {
    case AppEvent::WillEnterBackground:
      return "WillEnterBackground";
    case AppEvent::DidEnterBackground:
      return "DidEnterBackground";
    case AppEvent::WillEnterForeground:
      return "WillEnterForeground";
    case AppEvent::DidEnterForeground:
      return "DidEnterForeground";
    case AppEvent::Terminating:
      return "Terminating";
    case AppEvent::LowMemory:
      return "LowMemory";
    case AppEvent::FocusLost:
      return "FocusLost";
    case AppEvent::FocusGained:
      return "FocusGained";
  }
  // Only a value outside the enumerators gets here; without a default label, -Wswitch can report a
  // case left out.
  return "?";
}

}  // namespace lw
