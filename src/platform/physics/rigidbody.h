// Rigidbody: makes its object (and the colliders on it and below it) a moving body of the
// current PhysicsWorld. Settings are plain fields read at every fixed step; state
// (velocities, centre of mass, pending forces) goes through methods. Forces added during
// a frame accumulate into the next fixed step and are then cleared. While the object is
// inactive or the component disabled, the body is out of the world and its colliders
// count as static. Depends on core/ and physics_types.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace lw {

namespace physics_detail {
class World;
struct Proxy;
class Registry;
class BodyBuilder;
class PlacementSync;
class Stepper;
}  // namespace physics_detail

class Rigidbody final : public Behaviour {
 public:
  static constexpr float kDefaultMaxAngularVelocity = 7;  // rad/s

  float mass = 1;             // kg; values <= 0 are logged and replaced by 1
  float drag = 0;             // linear: v *= max(0, 1 - drag * dt) each fixed step
  float angularDrag = 0.05f;  // the same for the angular velocity
  bool useGravity = true;
  // A kinematic body is moved only by its transform or MovePosition/MoveRotation and
  // pushes dynamic bodies without being pushed. May be switched at any time; the switch
  // takes effect at the next fixed step (switching to kinematic clears the velocities).
  bool isKinematic = false;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  float maxAngularVelocity = kDefaultMaxAngularVelocity;

  ~Rigidbody() override;

  // Velocity of the centre of mass and angular velocity (rad/s), both in world space.
  // Setting wakes the body; kinematic bodies ignore them.
  glm::vec3 velocity() const { return velocity_; }
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const glm::vec3& w);

  // Placement of the body's object. Setting moves the body there at the next step
  // (a teleport: velocities are kept, nothing is swept on the way).
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  // Kinematic bodies glide to the target over the next fixed step, pushing dynamic bodies
  // on the way; dynamic bodies are placed there at the next step.
  void MovePosition(const glm::vec3& p);
  void MoveRotation(const glm::quat& q);

  // Centre of mass in the object's local frame (unscaled). Worked out from the solid
  // colliders (volume-weighted) until set; ResetCenterOfMass goes back to that.
  glm::vec3 centerOfMass() const {
    return customCenterOfMass_ ? *customCenterOfMass_ : autoCenterOfMass_;
  }
  void SetCenterOfMass(const glm::vec3& local);
  void ResetCenterOfMass();
  glm::vec3 worldCenterOfMass() const;
  // Principal moments of inertia (body axes), from the solid colliders at the last step.
  glm::vec3 inertiaTensor() const { return inertia_; }

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);
  // A force at a world point: also turns the body about its centre of mass.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  // Velocity of a world point moving with the body.
  glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

  // Bodies at rest fall asleep and are skipped until touched, pushed or woken.
  void WakeUp();
  void Sleep();
  bool IsSleeping() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  friend class physics_detail::Registry;
  friend class physics_detail::BodyBuilder;
  friend class physics_detail::PlacementSync;
  friend class physics_detail::Stepper;

  // Pending input for the next fixed step; forces and accelerations are per second.
  struct Accumulated {
    glm::vec3 force{0.0f}, acceleration{0.0f}, impulse{0.0f}, velocityChange{0.0f};
    glm::vec3 torque{0.0f}, angularAcceleration{0.0f}, angularImpulse{0.0f},
        angularVelocityChange{0.0f};
    bool any = false;
  };

  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  std::optional<glm::vec3> customCenterOfMass_;
  glm::vec3 autoCenterOfMass_{0.0f};
  glm::vec3 inertia_{1.0f};
  Accumulated pending_;
  std::optional<glm::vec3> movePosition_;
  std::optional<glm::quat> moveRotation_;
  bool wakeRequested_ = false;
  bool sleepRequested_ = false;
  bool comChanged_ = false;

  physics_detail::World* world_ = nullptr;  // the world it is registered with
  physics_detail::Proxy* proxy_ = nullptr;  // its body there, once built
  std::vector<Collider*> colliders_;        // its colliders there, in registration order
  std::uint64_t order_ = 0;                 // registration order
  std::size_t slot_ = 0;                    // index in the world's list of bodies
  bool queued_ = false;                     // waiting for the world's next flush
  int wheelCount_ = 0;                      // wheels bearing it this step
};

}  // namespace lw
