// WheelCollider: a ray-cast wheel with suspension, drive, brake and grip, acting on the
// Rigidbody above it. Each fixed step it casts a ray from its suspension anchor (the
// object's position plus `center`) down its object's -Y axis, ignoring triggers and its
// own body; on ground it pushes the body up with a spring and damper (the body's weight
// share is carried at the target position), drives it with motorTorque / radius,
// brakes it with brakeTorque / radius and cancels sideways slip, all within
// friction x load. It is not a shape: the body's own colliders do the rest of the
// colliding. Depends on core/ and physics_types.h.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace lw {

namespace physics_detail {
class World;
class Registry;
class Stepper;
}  // namespace physics_detail

struct JointSpring {
  float spring = 35000;         // N per unit of compression
  float damper = 4500;          // N per unit/s of compression speed
  float targetPosition = 0.5f;  // rest point along the travel: 0 fully out, 1 fully in
};

struct WheelHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 forwardDir{0.0f};  // the wheel's rolling direction on the ground
  glm::vec3 sidewaysDir{0.0f};
  float force = 0;         // suspension force, N
  float forwardSlip = 0;   // units/s of ground speed along forwardDir
  float sidewaysSlip = 0;  // units/s sideways
  Ref<Collider> collider;
};

class WheelCollider final : public Behaviour {
 public:
  glm::vec3 center{0.0f};  // suspension anchor in the object's local frame
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  JointSpring suspensionSpring;
  float mass = 20;  // of the wheel, for its spin
  float wheelDampingRate = 0.25f;
  float forwardFriction = 1;  // grip coefficients (times the load)
  float sidewaysFriction = 1;
  float steerAngle = 0;   // degrees about the object's Y axis, positive to the right
  float motorTorque = 0;  // N*m, positive drives forward
  float brakeTorque = 0;  // N*m, >= 0

  ~WheelCollider() override;

  Rigidbody* attachedRigidbody() const;
  bool isGrounded() const { return grounded_; }
  float rpm() const { return rpm_; }
  // The last ground contact; false while in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Where the wheel's centre is and how it is turned (steering and spin), in world space.
  void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  friend class physics_detail::Registry;
  friend class physics_detail::Stepper;
  physics_detail::World* world_ = nullptr;
  bool grounded_ = false;
  WheelHit hit_;
  float extension_ = -1;    // anchor to wheel centre; < 0 until the first step
  float angularSpeed_ = 0;  // rad/s
  float rpm_ = 0;
  float spin_ = 0;  // radians
};

}  // namespace lw
