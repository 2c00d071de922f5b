// TrafficManager: makes the traffic set of the stored game mode ("GameMode") active when
// the ride scene starts: the one-way set for modes 0, 2 and 3, the two-way set for 1. A
// stored mode out of range is taken as 0 (one log line). Both sets start inactive; it never
// deactivates either. Depends on platform/core, store.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class TrafficManager : public lw::Behaviour {
 public:
  static constexpr int kModeCount = 4;  // game modes 0..3

  lw::Ref<lw::GameObject> OneWayTrafficPool;
  lw::Ref<lw::GameObject> TwoWayTrafficPool;

 protected:
  void Awake() override;
};
