/*
 * Holds the input side of a body: calls from game code are checked, then stored in fields, sums
 * and flags on the component, or written to its transform. The world it registers with on enabling
 * takes them up at a fixed step. Values kept here, such as velocities, read back at once, while
 * their effect on motion waits for that step. Only waking and the sleep query reach into Bullet
 * directly.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace lw {
namespace {

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bad numbers would poison the whole Bullet world; they are dropped with a log line.
bool Usable(const glm::vec3& v, const Rigidbody* rb, const char* what) {
  // One NaN or infinite component rejects the whole vector, so callers must return before changing
  // any state.
  if (Finite(v)) return true;
  Log::Warning(std::string("Rigidbody on '") + rb->gameObject()->name + "': " + what +
               " is not a finite vector; ignored");
  return false;
}

}  // namespace

Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(this);
  // Runs even when the body is registered with no world.
  physics_detail::World::Forget(this);
}

void Rigidbody::OnEnable() {
  if (auto* world = physics_detail::World::current) {
    world->Add(this);
  } else {
    // One warning serves the whole process, however many bodies are enabled without a world.
    static bool warned = false;
    if (!warned) Log::Warning("a Rigidbody became active with no PhysicsWorld; it will not move");
    warned = true;
  }
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(this);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!Usable(v, this, "velocity")) return;
  velocity_ = v;
  wakeRequested_ = true;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!Usable(w, this, "angular velocity")) return;
  angularVelocity_ = w;
  wakeRequested_ = true;
}

glm::vec3 Rigidbody::position() const { return transform()->position(); }
glm::quat Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::SetPosition(const glm::vec3& p) {
  if (!Usable(p, this, "position")) return;
  transform()->SetPosition(p);
  wakeRequested_ = true;
}

void Rigidbody::SetRotation(const glm::quat& q) {
  if (!Usable(glm::vec3(q.x, q.y, q.z), this, "rotation") || !std::isfinite(q.w)) return;
  transform()->SetRotation(q);
  wakeRequested_ = true;
}

void Rigidbody::MovePosition(const glm::vec3& p) {
  if (!Usable(p, this, "MovePosition target")) return;
  // The transform stays put until the step, so position() still gives the old place; a second call
  // before then replaces the target.
  movePosition_ = p;
  wakeRequested_ = true;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
  if (!Usable(glm::vec3(q.x, q.y, q.z), this, "MoveRotation target") || !std::isfinite(q.w)) return;
  // A zero quaternion becomes the identity here, since glm normalizes it to that.
  moveRotation_ = glm::normalize(q);
  wakeRequested_ = true;
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
  if (!Usable(local, this, "centre of mass")) return;
  customCenterOfMass_ = local;
  comChanged_ = true;
}

void Rigidbody::ResetCenterOfMass() {
  // autoCenterOfMass_ was kept while the override stood, so centerOfMass() falls back to it at
  // once.
  customCenterOfMass_.reset();
  comChanged_ = true;
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  // Scale plays no part: at (10, 0, 0), turned 90 degrees about y, a local centre of (0, 0, 1)
  // lands at (11, 0, 0).
  return transform()->position() + transform()->rotation() * centerOfMass();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!Usable(force, this, "force")) return;
  // Each mode has its own sum because the units differ: some act per second, others once. Two
  // Force calls of (0, 5, 0) leave (0, 10, 0).
  switch (mode) {
    case ForceMode::Force:
      pending_.force += force;
      break;
    case ForceMode::Acceleration:
      pending_.acceleration += force;
      break;
    case ForceMode::Impulse:
      pending_.impulse += force;
      break;
    case ForceMode::VelocityChange:
      pending_.velocityChange += force;
      break;
  }
  pending_.any = true;
}

void Rigidbody::AddRelativeForce(const glm::vec3& localForce, ForceMode mode) {
  // Uses the rotation at the time of the call; the stored force does not turn with the body
  // afterwards.
  AddForce(transform()->rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!Usable(torque, this, "torque")) return;
  switch (mode) {
    case ForceMode::Force:
      pending_.torque += torque;
      break;
    case ForceMode::Acceleration:
      pending_.angularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      pending_.angularImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      pending_.angularVelocityChange += torque;
      break;
  }
  pending_.any = true;
}

void Rigidbody::AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
  AddTorque(transform()->rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                                   ForceMode mode) {
  // Both are checked up front, so a bad point cannot leave the push applied without its turn.
  if (!Usable(force, this, "force") || !Usable(worldPoint, this, "force position")) return;
  AddForce(force, mode);
  // Lever arm cross force: a point 1 along x from the centre and a force of 10 along y give a
  // torque of 10 about z. A force through the centre gives none.
  AddTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
  // Spinning at 2 rad/s about y, a point 3 along z from the centre gains 6 along x.
  return velocity_ + glm::cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::WakeUp() {
  wakeRequested_ = true;
  sleepRequested_ = false;
  // An already built body is activated immediately; before that, the flag alone carries the
  // request.
  if (proxy_ && proxy_->object) proxy_->rigid()->activate(true);
}

void Rigidbody::Sleep() {
  sleepRequested_ = true;
  wakeRequested_ = false;
}

bool Rigidbody::IsSleeping() const {
  // A pending request counts as asleep, so this is true straight after Sleep(), before any step
  // has run.
  if (sleepRequested_) return true;
  if (!proxy_ || !proxy_->object || proxy_->kinematic) return false;
  return proxy_->rigid()->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace lw
