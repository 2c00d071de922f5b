// The world's structure: Bullet set-up, registration of the physics components and
// building the objects that stand for them. A change (a collider or body coming or going,
// a shape edited, a collider moved in the hierarchy) queues only what it touches, and the
// next flush rebuilds just that. Shapes and mass are in physics_shapes.cpp, settings and
// placement before a step in physics_sync.cpp, the step in physics_step.cpp, the overlap
// index and trigger search in physics_overlaps.cpp, queries and event delivery in
// physics_query.cpp.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace lw::physics_detail {

World* World::current = nullptr;

namespace {

// Every live world, for the components' destructors.
std::vector<World*>& AllWorlds() {
  static std::vector<World*> all;
  return all;
}

// Bullet multiplies the two frictions of a pair; this gives the usual 0.6 for two defaults.
constexpr float kFriction = 0.7746f;
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

class LayerFilter final : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const World* world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    return world_->LayersPair(World::ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                              World::ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
  }

 private:
  const World* world_;
};

// Boxes laid end to end (road segments) meet at internal edges. A round shape sliding
// across such a seam touches the next box's edge with a tilted normal and is thrown up
// or stopped. Contacts with a static box therefore take the normal of the box face
// nearest to the one computed: an edge normal becomes the top face's normal.
bool SnapToBoxFace(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                   const btCollisionObjectWrapper* w1, int, int) {
  const bool boxIsB = w1->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                      w1->getCollisionObject()->isStaticObject();
  const bool boxIsA = !boxIsB && w0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                      w0->getCollisionObject()->isStaticObject();
  if (!boxIsA && !boxIsB) return false;
  const btMatrix3x3& basis = (boxIsB ? w1 : w0)->getWorldTransform().getBasis();
  // The box's outward normal at the contact.
  const btVector3 outward = boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
  const btVector3 local = basis.transpose() * outward;
  const int axis = local.absolute().maxAxis();
  if (std::abs(local[axis]) > 0.9999f) return false;  // already a face normal
  btVector3 face(0, 0, 0);
  face[axis] = local[axis] > 0 ? 1 : -1;
  const btVector3 snapped = basis * face;
  cp.m_normalWorldOnB = boxIsB ? snapped : -snapped;
  cp.m_distance1 = (cp.m_positionWorldOnA - cp.m_positionWorldOnB).dot(cp.m_normalWorldOnB);
  return false;
}

// Bullet keeps a pair for every two bodies whose bounds, fattened by its broadphase
// margin, overlap: traffic gliding a few centimetres above the road pairs with it all the
// way. A pair that has never been looked at closely (no algorithm yet) and whose actual
// bounds are apart is left alone; once looked at, it always is, so its contact points
// are kept up to date (and end when the bodies part).
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  if (!pair.m_algorithm) {
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    if (!TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet predicts the motion of every body, asleep or coasting; only those it steps need
// it. Damping is ours (Bullet's is 0), so it is left out too.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }
};

void AfterSubStepThunk(btDynamicsWorld* world, btScalar) {
  static_cast<World*>(world->getWorldUserInfo())->AfterSubStep();
}

}  // namespace

World::World(PhysicsWorld* owner) : owner_(owner) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           config_.get());
  // Gravity, drag and forces are integrated by us before each step.
  world_->setGravity(btVector3(0, 0, 0));
  world_->setForceUpdateAllAabbs(false);
  world_->getDispatchInfo().m_deterministicOverlappingPairs = true;
  // Push overlaps apart without adding velocity (Baumgarte over short sub-steps would
  // bounce a landing body back up, with restitution 0).
  world_->getSolverInfo().m_splitImpulse = 1;
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  filter_ = std::make_unique<LayerFilter>(this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  dispatcher_->setNearCallback(&NearCallback);
  world_->setInternalTickCallback(&AfterSubStepThunk, this, false);
  gContactAddedCallback = &SnapToBoxFace;
  AllWorlds().push_back(this);
}

