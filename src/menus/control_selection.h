// controlSelection: the control panel: throttle mode ("ThrottleMode": 0 automatic,
// 1 manual), steering mode ("SteerMode": 0 tilt, 1 buttons, 2 steering wheel) with a
// highlight per option, and the steering speed slider ("SteerSpeed"). Opening the panel
// starts again from automatic throttle and tilt steering.
// Depends on framework/pref_keys.h, platform/core, ui, store.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class controlSelection : public lw::Behaviour {
 public:
  lw::Ref<lw::Slider> steerSpeed;
  lw::Ref<lw::GameObject> AutoSelector;    // automatic throttle
  lw::Ref<lw::GameObject> manualSelector;  // manual throttle
  lw::Ref<lw::GameObject> tiltselector;    // tilt steering
  lw::Ref<lw::GameObject> buttonSelector;  // button steering
  lw::Ref<lw::GameObject> steerselector;   // steering-wheel steering

  // Stores "ThrottleMode" = val and highlights the stored mode (other values: none).
  void SelectThrottleMode(int val);
  // Stores "SteerMode" = val and highlights the stored mode (other values: none). A mode
  // 0..2 is also stored as "ControllerType", which the ride applies when it starts.
  void SelectSteerMode(int val);
  // Stores the slider's value as "SteerSpeed".
  void SetSteerSpeed();

 protected:
  void Start() override;
};
