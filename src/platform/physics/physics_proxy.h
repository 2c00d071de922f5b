// What the physics module's parts share: the proxies that stand for colliders and bodies
// in the world (and the Bullet objects they own), the shapes' keys, the pair records
// compared from step to step and the events handed over for delivery, with the few
// conversions between GLM and Bullet. Only the physics .cpp files include it, so game
// code never sees Bullet. Depends on Bullet and the physics headers.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_geometry.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace lw {
class PhysicsWorld;
}

namespace lw::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}
inline Placement ToPlacement(const btTransform& t) {
  const btMatrix3x3& b = t.getBasis();
  Placement out;
  out.pos = ToGlm(t.getOrigin());
  out.rot = glm::mat3(ToGlm(b.getColumn(0)), ToGlm(b.getColumn(1)), ToGlm(b.getColumn(2)));
  return out;
}
inline Placement ToPlacement(const glm::vec3& p, const glm::quat& q) {
  return {p, glm::mat3_cast(q)};
}

// A body near a solid (within the reach it looked ahead to at the last step) that moves
// more than this share of its size against that solid in a step gets sub-steps: one per
// share, up to the world's most. Bodies in free flight (traffic on an empty stretch of
// road) or pushing one another along need none.
inline constexpr float kSubStepShare = 0.1f;

// Broadphase groups of the Bullet objects (all solid) and of our own queries.
enum Group : int {
  kStatic = 1 << 0,
  kKinematic = 1 << 1,
  kDynamic = 1 << 2,
  kQuery = 1 << 5,  // the group of our own queries; every object answers it
  kSolid = kStatic | kKinematic | kDynamic,
};

// What a collider's shape was built from; a change means a rebuild.
struct ShapeKey {
  Collider::Shape type = Collider::Shape::Box;
  glm::vec3 dims{0.0f};  // box: size; sphere: (radius); capsule: (radius, height, direction)
  glm::vec3 center{0.0f};
  glm::vec3 scale{1.0f};
  bool trigger = false;
  bool operator==(const ShapeKey&) const = default;
};

// One collider's share of a proxy.
struct Part {
  Collider* collider = nullptr;  // null once the collider has left the world
  ShapeKey key;
  std::shared_ptr<btConvexShape> shape;  // shared between parts of the same size
  std::shared_ptr<btConvexShape> core;   // bodies: the shape shrunk by coreMargin, swept
  ShapeDesc desc;                        // the same shape, for our own geometry
  float coreMargin = 0;
  float volume = 0;
  // Bodies and triggers on them: the shape's centre and turn in the body object's frame
  // (unscaled). Statics: unused.
  glm::vec3 relPos{0.0f};
  glm::quat relRot{1, 0, 0, 0};
  std::vector<const Transform*> chain;  // the collider's transform and its ancestors
  // The chain's local placements when the part was last placed: while they and the
  // collider's fields stay the same, nothing about the part changed. At and above
  // bodyLevel (the body's own transform; chain.size() for statics) only the scale counts,
  // the body moving does not.
  struct Local {
    const Transform* t;
    glm::vec3 pos;
    glm::quat rot;
    glm::vec3 scale;
  };
  static constexpr std::size_t kInline = 3;  // kept in the part itself (most chains are short)
  Local head[kInline] = {};
  std::vector<Local> tail;  // the rest of a longer chain
  std::size_t bodyLevel = 0;
  bool noted = false;
};

enum class Kind { Static, Trigger, Body };

struct Proxy {
  Kind kind = Kind::Static;
  // btRigidBody for bodies, btCollisionObject for statics; triggers are not in Bullet.
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCompoundShape> compound;     // bodies: one child per solid part
  std::unique_ptr<btCollisionShape> emptyShape;  // bodies without solid colliders
  std::vector<Part> parts;             // bodies: in compound order; statics and triggers: one
  Rigidbody* rigidbody = nullptr;      // the body, or the body a trigger moves with
  Transform* bodyTransform = nullptr;  // bodies: the body's transform (kept for the step)
  Proxy* body = nullptr;               // triggers moving with a body
  std::vector<Proxy*> triggers;        // a body's triggers
  std::uint64_t ownerId = 0;           // contact pairs are keyed by this (body or collider id)
  int group = 0;
  int mask = 0;
  int layer = 0;
  std::uint64_t serial = 0;  // creation order (the order statics are placed in)
  bool dead = false;         // its component left; retired at the next flush
  bool retired = false;      // out of Bullet and the index, unlinked, waiting to be freed
  bool fresh = true;         // built since the last placement pass

  // Statics and triggers: where the shape is now.
  glm::vec3 placedPos{0.0f};
  glm::quat placedRot{1, 0, 0, 0};
  Placement placement;
  // Statics and triggers without a body: their entry in the overlap index.
  int indexList = -1;
  Aabb indexed;
  bool reindex = false;  // waiting to be listed (anew)
  bool aligned = false;  // an unturned box: its bounds are its shape
  // Statics and triggers without a body: the transform watched for changes (null: not
  // watched, looked at every step) and whether it waits in the list of those to look at.
  Transform* watched = nullptr;
  bool pending = false;