World::~World() {
  auto& all = AllWorlds();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  for (auto& p : proxies_) {
    Unwatch(p.get());
    RemoveFromBullet(p.get());
  }
  for (Collider* c : colliders_) {
    if (!c) continue;
    c->world_ = nullptr;
    c->proxy_ = nullptr;
    c->part_ = -1;
    c->owner_ = nullptr;
    c->queued_ = false;
  }
  for (Rigidbody* rb : rigidbodies_) {
    if (!rb) continue;
    rb->world_ = nullptr;
    rb->proxy_ = nullptr;
    rb->colliders_.clear();
    rb->queued_ = false;
  }
  for (WheelCollider* w : wheels_) {
    if (w) w->world_ = nullptr;
  }
  events_.clear();
  moving_.clear();
  bodies_.clear();
  statics_.clear();
  proxies_.clear();
}

// ---------------------------------------------------------------------------------------
// Registration

void World::Queue(Collider* c) {
  if (!c->queued_) {
    c->queued_ = true;
    queuedColliders_.push_back(c);
  }
  MarkDirty();
}

void World::Queue(Rigidbody* rb) {
  if (!rb->queued_) {
    rb->queued_ = true;
    queuedBodies_.push_back(rb);
  }
  MarkDirty();
}

void World::Add(Collider* c) {
  if (c->world_ == this) return;
  if (c->world_) c->world_->Remove(c);
  c->world_ = this;
  c->order_ = ++nextOrder_;
  c->slot_ = colliders_.size();
  c->owner_ = nullptr;
  c->proxy_ = nullptr;
  c->part_ = -1;
  colliders_.push_back(c);
  knownColliders_[c->InstanceId()] = c;
  Queue(c);
}

void World::Remove(Collider* c) {
  if (c->world_ != this) return;
  if (Proxy* p = c->proxy_) {
    if (c->part_ >= 0 && c->part_ < static_cast<int>(p->parts.size()) &&
        p->parts[static_cast<std::size_t>(c->part_)].collider == c) {
      p->parts[static_cast<std::size_t>(c->part_)].collider = nullptr;
    }
    if (p->kind != Kind::Body) Doom(p);
  }
  if (Rigidbody* owner = c->owner_) {
    auto& list = owner->colliders_;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    Queue(owner);  // its compound loses a part
  }
  if (c->queued_) {
    queuedColliders_.erase(std::remove(queuedColliders_.begin(), queuedColliders_.end(), c),
                           queuedColliders_.end());
    c->queued_ = false;
  }
  c->owner_ = nullptr;
  c->proxy_ = nullptr;
  c->part_ = -1;
  c->world_ = nullptr;
  colliders_[c->slot_] = nullptr;
  ++colliderHoles_;
  MarkDirty();
}

void World::Add(Rigidbody* rb) {
  if (rb->world_ == this) return;
  if (rb->world_) rb->world_->Remove(rb);
  rb->world_ = this;
  rb->order_ = ++nextOrder_;
  rb->slot_ = rigidbodies_.size();
  rb->proxy_ = nullptr;
  rb->colliders_.clear();
  rigidbodies_.push_back(rb);
  bodyOn_.emplace(rb->gameObject(), rb);  // the first one on an object wins
  knownBodies_[rb->InstanceId()] = rb;
  Queue(rb);
  // Colliders at or below it may belong to it from now on.
  std::vector<const Transform*> stack{rb->transform()};
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    for (const auto& comp : t->gameObject()->components()) {
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this) Queue(c);
    }
    for (const Transform* child : t->children()) stack.push_back(child);
  }
}

void World::Remove(Rigidbody* rb) {
  if (rb->world_ != this) return;
  if (Proxy* p = rb->proxy_) {
    p->rigidbody = nullptr;
    p->bodyTransform = nullptr;
    Doom(p);
    for (Proxy* t : p->triggers) {
      t->rigidbody = nullptr;
      Doom(t);
    }
  }
  // Its colliders regroup: static, or under a body further up.
  for (Collider* c : rb->colliders_) {
    c->owner_ = nullptr;
    Queue(c);
  }
  rb->colliders_.clear();
  if (rb->queued_) {
    queuedBodies_.erase(std::remove(queuedBodies_.begin(), queuedBodies_.end(), rb),
                        queuedBodies_.end());
    rb->queued_ = false;
  }
  rb->proxy_ = nullptr;
  rb->world_ = nullptr;
  rigidbodies_[rb->slot_] = nullptr;
  ++bodyHoles_;
  auto it = bodyOn_.find(rb->gameObject());
  if (it != bodyOn_.end() && it->second == rb) {
    bodyOn_.erase(it);
    for (Rigidbody* other : rigidbodies_) {  // another body on the same object takes over
      if (other && other->gameObject() == rb->gameObject()) {
        bodyOn_.emplace(other->gameObject(), other);
        for (const auto& comp : other->gameObject()->components()) {
          if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this) Queue(c);
        }
        break;
      }
    }
  }
  MarkDirty();
}

