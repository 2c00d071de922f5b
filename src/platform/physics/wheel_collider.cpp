/*
 * Simulates ray-cast wheels once per fixed step and turns ground contact into forces on the body
 * above each one. RunWheels first counts how many wheels share each body, then RunWheel casts one
 * ray per wheel, stores the contact, extension and spin that the WheelCollider getters read later,
 * and adds suspension and grip to the body's pending forces. Velocities are only read here, so the
 * forces take effect when the pending input is consumed. A wheel takes part while it is registered
 * with a world, from enable to disable or destruction.
 */
#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"

namespace lw {

WheelCollider::~WheelCollider() {
  if (world_) world_->Remove(this);
}

// With no current world the wheel stays unregistered and world_ is left as it was.
void WheelCollider::OnEnable() {
  if (auto* world = physics_detail::World::current) world->Add(this);
}

void WheelCollider::OnDisable() {
  if (world_) world_->Remove(this);
  // Without this GetGroundHit would keep reporting the last contact of a wheel that no longer
  // runs.
  grounded_ = false;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  return physics_detail::AttachedBody(this, world_);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
  const Transform* t = transform();
  const glm::quat rot = t->rotation();
  const float travel = std::max(suspensionDistance, 0.0f);
  // A negative extension means no step has run yet, so the wheel is shown hanging at full travel.
  const float extension = extension_ < 0 ? travel : extension_;
  position = t->TransformPoint(center) - rot * glm::vec3(0, 1, 0) * extension;
  rotation = rot * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)) *
             glm::angleAxis(spin_, glm::vec3(1, 0, 0));
}

}  // namespace lw

namespace lw::physics_detail {

void Stepper::RunWheels(float dt) {
  const std::vector<WheelCollider*>& wheels = w_.registry().wheels();
  if (wheels.empty()) return;
  // Each wheel carries its share of its body's weight: count the wheels per body first.
  wheelBodies_.clear();
  for (WheelCollider* w : wheels) {
    Rigidbody* rb = w->attachedRigidbody();
    wheelBodies_.push_back(rb);
    if (rb) rb->wheelCount_ = 0;
  }
  // Counting needs its own pass: every count must be zeroed before the first increment, as a body
  // appears here once per wheel. Four wheels on one body give 4.
  for (Rigidbody* rb : wheelBodies_) {
    if (rb) ++rb->wheelCount_;
  }
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    Rigidbody* rb = wheelBodies_[i];
    RunWheel(wheels[i], rb, rb ? rb->wheelCount_ : 1, dt);
  }
}

