// MouseOrbit: an orbit camera around a target. It turns by itself by `rotatespeed`
// degrees a frame; while dragging is allowed the player turns it with one finger (phones)
// or the mouse axes. The pitch is kept within [yMinLimit, yMaxLimit].
// Depends on platform/core, input, physics (freezes a body's rotation).
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"

class MouseOrbit : public lw::Behaviour {
 public:
  lw::Ref<lw::Transform> target;
  float distance = 10;
  float xSpeed = 250;
  float ySpeed = 120;
  float yMinLimit = -20;
  float yMaxLimit = 80;
  float rotatespeed = 5;  // automatic turn per frame, degrees
  float x = 0;            // yaw, degrees
  float y = 0;            // pitch, degrees
  lw::Touch touch;
  bool AutoRotate = true;
  bool canDrag = false;

  void SetCanDrag(bool state) { canDrag = state; }

  // Phones read the touch delta; the desktop reads the mouse axes.
  static inline bool useTouch = false;

 protected:
  void Awake() override;
  void LateUpdate() override;
};