void World::Add(WheelCollider* w) {
  if (w->world_ == this) return;
  if (w->world_) w->world_->Remove(w);
  w->world_ = this;
  wheels_.push_back(w);
}

void World::Remove(WheelCollider* w) {
  if (w->world_ != this) return;
  w->world_ = nullptr;
  wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), w), wheels_.end());
}

void World::Forget(const Collider* c) {
  for (World* w : AllWorlds()) w->knownColliders_.erase(c->InstanceId());
}

void World::Forget(const Rigidbody* rb) {
  for (World* w : AllWorlds()) w->knownBodies_.erase(rb->InstanceId());
}

Collider* World::KnownCollider(std::uint64_t id) const {
  auto it = knownColliders_.find(id);
  return it == knownColliders_.end() ? nullptr : it->second;
}

Rigidbody* World::KnownBody(std::uint64_t id) const {
  if (id == 0) return nullptr;
  auto it = knownBodies_.find(id);
  return it == knownBodies_.end() ? nullptr : it->second;
}

bool World::InWorld(const Collider* c) {
  return c && c->world_ && !c->IsRemovalPending() && c->gameObject()->activeInHierarchy();
}

void World::AdoptExisting() {
  if (!Engine::HasCurrent()) return;
  Engine::Current().ForEachActiveObject([this](GameObject* go) {
    for (Behaviour* b : go->behaviours()) {
      if (!b->isActiveAndEnabled() || b->IsRemovalPending()) continue;
      if (auto* c = dynamic_cast<Collider*>(b); c && !c->world_) Add(c);
      if (auto* rb = dynamic_cast<Rigidbody*>(b); rb && !rb->world_) Add(rb);
      if (auto* w = dynamic_cast<WheelCollider*>(b); w && !w->world_) Add(w);
    }
    return true;
  });
}

Rigidbody* World::BodyAbove(const Transform* t) const {
  for (; t; t = t->parent()) {
    auto it = bodyOn_.find(t->gameObject());
    if (it != bodyOn_.end()) return it->second;
  }
  return nullptr;
}

Collider* World::PartCollider(const Proxy* p, int index) {
  if (!p || p->parts.empty()) return nullptr;
  if (index < 0 || index >= static_cast<int>(p->parts.size())) index = 0;
  return p->parts[static_cast<std::size_t>(index)].collider;
}

void World::SetIgnoreLayers(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) {
    Log::Warning("IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(a) + ", " +
                 std::to_string(b) + ")");
    return;
  }
  const std::uint32_t bitB = 1u << b, bitA = 1u << a;
  const bool was = (ignoreLayers_[a] & bitB) != 0;
  if (was == ignore) return;
  if (ignore) {
    ignoreLayers_[a] |= bitB;
    ignoreLayers_[b] |= bitA;
  } else {
    ignoreLayers_[a] &= ~bitB;
    ignoreLayers_[b] &= ~bitA;
  }
  anyIgnoredLayers_ = std::any_of(std::begin(ignoreLayers_), std::end(ignoreLayers_),
                                  [](std::uint32_t row) { return row != 0; });
  pairsDirty_ = true;
}

bool World::IgnoresLayers(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (ignoreLayers_[a] & (1u << b)) != 0;
}

bool World::LayersPair(const Proxy* a, const Proxy* b) const {
  if (!anyIgnoredLayers_ || !a || !b) return true;
  return !IgnoresLayers(a->layer, b->layer);
}

