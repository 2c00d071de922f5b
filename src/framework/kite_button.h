// The configurable button's class-wide broadcast: every press (`buttonDown`) and release
// (`buttonUp`) of a button, sent with the button's scene-object name. Menu controllers
// (derived from Kite) listen to presses; buttons listen to releases to run their own
// action. For now the class carries only the two events; the button behaviour grows here.
// Depends on kite_events.h and platform/core/component.h.
#pragma once

#include "framework/kite_events.h"
#include "platform/core/component.h"

class KiteButton : public lw::Behaviour {
 public:
  static KiteEvent buttonDown;  // text: the pressed button's object name
  static KiteEvent buttonUp;    // text: the released button's object name
};