  // Bodies.
  bool kinematic = false;
  float appliedMass = -1;
  RigidbodyConstraints appliedConstraints = RigidbodyConstraints::None;
  glm::vec3 com{0.0f};         // centre of mass in the object's frame
  glm::vec3 writtenPos{0.0f};  // the transform as the last step left it
  glm::quat writtenRot{1, 0, 0, 0};
  bool kinematicMoving = false;
  btTransform kinematicFrom;
  btTransform kinematicTo;
  glm::vec3 targetV{0.0f};  // velocities this step's integration aims at
  glm::vec3 targetW{0.0f};
  btVector3 stepDv{0, 0, 0};  // velocity added before each sub-step
  btVector3 stepDw{0, 0, 0};
  btVector3 afterDv{0, 0, 0};  // and after it
  btVector3 afterDw{0, 0, 0};
  btVector3 totalDv{0, 0, 0};  // the whole step's
  btVector3 totalDw{0, 0, 0};
  btTransform preStep;     // placement before the step's first sub-step
  btTransform preSubStep;  // placement and velocities before the running sub-step
  btVector3 preLinear{0, 0, 0};
  btVector3 preAngular{0, 0, 0};
  float minCoreMargin = 0;
  // Look-ahead, from the end of the last step: the size of the solid parts' bounds, how far
  // along its motion the body was looked ahead (< 0: not yet), and whether a solid lay
  // within that reach.
  glm::vec3 size{0.0f};
  float lookedAhead = -1;
  bool near = false;
  float nearShare = 0;  // the most it moved against a solid within reach, per its size
  bool listed = false;  // has entries in the moving list
  // Free of everything solid within its reach: when the step takes several sub-steps it
  // coasts through them outside Bullet (its activation state kept aside meanwhile).
  bool free = false;
  bool coasting = false;
  int savedState = 0;
  // A turn Bullet's integration leaves as it is (rounding included) while not turning.
  btMatrix3x3 steadyBasis;
  bool steady = false;
  // Scratch of the trigger search: the body's placement after (and, when it turned,
  // before) the step, how far its origin moved, how far it reached (turning included),
  // and the bounds of its solid parts.
  Placement bodyAfter, bodyBefore;
  glm::vec3 shift{0.0f};
  bool turned = false;
  bool unturned = false;  // its axes are the world's
  bool replaced = false;  // placed anew from its transform since the moving list saw it
  float reach = 0;
  Aabb bounds;

  btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
  bool solid() const { return kind == Kind::Body ? compound != nullptr : kind == Kind::Static; }
};

inline Proxy* ProxyOf(const btCollisionObject* o) {
  return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
}
// The collider of a proxy's part (the first for an index out of range; null once gone).
Collider* PartCollider(const Proxy* p, int index);

// Shape helpers (physics_shapes.cpp).
ShapeKey KeyOf(const Collider* c);
// Where a collider's shape centre sits in a body object's frame, from local placements
// only, so a moving body does not make it drift by rounding.
void RelativePose(const Collider* c, const Transform* bodyT, glm::vec3& pos, glm::quat& rot);
bool SameChain(const std::vector<const Transform*>& chain, const Transform* t);
std::vector<const Transform*> ChainOf(const Transform* t);
// Whether nothing about a part changed since Note (fields and chain, bit for bit): the
// cheap look most parts get each step.
bool Unchanged(const Part& part);
void Note(Part& part);
// Whether a part's collider was edited or moved in the hierarchy since it was built.
bool PartChanged(const Part& part);

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct ContactRecord {
  Ref<Collider> colliderA, colliderB;
  Ref<Rigidbody> bodyA, bodyB;
  glm::vec3 velocityA{0.0f}, velocityB{0.0f};  // before the sub-step of the first touch
  std::vector<ContactPoint> points;            // as seen from A
  glm::vec3 impulseOnA{0.0f};
  int subStep = -1;  // the sub-step whose points are kept
  bool delivered = false;
};

// A trigger pair of one step, by ids (the objects are looked up only for events).
struct TriggerPair {
  PairKey key;                         // collider ids, lower first
  std::uint64_t bodyA = 0, bodyB = 0;  // their bodies' ids, 0 for none
  bool delivered = false;
  bool operator<(const TriggerPair& o) const { return key < o.key; }
};

struct Event {
  enum class Type { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  Type type = Type::TriggerEnter;
  Ref<Collider> colliderA, colliderB;
  Ref<Rigidbody> bodyA, bodyB;
  glm::vec3 velocityA{0.0f}, velocityB{0.0f};
  std::vector<ContactPoint> points;  // as seen from A
  glm::vec3 impulseOnA{0.0f};
  bool* delivered = nullptr;  // enters: set once someone was told
  bool wasDelivered = false;  // exits: the enter went out

  bool enter() const { return type == Type::TriggerEnter || type == Type::CollisionEnter; }
};

// A hit found by CastRay.
struct RayHit {
  float fraction = 1;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  Proxy* proxy = nullptr;
  Collider* collider = nullptr;
};

}  // namespace lw::physics_detail
