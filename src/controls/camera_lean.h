// CameraLean: rolls the camera holder with the rider's steering and pulls it back toward
// its parent's orientation, so the roll stays bounded. At speed the roll step shrinks to a
// fixed 0.1 degrees. With tilt steering the step follows the device's sideways tilt; a
// steering mode changed during the ride is followed.
// Depends on BikeController (steerInput, currentSpeed), InputSystem (steerMode),
// platform/core and input.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace lw {
class Rigidbody;
}
class BikeController;
class InputSystem;

class CameraLean : public lw::Behaviour {
 public:
  float leanValue = 0.3f;  // roll step factor
  float leanSpeed = 3.0f;  // rate of the return to the parent's orientation
  float currentSpeed = 0;
  lw::Ref<lw::Rigidbody> rigid;   // held, not read
  lw::Ref<lw::Transform> target;  // the camera holder that is rolled
  float steerInput = 0;
  lw::Ref<BikeController> racer;  // found on this object or a parent
  float accelInput = 1;           // sideways tilt with tilt steering, else 1
  bool isAccel = false;           // steering is by tilt

 protected:
  void Start() override;
  void Update() override;

 private:
  void TakeSteerMode();  // isAccel (and accelInput 1 without tilt) from the rider input

  lw::Ref<InputSystem> input_;
};
