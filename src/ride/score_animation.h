// ScoreAnimation: the floating close-pass label. It rises at `value` world units per
// second and removes its object 2 s of game time after it becomes active.
// Depends on platform/core.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

class ScoreAnimation : public lw::Behaviour {
 public:
  float value = 0;  // rising speed, world units per second

 protected:
  void OnEnable() override;   // starts "SetMeFalse"
  void OnDisable() override;  // stops it
  void Update() override;

 private:
  lw::Routine SetMeFalse();
};
