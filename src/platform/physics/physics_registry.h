// Registration: the physics components active in a world, in the order they came (the
// order the same scene always builds in), which body each object carries, the ids of
// colliders and bodies until they are destroyed (events name pairs by id), and what
// waits for the next flush. Depends on physics_proxy.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/physics_proxy.h"

namespace lw::physics_detail {

class World;

// The nearest enabled body on the component's object or above it, not on its way out;
// looked up in the world when the component is registered, else by walking up.
Rigidbody* AttachedBody(const Component* c, const World* world);

class Registry {
 public:
  explicit Registry(World& world) : w_(world) {}

  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* rb);
  void Remove(Rigidbody* rb);
  void Add(WheelCollider* w);
  void Remove(WheelCollider* w);
  // The components forget this world (it is going).
  void DetachAll();

  // What the next flush rebuilds.
  void Queue(Collider* c);
  void Queue(Rigidbody* rb);
  bool anyQueued() const { return !queuedColliders_.empty() || !queuedBodies_.empty(); }
  // Takes what is queued, in registration order (still marked queued: the flush clears
  // each mark as it comes to it).
  void TakeQueuedColliders(std::vector<Collider*>& colliders);
  void TakeQueuedBodies(std::vector<Rigidbody*>& bodies);
  void CloseHoles();  // compacts the lists once many entries went

  Rigidbody* BodyAbove(const Transform* t) const;  // null: none registered here
  const std::vector<WheelCollider*>& wheels() const { return wheels_; }

  void Forget(const Collider* c) { knownColliders_.erase(c->instanceId()); }
  void Forget(const Rigidbody* rb) { knownBodies_.erase(rb->instanceId()); }
  Collider* KnownCollider(std::uint64_t id) const;  // null when destroyed
  Rigidbody* KnownBody(std::uint64_t id) const;

 private:
  World& w_;
  // In registration order (null once removed, compacted later).
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> rigidbodies_;
  std::vector<WheelCollider*> wheels_;
  std::size_t colliderHoles_ = 0, bodyHoles_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::unordered_map<const GameObject*, Rigidbody*> bodyOn_;     // registered bodies by object
  std::unordered_map<std::uint64_t, Collider*> knownColliders_;  // by id, until destroyed
  std::unordered_map<std::uint64_t, Rigidbody*> knownBodies_;
  std::vector<Collider*> queuedColliders_;
  std::vector<Rigidbody*> queuedBodies_;
};

}  // namespace lw::physics_detail
