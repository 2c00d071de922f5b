// Inside the physics module: the Bullet world, the proxies that stand for colliders and
// bodies in it, the pair records compared from step to step and the events handed to
// PhysicsWorld for delivery. Only the physics .cpp files include this header, so game
// code never sees Bullet. Depends on Bullet and the physics headers.
#pragma once

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/transform.h"
#include "platform/physics/collider.h"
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

// Broadphase groups. Ghosts (triggers) pair with nothing in the broadphase: their
// overlaps come from exact queries each sub-step, so they cost no narrowphase work.
enum Group : int {
  kStatic = 1 << 0,
  kKinematic = 1 << 1,
  kDynamic = 1 << 2,
  kStaticTrigger = 1 << 3,
  kBodyTrigger = 1 << 4,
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

// One collider's share of a collision object.
struct Part {
  Collider* collider = nullptr;  // null once the collider has left the world
  ShapeKey key;
  std::unique_ptr<btConvexShape> shape;
  std::unique_ptr<btConvexShape> core;  // bodies: the shape shrunk by coreMargin, swept
  float coreMargin = 0;
  float volume = 0;
  // Bodies: the shape's centre and turn in the body object's frame (unscaled).
  glm::vec3 relPos{0.0f};
  glm::quat relRot{1, 0, 0, 0};
  std::vector<const Transform*> chain;  // the collider's transform and its ancestors
};

enum class Kind { Static, Trigger, Body };

struct Proxy {
  Kind kind = Kind::Static;
  std::unique_ptr<btCollisionObject> object;  // btRigidBody for bodies, btGhostObject for triggers
  std::unique_ptr<btCompoundShape> compound;  // bodies: one child per solid part
  std::unique_ptr<btCollisionShape> emptyShape;  // bodies without solid colliders
  std::vector<Part> parts;         // bodies: in compound order; statics and triggers: one
  Rigidbody* rigidbody = nullptr;  // the body, or the body a trigger moves with
  Proxy* body = nullptr;           // triggers moving with a body
  std::vector<Proxy*> triggers;    // a body's triggers
  std::uint64_t ownerId = 0;       // contact pairs are keyed by this (body or collider id)
  int group = 0;
  int mask = 0;
  int layer = 0;
  bool dead = false;     // its component left; retired at the next flush
  bool retired = false;  // out of Bullet, unlinked, waiting to be freed

  // Statics and static triggers: their placement in Bullet.
  glm::vec3 placedPos{0.0f};
  glm::quat placedRot{1, 0, 0, 0};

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
  btVector3 stepDv{0, 0, 0};  // velocity added before each sub-step
  btVector3 stepDw{0, 0, 0};
  btTransform preSubStep;  // placement and velocities before the running sub-step
  btVector3 preLinear{0, 0, 0};
  btVector3 preAngular{0, 0, 0};
  float minCoreMargin = 0;
  bool fast = false;  // moves far enough in a step to look for triggers every sub-step

  btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
  bool solid() const { return kind == Kind::Body ? compound != nullptr : kind == Kind::Static; }
};

// Shape helpers (physics_shapes.cpp).
ShapeKey KeyOf(const Collider* c);
// Where a collider's shape centre sits in a body object's frame, from local placements
// only, so a moving body does not make it drift by rounding.
void RelativePose(const Collider* c, const Transform* bodyT, glm::vec3& pos, glm::quat& rot);
bool SameChain(const std::vector<const Transform*>& chain, const Transform* t);
std::vector<const Transform*> ChainOf(const Transform* t);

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

struct TriggerRecord {
  Ref<Collider> colliderA, colliderB;
  Ref<Rigidbody> bodyA, bodyB;
  bool delivered = false;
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

class World {
 public:
  explicit World(PhysicsWorld* owner);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current;

