// RiderControls: the rider's controls as the ride reaches them. The run manager and the
// wheelie sit below the controls folder, so they see its rider input (InputSystem, the one
// kind of it) through this base: reload the modes from the saved state, hide the on-screen
// controls, and whether steering is by tilt. The rider input publishes itself as the live
// one when it starts (and registers the field with the class state). Depends on
// platform/core.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

class RiderControls : public lw::Behaviour {
 public:
  static inline lw::Ref<RiderControls> live;  // the rider input that started last

  // Reloads the modes from the saved state and shows the matching control set.
  virtual void UpdateSettings() = 0;
  virtual void HideControls() = 0;        // every on-screen ride control
  virtual bool SteersByTilt() const = 0;  // the steering mode is the tilt
};
