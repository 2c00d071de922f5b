// Inside the physics module: the Bullet world, the proxies that stand for colliders and
// bodies in it, the overlap index the trigger search runs on, the pair records compared
// from step to step and the events handed to PhysicsWorld for delivery. Only the physics
// .cpp files include this header, so game code never sees Bullet.
//
// Bullet holds the solids only (static shapes and bodies). Triggers are ours: their
// overlaps are found by a sort-and-sweep over the bounds of the shapes that move (bodies
// and the triggers riding on them) plus lookups in two sorted lists of the ones that
// stay put, then tested exactly (physics_geometry.h). The same sweep looks one step
// ahead for solids about to meet, which decides how many Bullet sub-steps a step takes.
// Depends on Bullet and the physics headers.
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
  bool dead = false;     // its component left; retired at the next flush
  bool retired = false;  // out of Bullet and the index, unlinked, waiting to be freed
  bool fresh = true;     // built since the last placement pass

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

// Shapes that stay put, sorted along z (the road runs along z) for range lookups. Long
// ones are kept aside and always looked at, so they do not widen every lookup.
class StaticList {
 public:
  void Insert(Proxy* p, const Aabb& box);
  void Erase(Proxy* p, const Aabb& box);
  // Many at once: cleared, appended to in any order, then sorted.
  void Clear();
  void Append(Proxy* p, const Aabb& box);
  void Sort();
  template <class F>
  void Query(const Aabb& q, F&& visit) const;
  // The same for a run of queries whose boxes start further along z each time: cursor
  // (0 at first) walks forward instead of searching anew.
  template <class F>
  void Scan(std::size_t& cursor, float from, const Aabb& q, F&& visit) const;

 private:
  struct Entry {
    Aabb box;
    Proxy* proxy;
  };
  static constexpr float kLong = 64;
  std::vector<Entry> sorted_;  // by box.lo.z
  std::vector<Entry> long_;
  float maxLength_ = 0;  // of the sorted ones
};

template <class F>
void StaticList::Query(const Aabb& q, F&& visit) const {
  for (const Entry& e : long_) {
    if (e.box.Overlaps(q)) visit(e.proxy, e.box);
  }
  const float from = q.lo.z - maxLength_;
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), from,
                             [](const Entry& e, float z) { return e.box.lo.z < z; });
  for (; it != sorted_.end() && it->box.lo.z <= q.hi.z; ++it) {
    if (it->box.Overlaps(q)) visit(it->proxy, it->box);
  }
}

template <class F>
void StaticList::Scan(std::size_t& cursor, float from, const Aabb& q, F&& visit) const {
  for (const Entry& e : long_) {
    if (e.box.Overlaps(q)) visit(e.proxy, e.box);
  }
  const float start = from - maxLength_;
  while (cursor < sorted_.size() && sorted_[cursor].box.lo.z < start) ++cursor;
  for (std::size_t i = cursor; i < sorted_.size() && sorted_[i].box.lo.z <= q.hi.z; ++i) {
    if (sorted_[i].box.Overlaps(q)) visit(sorted_[i].proxy, sorted_[i].box);
  }
}

// One shape that moves with a body (a solid part or a trigger riding on the body).
struct MovingEntry {
  Aabb box;                // what the sweep sorts by and compares: the swept bounds, grown to the
                           // reach for solids that look ahead
  Aabb swept;              // the bounds over the step, from its start to its end
  Proxy* proxy = nullptr;  // the body, or a trigger on it
  Proxy* body = nullptr;
  int part = 0;
  bool trigger = false;
  bool stale = true;     // listed (or its body placed anew) since the last placement
  bool aligned = false;  // an unturned box: its bounds are its shape
  Placement after;       // where the shape is at the end of the step
  Aabb post;             // its bounds there
};

class World final : public TransformWatcher {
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
  // From the components' destructors: drop every note of them in every world.
  static void Forget(const Collider* c);
  static void Forget(const Rigidbody* rb);
  static World* Of(const Collider* c) { return c->world_; }
  static bool InWorld(const Collider* c);
  // Picks up physics components that became active before this world existed.
  void AdoptExisting();
  // The nearest enabled body registered here on the object or above it (null: none).
  Rigidbody* BodyAbove(const Transform* t) const;