int World::BodyCount() const {
  return static_cast<int>(
      std::count_if(bodies_.begin(), bodies_.end(), [](const Proxy* p) { return !p->dead; }));
}

int World::ObjectCount() const { return world_->getNumCollisionObjects() + triggerCount_; }

// ---------------------------------------------------------------------------------------
// Building

void World::Flush() {
  if (!dirty_) return;
  dirty_ = false;
  // Colliders first (they may queue bodies), then bodies, each in registration order so
  // that the same scene always builds the same way.
  std::vector<Collider*> colliders;
  colliders.swap(queuedColliders_);
  std::sort(colliders.begin(), colliders.end(),
            [](const Collider* a, const Collider* b) { return a->order_ < b->order_; });
  for (Collider* c : colliders) {
    c->queued_ = false;
    if (c->world_ == this) Regroup(c);
  }
  std::vector<Rigidbody*> bodies;
  bodies.swap(queuedBodies_);
  std::sort(bodies.begin(), bodies.end(),
            [](const Rigidbody* a, const Rigidbody* b) { return a->order_ < b->order_; });
  for (Rigidbody* rb : bodies) {
    rb->queued_ = false;
    if (rb->world_ == this) Rebuild(rb);
  }
  std::vector<Proxy*> doomed;
  doomed.swap(doomed_);
  for (Proxy* p : doomed) Retire(p);
  if (retiredWaiting_) {
    retiredWaiting_ = false;
    // Nothing may point at a proxy once it is freed.
    moving_.erase(std::remove_if(moving_.begin(), moving_.end(),
                                 [](const MovingEntry& e) { return e.proxy->retired; }),
                  moving_.end());
    reindex_.erase(
        std::remove_if(reindex_.begin(), reindex_.end(), [](Proxy* p) { return p->retired; }),
        reindex_.end());
    for (std::vector<Proxy*>* list : {&bodies_, &statics_, &pending_, &unwatched_}) {
      list->erase(std::remove_if(list->begin(), list->end(), [](Proxy* p) { return p->retired; }),
                  list->end());
    }
    proxies_.erase(std::remove_if(proxies_.begin(), proxies_.end(),
                                  [](const std::unique_ptr<Proxy>& p) { return p->retired; }),
                   proxies_.end());
  }
  if (colliderHoles_ > 64 && colliderHoles_ * 4 > colliders_.size()) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), nullptr), colliders_.end());
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = i;
    colliderHoles_ = 0;
  }
  if (bodyHoles_ > 16 && bodyHoles_ * 4 > rigidbodies_.size()) {
    rigidbodies_.erase(std::remove(rigidbodies_.begin(), rigidbodies_.end(), nullptr),
                       rigidbodies_.end());
    for (std::size_t i = 0; i < rigidbodies_.size(); ++i) rigidbodies_[i]->slot_ = i;
    bodyHoles_ = 0;
  }
  // Building may have queued more (a static copy doomed, say).
  dirty_ = !queuedColliders_.empty() || !queuedBodies_.empty() || !doomed_.empty();
  if (dirty_) {
    Flush();
  } else {
    ProcessIndex();
  }
}

// Finds the collider's body (if any) and rebuilds what it is part of.
void World::Regroup(Collider* c) {
  Rigidbody* owner = BodyAbove(c->transform());
  if (owner != c->owner_) {
    if (Rigidbody* old = c->owner_) {
      auto& list = old->colliders_;
      list.erase(std::remove(list.begin(), list.end(), c), list.end());
      Queue(old);
    }
    c->owner_ = owner;
    if (owner) {
      auto& list = owner->colliders_;
      list.insert(std::upper_bound(
                      list.begin(), list.end(), c,
                      [](const Collider* a, const Collider* b) { return a->order_ < b->order_; }),
                  c);
    }
  }
  Proxy* p = c->proxy_;
  if (owner) {
    // A static copy from before it belonged to the body goes.
    if (p && p->kind != Kind::Body && !p->body) Doom(p);
    Queue(owner);
    return;
  }
  if (p && !p->dead && p->kind != Kind::Body && !p->body && p->parts[0].collider == c &&
      p->parts[0].key == KeyOf(c)) {
    // Moved among statics: placed by the pass that found it (not a step late).
    p->parts[0].chain = ChainOf(c->transform());
    p->parts[0].noted = false;
    p->fresh = true;
    MarkPending(p);
    return;
  }
  BuildStatic(c);
}

