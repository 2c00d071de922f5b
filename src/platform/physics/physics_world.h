// The physics world (an EngineSystem on Bullet) and Physics, the static face game code
// queries it through.
//
// One world per engine; the last one made is current and the physics components register
// with it when they become active:
//   lw::Engine engine;  lw::PhysicsWorld world;  engine.AddSystem(&world);
//
// Each fixed step (after FixedUpdate):
//   1. colliders and bodies that came, went or changed shape are rebuilt; static and
//      kinematic colliders that moved, and dynamic bodies whose transform was set, are
//      placed where their transforms say (static colliders are watched through their
//      transforms, so only those that moved are looked at);
//   2. wheels cast their rays and add their forces; each dynamic body's velocity becomes
//      (v + a*dt + g*dt) * max(0, 1 - drag*dt) from the forces of the past frame (the
//      same for the angular velocity), the change spread evenly over subSteps() parts;
//   3. Bullet runs up to subSteps() sub-steps: as many as the body most in need asks for,
//      one while no body is about to meet a solid it moves fast against (traffic gliding
//      along an empty road, bodies pushing one another along). Bodies with nothing solid
//      within reach coast through the step outside Bullet, moved exactly as the sub-steps
//      would have moved them. After each sub-step fast continuous bodies are swept back to
//      their first hit (against moving bodies too) and touching pairs are noted;
//   4. dynamic bodies are written back to their transforms;
//   5. trigger overlaps are found and tested exactly (a pair needs a trigger on one side
//      and a body on at least one side; a pair without any body reports nothing); a body
//      that covers more than half the pair's size in the step is tested at several points
//      along it, so a fast bike cannot skip a coin; contacts are one pair per two bodies
//      (or body and static collider), triggers one pair per two colliders;
//   6. pairs that began or ended since the last step are reported: OnTriggerEnter/Exit,
//      then OnCollisionEnter/Exit, to the behaviours on each collider's object and on
//      its body's object (enabled or not, on active objects, as the usual engines do).
//      Who hears a step's pairs is settled before the first callback: a callback that
//      removes the other side does not keep it from hearing of them (removal happens at
//      the end of the frame), while objects made inactive meanwhile hear no more.
// Colliders and bodies added or removed from callbacks take effect at the next step.
// A collider that leaves the world (disabled, or its object deactivated) while touching
// gets the matching exit/end sent to the other side at the next step; one that was
// removed altogether leaves no exit behind (there is nothing left to hand over).
// Ray casts are exact on boxes, spheres and capsules of any size (a ray along a 1200-long
// road lands on it as on a small box); one that starts inside a shape does not hit it.
// Depends on core/ and the physics headers; Bullet stays inside the .cpp files.
#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/physics/physics_types.h"

namespace lw {

class Behaviour;

namespace physics_detail {
class World;
}  // namespace physics_detail

class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr int kDefaultSubSteps = 4;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* current();  // null when there is none

  void FixedStep(float dt) override;

  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& g);
  int subSteps() const;
  void SetSubSteps(int count);  // the most Bullet steps per fixed step, 1..16

  // Moves Bullet's copies of colliders to where their transforms are now (queries between
  // steps otherwise see the placement of the last step), builds new ones and reads the
  // fields of every collider without a body again.
  void SyncTransforms();

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
               float maxDistance, int layerMask, QueryTriggerInteraction triggers);
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers);

  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool hit);

  // Counts for tests and benchmarks.
  int bodyCount() const;     // rigid bodies in the Bullet world
  int objectCount() const;   // all Bullet collision objects (bodies, statics, triggers)
  long stepCount() const;    // fixed steps run
  int lastSubSteps() const;  // Bullet steps the last fixed step took (0 before the first)

  physics_detail::World* detail() const { return impl_.get(); }  // engine side only

 private:
  std::unique_ptr<physics_detail::World> impl_;
};

// Static shortcuts to the current world, as game code expects them.
class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << LayerMask::kIgnoreRaycastLayer;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Rays longer than this are cut to it (float precision over a long road).
  static constexpr float kMaxRayDistance = 100000;

  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& g);
  // Whether queries report triggers when asked with UseGlobal (default false).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The nearest hit along the ray within maxDistance, on the layers of layerMask.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                      float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
      int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Colliders on these two layers pass through each other (triggers ignore them too).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static void SyncTransforms();
};

}  // namespace lw
