// DestroyByDistance: removes its object once it has been distanceToDestroy or more from
// the rider (found by the tag "Player") at one of its measurements, taken every
// updateInterval seconds; the removal follows one interval after that measurement.
// Traffic and scenery templates carry it so the road behind the rider is cleared.
// Depends on platform/core.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

class DestroyByDistance : public lw::Behaviour {
 public:
  float updateInterval = 1.0f;  // seconds between measurements
  float distanceToDestroy = 3000;
  float distance = 0;             // last measured distance to the rider
  lw::Ref<lw::Transform> target;  // the rider

 protected:
  void Awake() override;

 private:
  lw::Routine Watch();
};