void World::Rebuild(Rigidbody* rb) {
  std::vector<Collider*> solids, triggerColliders;
  for (Collider* c : rb->colliders_) (c->isTrigger ? triggerColliders : solids).push_back(c);
  Proxy* p = rb->proxy_;
  bool same = p && !p->dead && p->parts.size() == solids.size() &&
              p->triggers.size() == triggerColliders.size();
  for (std::size_t i = 0; same && i < solids.size(); ++i) {
    same = p->parts[i].collider == solids[i] && p->parts[i].key == KeyOf(solids[i]);
  }
  for (std::size_t i = 0; same && i < triggerColliders.size(); ++i) {
    const Proxy* t = p->triggers[i];
    same = !t->dead && t->parts[0].collider == triggerColliders[i] &&
           t->parts[0].key == KeyOf(triggerColliders[i]);
  }
  if (same) {
    // Re-parented within the body: keep the object, note the new chains.
    for (Part& part : p->parts) {
      part.chain = ChainOf(part.collider->transform());
      part.noted = false;
    }
    for (Proxy* t : p->triggers) {
      t->parts[0].chain = ChainOf(t->parts[0].collider->transform());
      t->parts[0].noted = false;
    }
  } else {
    BuildBody(rb, solids, triggerColliders);
  }
  if (rb->proxy_) rb->proxy_->fresh = true;
}

void World::BuildBody(Rigidbody* rb, const std::vector<Collider*>& solids,
                      const std::vector<Collider*>& triggerColliders) {
  Validate(rb);
  Proxy* old = rb->proxy_;
  bool keep = old && !old->dead && old->parts.size() == solids.size();
  if (keep) {
    for (std::size_t i = 0; i < solids.size(); ++i) {
      if (old->parts[i].collider != solids[i] || !(old->parts[i].key == KeyOf(solids[i]))) {
        keep = false;
        break;
      }
    }
  }
  Proxy* p = old;
  if (keep) {
    // Only the triggers changed.
    for (Proxy* t : std::vector<Proxy*>(old->triggers)) Retire(t);
    for (std::size_t i = 0; i < solids.size(); ++i) {
      old->parts[i].chain = ChainOf(solids[i]->transform());
      old->parts[i].noted = false;
    }
  } else {
    if (old) Retire(old);
    auto owned = std::make_unique<Proxy>();
    p = owned.get();
    p->serial = nextSerial_++;
    p->kind = Kind::Body;
    p->rigidbody = rb;
    p->bodyTransform = rb->transform();
    p->ownerId = rb->InstanceId();
    p->layer = rb->gameObject()->layer;
    p->kinematic = rb->isKinematic;
    for (Collider* c : solids) {
      if (Proxy* before = c->proxy_; before && before != p && before->kind != Kind::Body) {
        Doom(before);
      }
      Part part;
      FillPart(part, c, true, rb->transform());
      c->proxy_ = p;
      c->part_ = static_cast<int>(p->parts.size());
      p->parts.push_back(std::move(part));
    }
    if (!p->parts.empty()) {
      p->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(p->parts.size()));
    } else {
      p->emptyShape = std::make_unique<btEmptyShape>();
    }
    UpdateMassProperties(p);
    btCollisionShape* shape =
        p->compound ? static_cast<btCollisionShape*>(p->compound.get()) : p->emptyShape.get();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape, btVector3(0, 0, 0));
    info.m_friction = kFriction;
    info.m_restitution = 0;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(p);
    // No world gravity and no gyroscopic term: both are ours to integrate (or not).
    body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    p->object = std::move(body);
    btRigidBody* b = p->rigid();
    if (p->kinematic) {
      b->setMassProps(0, btVector3(0, 0, 0));
      b->setCollisionFlags((b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                           ~btCollisionObject::CF_STATIC_OBJECT);
      b->setActivationState(DISABLE_DEACTIVATION);
      rb->velocity_ = glm::vec3(0.0f);
      rb->angularVelocity_ = glm::vec3(0.0f);
    } else {
      b->setMassProps(std::max(rb->mass, 1e-6f), ToBt(rb->inertia_));
      b->updateInertiaTensor();
      p->appliedMass = rb->mass;
      b->setLinearVelocity(ToBt(rb->velocity_));
      b->setAngularVelocity(ToBt(rb->angularVelocity_));
    }
    p->appliedConstraints = RigidbodyConstraints::None;
    PlaceBodyFromTransform(p);
    rb->proxy_ = p;
    proxies_.push_back(std::move(owned));
    bodies_.push_back(p);
    ApplySettings(p);
    AddToBullet(p);
    if (p->compound) {
      btVector3 lo, hi;
      p->compound->getAabb(b->getWorldTransform(), lo, hi);
      p->size = ToGlm(hi - lo);
    }
  }
  for (Collider* c : triggerColliders) {
    if (Proxy* before = c->proxy_; before && before->kind != Kind::Body) Doom(before);
    auto owned = std::make_unique<Proxy>();
    Proxy* t = owned.get();
    t->serial = nextSerial_++;
    t->kind = Kind::Trigger;
    t->body = p;
    t->rigidbody = rb;
    t->ownerId = c->InstanceId();
    t->layer = c->gameObject()->layer;
    Part part;
    FillPart(part, c, true, rb->transform());
    c->proxy_ = t;
    c->part_ = 0;
    t->parts.push_back(std::move(part));
    p->triggers.push_back(t);
    proxies_.push_back(std::move(owned));
    ++triggerCount_;
  }
  PlaceTriggers(p);
  movingDirty_ = true;
}

