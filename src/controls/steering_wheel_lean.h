// SteeringWheelLean: the handlebar. Every frame it pulls the handlebar's local orientation
// back toward its rest orientation at the bike's steerSpeed / 10; whatever turns the bar
// (the bike's animation) works against this pull. reUpdate takes the bike and the rest
// orientation again. Depends on BikeController, platform/core.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace lw {
class Rigidbody;
}
class BikeController;

class SteeringWheelLean : public lw::Behaviour {
 public:
  static inline lw::Ref<SteeringWheelLean> instance;

  float leanValue = 0.14f;  // held, not read
  float leanSpeed = 0;      // recomputed every frame
  float currentSpeed = 0;
  lw::Ref<lw::Rigidbody> rigid;   // held, not read
  lw::Ref<lw::Transform> target;  // the handlebar
  float steerInput = 0;
  lw::Ref<BikeController> racer;          // on this object or a parent
  glm::quat orginalRotation{1, 0, 0, 0};  // the handlebar's local rest orientation
  float accelInput = 0;                   // held, not read
  bool isAccel = false;                   // held, not read

  // Finds the bike again and takes the current orientation as the rest orientation.
  void reUpdate();

 protected:
  void Awake() override;
  void Update() override;
};