// One wheel for one fixed step: ray, suspension, drive, brake, grip, spin.
void Stepper::RunWheel(WheelCollider* w, Rigidbody* rb, int share, float dt) {
  // Null when the body is absent, unbuilt or in another world; the wheel then still finds ground
  // and spins but pushes nothing.
  Proxy* body = rb && rb->world_ == &w_ ? rb->proxy_ : nullptr;
  const Transform* t = w->transform();
  const glm::quat rot = t->rotation();
  const glm::vec3 up = rot * glm::vec3(0, 1, 0);
  const glm::vec3 anchor = t->TransformPoint(w->center);
  const float radius = std::max(w->radius, 0.01f);
  const float travel = std::max(w->suspensionDistance, 0.0f);
  // Solid disc, half m r squared: mass 20 and radius 0.5 give 2.5. The floors keep the divisions
  // by inertia finite.
  const float inertia = std::max(0.5f * std::max(w->mass, 0.01f) * radius * radius, 1e-4f);
  const float brake = std::max(w->brakeTorque, 0.0f);

  RayHit hit;
  if (!w_.CastRay(anchor, anchor - up * (travel + radius), ~(1 << LayerMask::kIgnoreRaycastLayer),
                  false, body, &hit, nullptr)) {
    // In the air: the wheel spins up under its motor and slows under brake and damping.
    w->grounded_ = false;
    w->extension_ = travel;
    float spin = w->angularSpeed_ + w->motorTorque / inertia * dt;
    const float slow = (brake + w->wheelDampingRate) / inertia * dt;
    // Slowing stops at zero, so brake and damping can't turn the wheel backwards.
    spin = std::abs(spin) <= slow ? 0.0f : spin - std::copysign(slow, spin);
    w->angularSpeed_ = spin;
    w->rpm_ = spin * 60.0f / 6.2831853f;
    w->spin_ = std::fmod(w->spin_ + spin * dt, 6.2831853f);
    return;
  }
  // With travel 0.3 and radius 0.5 the ray is 0.8 long; a hit at fraction 0.8125 is 0.65 away, so
  // extension and compression are both 0.15. Ground nearer than the radius clamps to extension 0.
  const float distance = hit.fraction * (travel + radius);
  const float extension = std::clamp(distance - radius, 0.0f, travel);
  const float compression = travel - extension;
  w->grounded_ = true;
  w->extension_ = extension;

  const glm::vec3 n = hit.normal;
  const glm::vec3 steered =
      rot * glm::angleAxis(glm::radians(w->steerAngle), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1);
  // Flattens the steered direction onto the ground plane; if it is almost parallel to the normal
  // nothing usable is left and the unflattened direction stands in.
  glm::vec3 forward = steered - n * glm::dot(steered, n);
  forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : steered;
  const glm::vec3 sideways = glm::normalize(glm::cross(n, forward));

  Rigidbody* ground = hit.proxy && hit.proxy->kind == Kind::Body ? hit.proxy->rigidbody : nullptr;
  glm::vec3 relative(0.0f);
  const glm::vec3 com = rb ? rb->worldCenterOfMass() : glm::vec3(0.0f);
  if (rb) relative = rb->velocity_ + glm::cross(rb->angularVelocity_, hit.point - com);
  if (ground) relative -= ground->GetPointVelocity(hit.point);
  const float along = glm::dot(relative, forward);
  const float across = glm::dot(relative, sideways);

  WheelHit& out = w->hit_;
  out.point = hit.point;
  out.normal = n;
  out.forwardDir = forward;
  out.sidewaysDir = sideways;
  out.forwardSlip = along;
  out.sidewaysSlip = across;
  out.collider = hit.collider;
  // Stays 0 for a wheel without a dynamic body, which returns before the load is worked out.
  out.force = 0;

  // Rolling without slip sets the spin.
  w->angularSpeed_ = along / radius;
  w->rpm_ = w->angularSpeed_ * 60.0f / 6.2831853f;
  w->spin_ = std::fmod(w->spin_ + w->angularSpeed_ * dt, 6.2831853f);

  if (!body || body->kinematic) return;
  const float mass = rb->mass / static_cast<float>(std::max(share, 1));
  const float weight = rb->useGravity ? mass * glm::length(w_.gravity) : 0.0f;
  const JointSpring& s = w->suspensionSpring;
  const float target = std::clamp(s.targetPosition, 0.0f, 1.0f) * travel;
  const float closing = -glm::dot(relative, up);
  // At the target compression and with no vertical motion the load equals the weight share. With
  // the default spring, 0.05 further in adds 1750 N. The floor at 0 keeps a stretched spring from
  // pulling the body down.
  const float load =
      std::max(0.0f, weight + s.spring * (compression - target) + s.damper * closing);
  out.force = load;

  const float drive = w->motorTorque / radius;
  const float brakeMax = brake / radius;
  // Capped at the force that would stop this wheel's share of the mass within one step, so a
  // strong brake doesn't reverse the motion. For 250 kg at 2 units/s and dt 0.02 that is 25000 N.
  const float braking = -std::clamp(along * mass / dt, -brakeMax, brakeMax);
  const float grip = std::max(w->forwardFriction, 0.0f) * load;
  const float sideGrip = std::max(w->sidewaysFriction, 0.0f) * load;
  const float longitudinal = std::clamp(drive + braking, -grip, grip);
  // Cancels the sideways speed in one step if grip allows; beyond that the wheel slides.
  const float lateral = std::clamp(-across * mass / dt, -sideGrip, sideGrip);

  // Grip acts at the height of the centre of mass: at the ground it would also roll the
  // body, and each wheel's share would then overshoot and rock the car.
  const glm::vec3 grip3 = forward * longitudinal + sideways * lateral;
  const glm::vec3 gripAt = hit.point + up * glm::dot(com - hit.point, up);
  const glm::vec3 push = up * load;
  auto finite = [](const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  };
  if (finite(push) && finite(grip3) && finite(hit.point) && finite(gripAt)) {
    // What AddForceAtPosition adds, without looking up the centre of mass each time.
    Rigidbody::Accumulated& in = rb->pending_;
    in.force += push;
    in.torque += glm::cross(hit.point - com, push);
    in.force += grip3;
    in.torque += glm::cross(gripAt - com, grip3);
    in.any = true;
  } else {
    rb->AddForceAtPosition(push, hit.point, ForceMode::Force);  // logs what it drops
    rb->AddForceAtPosition(grip3, gripAt, ForceMode::Force);
  }
  // The opposite of suspension and grip goes to a dynamic body underneath, at the contact point
  // itself.
  if (ground && !ground->isKinematic) {
    ground->AddForceAtPosition(-(up * load + grip3), hit.point, ForceMode::Force);
  }
}

}  // namespace lw::physics_detail