void World::BuildStatic(Collider* c) {
  if (Proxy* old = c->proxy_; old && old->kind != Kind::Body) Retire(old);
  auto owned = std::make_unique<Proxy>();
  Proxy* p = owned.get();
  p->serial = nextSerial_++;
  p->kind = c->isTrigger ? Kind::Trigger : Kind::Static;
  p->ownerId = c->InstanceId();
  p->layer = c->gameObject()->layer;
  Part part;
  FillPart(part, c, false, nullptr);
  p->placedPos = part.relPos;
  p->placedRot = part.relRot;
  p->placement = ToPlacement(p->placedPos, p->placedRot);
  p->parts.push_back(std::move(part));
  c->proxy_ = p;
  c->part_ = 0;
  proxies_.push_back(std::move(owned));
  statics_.push_back(p);
  Watch(p);
  MarkPending(p);
  if (p->kind == Kind::Trigger) {
    ++triggerCount_;
    IndexStatic(p);
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT |
                            btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  object->setFriction(kFriction);
  object->setRestitution(0);
  object->setCollisionShape(p->parts[0].shape.get());
  object->setWorldTransform(ToBt(p->placedPos, p->placedRot));
  object->setUserPointer(p);
  // Statics never move by themselves; sleeping keeps them out of per-step AABB updates.
  object->setActivationState(ISLAND_SLEEPING);
  p->object = std::move(object);
  AddToBullet(p);
  IndexStatic(p);
  WakeNear(p->object.get());
}

void World::AddToBullet(Proxy* p) {
  if (!p->object || p->object->getBroadphaseHandle()) return;
  switch (p->kind) {
    case Kind::Body:
      if (!p->compound) {
        p->group = kDynamic;
        p->mask = kQuery;
      } else if (p->kinematic) {
        p->group = kKinematic;
        p->mask = kDynamic | kQuery;
      } else {
        p->group = kDynamic;
        p->mask = kSolid | kQuery;
      }
      world_->addRigidBody(p->rigid(), p->group, p->mask);
      break;
    case Kind::Static:
      p->group = kStatic;
      p->mask = kDynamic | kQuery;
      world_->addCollisionObject(p->object.get(), p->group, p->mask);
      break;
    case Kind::Trigger:
      break;  // ours alone
  }
}

void World::RemoveFromBullet(Proxy* p) {
  if (!p->object || !p->object->getBroadphaseHandle()) return;
  if (p->kind == Kind::Body) {
    world_->removeRigidBody(p->rigid());
  } else {
    world_->removeCollisionObject(p->object.get());
  }
}

namespace {

class WakeCallback final : public btBroadphaseAabbCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (auto* b = btRigidBody::upcast(o); b && !b->isStaticOrKinematicObject()) b->activate(true);
    return true;
  }
};

}  // namespace

