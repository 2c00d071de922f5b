// TrafficCar_Wheel: a traffic vehicle driven through wheel colliders: a constant push
// along its forward axis every frame, straight wheels, and motor torque on the driven
// pair (wheels 2 and 3) from the "Vertical" axis, limited to moveSpeed.
// Depends on platform/core, physics, input.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace lw {
class Rigidbody;
class WheelCollider;
}  // namespace lw

class TrafficCar_Wheel : public lw::Behaviour {
 public:
  float moveSpeed = 0;  // push force and motor torque limit
  lw::Ref<lw::Rigidbody> car;
  lw::Ref<lw::Transform> COM;                               // centre of mass (its local position)
  std::vector<lw::Ref<lw::WheelCollider>> wheel_Colliders;  // 2 and 3 are driven

 protected:
  void Awake() override;
  void Update() override;
};