  // One fixed step; the events it found wait in events().
  void Step(float dt);
  std::vector<Event>& events() { return events_; }
  std::vector<Event>& spareEvents() { return spareEvents_; }
  bool busy() const { return busy_; }

  // Outside a step: rebuild what changed, place what moved; every static collider is
  // looked at, edited fields included.
  void SyncTransforms();
  void TransformChanged(Transform* t) override;  // a watched static may have moved
  void FlushIfDirty() {
    if (dirty_) Flush();
  }
  PhysicsWorld* owner() const { return owner_; }
  // The nearest hit (into `nearest`) or every hit (into `all`, unsorted) of the segment;
  // ignoreBody's own shapes are skipped. Returns whether anything was hit.
  bool CastRay(const glm::vec3& from, const glm::vec3& to, int layerMask, bool hitTriggers,
               const Proxy* ignoreBody, RayHit* nearest, std::vector<RayHit>* all);

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  int subSteps = 4;  // at most; a step takes fewer when nothing needs them
  int lastSubSteps = 0;
  bool queriesHitTriggers = false;
  void SetIgnoreLayers(int a, int b, bool ignore);
  bool IgnoresLayers(int a, int b) const;
  long stepCount = 0;
  int BodyCount() const;
  int ObjectCount() const;

  // Used by the Bullet callbacks.
  static Proxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
  }
  static Collider* PartCollider(const Proxy* p, int index);
  bool LayersPair(const Proxy* a, const Proxy* b) const;
  void AfterSubStep();
  void EndStep() { busy_ = false; }

  // Delivery scratch (PhysicsWorld::Deliver), kept to spare allocations.
  std::vector<Behaviour*> receivers;
  std::vector<std::size_t> receiverEnds;
  std::vector<char> eligible;
  // Looks up the objects of a trigger pair's ids (null when gone).
  Collider* KnownCollider(std::uint64_t id) const;
  Rigidbody* KnownBody(std::uint64_t id) const;

 private:
  // Structure (physics_world.cpp).
  void MarkDirty() { dirty_ = true; }
  void Queue(Collider* c);
  void Queue(Rigidbody* rb);
  void Flush();
  void Regroup(Collider* c);
  void Rebuild(Rigidbody* rb);
  void BuildBody(Rigidbody* rb, const std::vector<Collider*>& solids,
                 const std::vector<Collider*>& triggers);
  void BuildStatic(Collider* c);
  void Doom(Proxy* p);
  void Retire(Proxy* p);
  void AddToBullet(Proxy* p);
  void RemoveFromBullet(Proxy* p);
  void WakeNear(const btCollisionObject* o);
  bool FillPart(Part& part, Collider* c, bool forBody, const Transform* bodyT);
  std::shared_ptr<btConvexShape> SharedShape(const ShapeKey& k, float shrink, float* volume,
                                             float* coreMargin, ShapeDesc* desc);
  void UpdateMassProperties(Proxy* p);
  void PlaceBodyFromTransform(Proxy* p);
  bool SyncScene(bool forStep, bool allStatics);
  void Watch(Proxy* p);
  void Unwatch(Proxy* p);
  void MarkPending(Proxy* p);
  bool SyncProxy(Proxy* p, bool forStep);
  bool PartChanged(const Part& part) const;
  static bool Unchanged(const Part& part);
  static void Note(Part& part);
  void Validate(Rigidbody* rb);  // bad settings become safe ones, with a log line
  void ApplySettings(Proxy* p);
  void SetKinematic(Proxy* p, bool kinematic);
  void RefreshAllPairs();

  // The overlap index (physics_overlaps.cpp).
  void IndexStatic(Proxy* p);  // queued: listed at the next ProcessIndex
  void UnindexStatic(Proxy* p);
  void ProcessIndex();
  void RelistMoving();
  void UpdateMoving(bool afterStep);
  void PlaceEntry(MovingEntry& e, bool afterStep);
  void SortMoving();
  void RefreshMoving();
  void Unfree(const Aabb& box, const Proxy* self);
  void RaycastMoving(const glm::vec3& from, const glm::vec3& dir, float length, int layerMask,
                     const Proxy* ignoreBody, RayHit* nearest, std::vector<RayHit>* all);
  void FindTriggerPairs();
  void TestMovingPair(const MovingEntry& a, const MovingEntry& b);
  void TestStaticPair(const MovingEntry& a, Proxy* s);
  void NotePair(const Part& a, const Proxy* pa, const Part& b, const Proxy* pb);
  bool Touch(const Part& a, const Placement& pa, const Part& b, const Placement& pb) const;
  void PlaceTriggers(Proxy* body);
  void RaycastTriggers(const glm::vec3& from, const glm::vec3& dir, float length, int layerMask,
                       RayHit* nearest, std::vector<RayHit>* all);

  // Stepping (physics_step.cpp).
  void RunWheels(float dt);
  void RunWheel(WheelCollider* w, Rigidbody* rb, int share, float dt);
  void Integrate(Proxy* p, float dt);
  int ChooseSubSteps(float dt);
  void Coast(Proxy* p, float dt);
  void SweepBack(Proxy* p);
  void CollectContacts();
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
  std::vector<Rigidbody*> wheelBodies_;  // scratch of RunWheels
  std::size_t colliderHoles_ = 0, bodyHoles_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::unordered_map<const GameObject*, Rigidbody*> bodyOn_;     // registered bodies by object
  std::unordered_map<std::uint64_t, Collider*> knownColliders_;  // by id, until destroyed
  std::unordered_map<std::uint64_t, Rigidbody*> knownBodies_;
  // What the next flush looks at.
  std::vector<Collider*> queuedColliders_;
  std::vector<Rigidbody*> queuedBodies_;
  std::vector<Proxy*> doomed_;
  // Every proxy, in the order it was made; bodies_ and statics_ list some of them.
  std::vector<std::unique_ptr<Proxy>> proxies_;
  std::vector<Proxy*> bodies_;
  std::vector<Proxy*> statics_;  // statics and triggers without a body
  std::uint64_t nextSerial_ = 0;
  // Statics to look at in the next placement pass (their transform changed, or they are
  // new), and those whose transform another world watches (looked at every pass).
  std::vector<Proxy*> pending_, spareProxies_;
  std::vector<Proxy*> unwatched_;
  std::unordered_multimap<const Transform*, Proxy*> watchedBy_;
  int triggerCount_ = 0;
  bool retiredWaiting_ = false;  // retired proxies still to be freed
  bool dirty_ = false;
  bool pairsDirty_ = false;
  bool movingDirty_ = true;
  bool busy_ = false;  // inside Step, or delivering its events
  std::uint32_t ignoreLayers_[32] = {};
  bool anyIgnoredLayers_ = false;

  struct ShapeCacheKey {
    int type;
    glm::vec3 a;
    float shrink;
    bool operator==(const ShapeCacheKey&) const = default;
  };
  struct ShapeCacheHash {
    std::size_t operator()(const ShapeCacheKey& k) const;
  };
  std::unordered_map<ShapeCacheKey, std::shared_ptr<btConvexShape>, ShapeCacheHash> shapes_;

  // The overlap index.
  StaticList staticSolids_, staticTriggers_;
  std::vector<Proxy*> reindex_;  // statics built or moved since the lists were brought up to date
  std::vector<MovingEntry> moving_;  // sorted by box.lo.z
  float movingLength_ = 0;           // the longest entry along z
  bool anyReplaced_ = false;

  std::map<PairKey, ContactRecord> contacts_, prevContacts_;
  std::vector<TriggerPair> triggers_, prevTriggers_;
  std::vector<Event> events_, spareEvents_;
  std::vector<Proxy*> coasting_;
  std::vector<Proxy*> unforeseen_;  // scratch of ChooseSubSteps
  int subStep_ = 0;
  int steps_ = 1;  // sub-steps of the running step
  float subDt_ = 0;
  float dt_ = 0;
};

}  // namespace lw::physics_detail
