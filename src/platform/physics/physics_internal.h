// Inside the physics module: the world behind PhysicsWorld, made of one part per concept,
// each with its own state:
//   BulletScene    the Bullet objects and the layer matrix (physics_bullet.h)
//   Registry       the registered components and what waits for a flush (physics_registry.h)
//   BodyBuilder    the proxies standing for colliders and bodies, built and retired
//                  (physics_builder.h, shapes in physics_shapes.cpp)
//   PlacementSync  settings and placement before a step; statics watched (physics_sync.h)
//   OverlapIndex   static lists, the moving list, the trigger search (physics_overlaps.h)
//   Stepper        wheels, integration, sub-steps, sweeps, write-back (physics_step.h)
//   PairTracker    contact and trigger pairs from step to step, the events (physics_pairs.h)
//   EventDispatch  the events to behaviours (physics_dispatch.h)
// plus ray casts (CastRay, physics_query.cpp). Bullet holds the solids only; triggers are
// ours. Only the physics .cpp files include this header, so game code never sees Bullet.
// Depends on Bullet and the physics headers.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/physics_builder.h"
#include "platform/physics/physics_bullet.h"
#include "platform/physics/physics_dispatch.h"
#include "platform/physics/physics_overlaps.h"
#include "platform/physics/physics_pairs.h"
#include "platform/physics/physics_proxy.h"
#include "platform/physics/physics_registry.h"
#include "platform/physics/physics_step.h"
#include "platform/physics/physics_sync.h"

namespace lw::physics_detail {

class World {
 public:
  explicit World(PhysicsWorld* owner);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current;

  // Registration, from the components' OnEnable/OnDisable.
  void Add(Collider* c) { registry_.Add(c); }
  void Remove(Collider* c) { registry_.Remove(c); }
  void Add(Rigidbody* rb) { registry_.Add(rb); }
  void Remove(Rigidbody* rb) { registry_.Remove(rb); }
  void Add(WheelCollider* w) { registry_.Add(w); }
  void Remove(WheelCollider* w) { registry_.Remove(w); }
  // From the components' destructors: drop every note of them in every world.
  static void Forget(const Collider* c);
  static void Forget(const Rigidbody* rb);
  static World* Of(const Collider* c) { return c->world_; }
  static bool InWorld(const Collider* c);
  // Picks up physics components that became active before this world existed.
  void AdoptExisting();
  // The nearest enabled body registered here on the object or above it (null: none).
  Rigidbody* BodyAbove(const Transform* t) const { return registry_.BodyAbove(t); }

  // One fixed step; the events it found wait in pairs().events().
  void Step(float dt);
  bool busy() const { return busy_; }
  void EndStep() { busy_ = false; }
  // Outside a step: rebuild what changed, place what moved; every static collider is
  // looked at, edited fields included.
  void SyncTransforms();
  void FlushIfDirty() {
    if (builder_.dirty()) builder_.Flush();
  }
  PhysicsWorld* owner() const { return owner_; }
  // The nearest hit (into `nearest`) or every hit (into `all`, unsorted) of the segment;
  // ignoreBody's own shapes are skipped. Returns whether anything was hit.
  bool CastRay(const glm::vec3& from, const glm::vec3& to, int layerMask, bool hitTriggers,
               const Proxy* ignoreBody, RayHit* nearest, std::vector<RayHit>* all);

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  int subSteps = 4;  // at most; a step takes fewer when nothing needs them
  bool queriesHitTriggers = false;
  long stepCount = 0;
  int bodyCount() const { return builder_.bodyCount(); }
  int objectCount() const { return bullet_.objectCount() + builder_.triggerCount(); }

  // The parts, for one another.
  BulletScene& bullet() { return bullet_; }
  const BulletScene& bullet() const { return bullet_; }
  Registry& registry() { return registry_; }
  BodyBuilder& builder() { return builder_; }
  PlacementSync& sync() { return sync_; }
  OverlapIndex& index() { return index_; }
  PairTracker& pairs() { return pairs_; }
  Stepper& stepper() { return stepper_; }
  EventDispatch& dispatch() { return dispatch_; }

 private:
  PhysicsWorld* owner_;
  bool busy_ = false;  // inside Step, or delivering its events
  // In this order: each may use those before it while it is made and unmade.
  BulletScene bullet_;
  Registry registry_;
  BodyBuilder builder_;
  OverlapIndex index_;
  PairTracker pairs_;
  PlacementSync sync_;
  Stepper stepper_;
  EventDispatch dispatch_;
};

}  // namespace lw::physics_detail