  // Registration, from the components' OnEnable/OnDisable.
  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* rb);
  void Remove(Rigidbody* rb);
  void Add(WheelCollider* w);
  void Remove(WheelCollider* w);
  static World* Of(const Collider* c) { return c->world_; }
  static bool InWorld(const Collider* c);
  // Picks up physics components that became active before this world existed.
  void AdoptExisting();

  // One fixed step; the events it found wait in events().
  void Step(float dt);
  std::vector<Event>& events() { return events_; }
  bool busy() const { return busy_; }

  void SyncTransforms();  // outside a step: rebuild what changed, place what moved
  void FlushIfDirty() {
    if (dirty_) Flush();
  }
  PhysicsWorld* owner() const { return owner_; }
  // The nearest (or, with `all`, every) hit; ignoreBody's own shapes are skipped.
  std::vector<RayHit> CastRay(const glm::vec3& from, const glm::vec3& to, int layerMask,
                              bool hitTriggers, bool all, const Proxy* ignoreBody);

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  int subSteps = 4;
  bool queriesHitTriggers = false;
  void SetIgnoreLayers(int a, int b, bool ignore);
  bool IgnoresLayers(int a, int b) const;
  long stepCount = 0;
  int BodyCount() const;
  int ObjectCount() const { return world_->getNumCollisionObjects(); }

  // Used by the Bullet callbacks.
  static Proxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
  }
  static Collider* PartCollider(const Proxy* p, int index);
  bool LayersPair(const Proxy* a, const Proxy* b) const;
  void AfterSubStep();
  // Moves a body's triggers with it (their broadphase bounds too, if asked).
  void FollowBody(Proxy* body, bool refreshBounds = true);
  void NoteTrigger(Proxy* pa, int partA, Proxy* pb, int partB);  // an exact overlap
  void EndStep() { busy_ = false; }

 private:
  // Structure (physics_world.cpp).
  void MarkDirty() { dirty_ = true; }
  void Flush();
  void CheckForChanges();
  Rigidbody* OwnerOf(const Collider* c) const;
  void BuildBody(Rigidbody* rb, const std::vector<Collider*>& solids,
                 const std::vector<Collider*>& triggers);
  void BuildStatic(Collider* c);
  void Retire(Proxy* p);
  void AddToBullet(Proxy* p);
  void RemoveFromBullet(Proxy* p);
  void WakeNear(const btCollisionObject* o);
  bool FillPart(Part& part, Collider* c, bool forBody, const Transform* bodyT);
  void UpdateMassProperties(Proxy* p);
  void PlaceBodyFromTransform(Proxy* p);
  void SyncScene(bool forStep);
  void Validate(Rigidbody* rb);  // bad settings become safe ones, with a log line
  void ApplySettings(Proxy* p);
  void SetKinematic(Proxy* p, bool kinematic);
  void RefreshAllPairs();

  // Stepping (physics_step.cpp).
  void RunWheels(float dt);
  void RunWheel(WheelCollider* w, Rigidbody* rb, int share, float dt);
  void Integrate(Proxy* p, float dt);
  void SweepBack(Proxy* p);
  void CollectContacts();
  void CollectTriggers(bool lastSubStep);
  void WriteBack(Proxy* p);
  void MakeEvents();

  PhysicsWorld* owner_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  // Registered components, in registration order (null once removed, compacted later).
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> rigidbodies_;
  std::vector<WheelCollider*> wheels_;
  // Every proxy, in the order it was made; bodies_ lists the body proxies.
  std::vector<std::unique_ptr<Proxy>> proxies_;
  std::vector<Proxy*> bodies_;
  bool dirty_ = false;
  bool pairsDirty_ = false;
  bool busy_ = false;  // inside Step, or delivering its events
  std::uint32_t ignoreLayers_[32] = {};
  bool anyIgnoredLayers_ = false;

  std::map<PairKey, ContactRecord> contacts_, prevContacts_;
  std::map<PairKey, TriggerRecord> triggers_, prevTriggers_;
  std::vector<Event> events_;
  int subStep_ = 0;
  float subDt_ = 0;
};

}  // namespace lw::physics_detail
