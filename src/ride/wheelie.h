// Wheelie: lets the rider lift the front wheel above a minimum speed. While a wheelie is
// in progress it leans the visible body itself (the bike's own lean is suspended) and
// sets the "Wheelie" boolean of the animator on its object. Depends on BikeController,
// the rider input (RiderControls: the steering mode) and platform/.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class BikeController;
class RiderControls;

class Wheelie : public lw::Behaviour {
 public:
  lw::Ref<BikeController> controller;  // on this object or a parent
  lw::Ref<lw::Transform> carBody;      // the visible body tilted during a wheelie
  float leanValue = 0.3f;              // degrees per frame while steering in a wheelie
  float targetSpeed = 43;              // minimum currentSpeed for a wheelie
  bool state = false;                  // a wheelie is in progress
  float steerInput = 0;
  float accelInput = 0;  // 1 unless steering is by tilt, else the sideways tilt
  bool isAccel = false;  // steering is by tilt
  bool canWheelie = false;

  // Toggles the wheelie when the bike is fast enough; otherwise nothing.
  void WheelieInput();
  // Publishes state to the bike (isWheelie) and to the animator ("Wheelie").
  void CheckWheelie();

 protected:
  void Start() override;
  void Update() override;

 private:
  void TakeSteerMode();  // isAccel (and accelInput 1 without tilt) from the rider input

  lw::Ref<RiderControls> input_;
};