void World::WakeNear(const btCollisionObject* o) {
  if (!o || !o->getBroadphaseHandle()) return;
  WakeCallback wake;
  const btBroadphaseProxy* h = o->getBroadphaseHandle();
  broadphase_->aabbTest(h->m_aabbMin, h->m_aabbMax, wake);
}

void World::Doom(Proxy* p) {
  if (p->retired) return;
  Unwatch(p);  // now, while its transform is sure to be there
  p->dead = true;
  doomed_.push_back(p);
  MarkDirty();
}

void World::Retire(Proxy* p) {
  if (p->retired) return;
  p->retired = true;
  retiredWaiting_ = true;
  Unwatch(p);
  p->dead = true;
  if (p->kind == Kind::Body) {
    for (Proxy* t : std::vector<Proxy*>(p->triggers)) Retire(t);
    p->triggers.clear();
  }
  if (p->body) {
    auto& list = p->body->triggers;
    list.erase(std::remove(list.begin(), list.end(), p), list.end());
    p->body = nullptr;
  }
  if (p->kind == Kind::Trigger) --triggerCount_;
  if (p->solid()) WakeNear(p->object.get());
  RemoveFromBullet(p);
  UnindexStatic(p);
  for (Part& part : p->parts) {
    if (part.collider && part.collider->proxy_ == p) {
      part.collider->proxy_ = nullptr;
      part.collider->part_ = -1;
    }
    part.collider = nullptr;
  }
  if (p->rigidbody && p->rigidbody->proxy_ == p) p->rigidbody->proxy_ = nullptr;
  p->rigidbody = nullptr;
  p->bodyTransform = nullptr;
}

// ---------------------------------------------------------------------------------------
// Statics at rest: each one's transform is watched, so a placement pass looks only at
// those that moved (or are new) instead of at every static of the scene.

void World::Watch(Proxy* p) {
  Transform* t = p->parts[0].collider->transform();
  if (t->Watch(this)) {
    p->watched = t;
    watchedBy_.emplace(t, p);
  } else {
    unwatched_.push_back(p);  // another world watches it: looked at every pass
  }
}

void World::Unwatch(Proxy* p) {
  if (Transform* t = p->watched) {
    p->watched = nullptr;
    t->Unwatch(this);
    auto [from, to] = watchedBy_.equal_range(t);
    for (auto it = from; it != to; ++it) {
      if (it->second == p) {
        watchedBy_.erase(it);
        break;
      }
    }
  } else if (p->kind != Kind::Body && !p->body && !unwatched_.empty()) {
    unwatched_.erase(std::remove(unwatched_.begin(), unwatched_.end(), p), unwatched_.end());
  }
}

void World::TransformChanged(Transform* t) {
  auto [from, to] = watchedBy_.equal_range(t);
  for (auto it = from; it != to; ++it) MarkPending(it->second);
}

void World::MarkPending(Proxy* p) {
  if (p->pending || p->dead) return;
  p->pending = true;
  pending_.push_back(p);
}

void World::RefreshAllPairs() {
  pairsDirty_ = false;
  // Layers are followed only while some are ignored: bring them up to date first.
  for (auto& p : proxies_) {
    if (p->kind == Kind::Body) {
      if (p->rigidbody) p->layer = p->rigidbody->gameObject()->layer;
    } else if (Collider* c = p->parts.empty() ? nullptr : p->parts[0].collider) {
      p->layer = c->gameObject()->layer;
    }
  }
  // Removing and re-adding in order rebuilds every broadphase pair under the new matrix.
  for (auto& p : proxies_) RemoveFromBullet(p.get());
  for (auto& p : proxies_) AddToBullet(p.get());
}

}  // namespace lw::physics_detail
