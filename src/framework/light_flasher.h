// LightFlasher: two lights taking turns (l1 for t2 seconds, then l2 for t1 seconds, after
// a first wait of t1), as warning beacons do. In a scene whose name contains "Garage" it
// removes its own object instead. Depends on platform/core, render.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace lw {
class Light;
}

class LightFlasher : public lw::Behaviour {
 public:
  float t1 = 0;
  float t2 = 0;
  lw::Ref<lw::Light> l1;
  lw::Ref<lw::Light> l2;

 protected:
  void Start() override;

 private:
  lw::Routine Flash();
};
