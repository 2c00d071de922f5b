// One fixed step of the world: our own integration of forces, gravity and drag, the
// Bullet sub-steps with the sweep that keeps fast bodies from tunnelling, the touching
// pairs and trigger overlaps noted after each sub-step, the write-back to the transforms
// and the begin/end events found by comparing this step's pairs with the last step's.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"

namespace lw::physics_detail {

namespace {

// A body that moves more than this in a fixed step looks for trigger overlaps after every
// sub-step (so it cannot skip a coin); slower ones look once, at the end of the step.
constexpr float kFastStep = 0.5f;

bool IsContinuous(const Rigidbody* rb) {
  return rb->collisionDetectionMode != CollisionDetectionMode::Discrete;
}

glm::vec3 Frozen(glm::vec3 v, RigidbodyConstraints c, bool rotation) {
  using RC = RigidbodyConstraints;
  if (HasConstraint(c, rotation ? RC::FreezeRotationX : RC::FreezePositionX)) v.x = 0;
  if (HasConstraint(c, rotation ? RC::FreezeRotationY : RC::FreezePositionY)) v.y = 0;
  if (HasConstraint(c, rotation ? RC::FreezeRotationZ : RC::FreezePositionZ)) v.z = 0;
  return v;
}

btTransform Between(const btTransform& a, const btTransform& b, btScalar t) {
  btTransform out;
  out.setOrigin(a.getOrigin().lerp(b.getOrigin(), t));
  out.setRotation(a.getRotation().slerp(b.getRotation(), t));
  return out;
}

// Finds the first solid the shrunk shape runs into while moving into it.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCallback(const World* world, const Proxy* self, const btVector3& motion)
      : world_(world), self_(self), motion_(motion) {
    m_collisionFilterGroup = kQuery;
    m_collisionFilterMask = kSolid;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ConvexResultCallback::needsCollision(proxy)) return false;
    const Proxy* other = World::ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return other && other != self_ && !other->dead && world_->LayersPair(self_, other);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const btVector3 n =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Sliding along a surface or leaving it is no hit; nor is an overlap the solver
    // already has in hand (fraction 0).
    if (r.m_hitFraction <= 0 || n.dot(motion_) >= -1e-6f * motion_.length()) {
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    normal = n;
    return r.m_hitFraction;
  }
  btVector3 normal{0, 0, 0};

 private:
  const World* world_;
  const Proxy* self_;
  btVector3 motion_;
};

// Reports exact overlaps (distance <= 0) of one object with the objects its mask selects.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(World* world, Proxy* self, int mask) : world_(world), self_(self) {
    m_collisionFilterGroup = kQuery;
    m_collisionFilterMask = mask;
    body_ = self->kind == Kind::Body ? self : self->body;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ContactResultCallback::needsCollision(proxy)) return false;
    const Proxy* other = World::ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!other || other->dead || other == self_) return false;
    if (body_ && (other == body_ || other->body == body_)) return false;  // its own shapes
    return true;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const bool selfFirst = w0->getCollisionObject() == self_->object.get();
    Proxy* other = World::ProxyOf(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject());
    if (!other) return 0;
    world_->NoteTrigger(self_, selfFirst ? index0 : index1, other, selfFirst ? index1 : index0);
    return 0;
  }

 private:
  World* world_;
  Proxy* self_;
  Proxy* body_ = nullptr;
};

}  // namespace

void World::Step(float dt) {
  busy_ = true;
  ++stepCount;
  events_.clear();
  CheckForChanges();
  Flush();
  SyncScene(true);
  RunWheels(dt);

  const int steps = std::clamp(subSteps, 1, 16);
  subDt_ = dt / static_cast<float>(steps);
  for (Proxy* p : bodies_) Integrate(p, dt);

  contacts_.clear();
  triggers_.clear();
  for (subStep_ = 0; subStep_ < steps; ++subStep_) {
    for (Proxy* p : bodies_) {
      btRigidBody* b = p->rigid();
      if (p->kinematic) {
        if (p->kinematicMoving) {
          const btScalar t = static_cast<btScalar>(subStep_ + 1) / static_cast<btScalar>(steps);
          b->setWorldTransform(Between(p->kinematicFrom, p->kinematicTo, t));
        }
      } else if (b->isActive()) {
        b->setLinearVelocity(b->getLinearVelocity() + p->stepDv);
        b->setAngularVelocity(b->getAngularVelocity() + p->stepDw);
      }
      p->preSubStep = b->getWorldTransform();
      p->preLinear = b->getLinearVelocity();
      p->preAngular = b->getAngularVelocity();
    }
    world_->stepSimulation(subDt_, 0);  // AfterSubStep runs at its end
  }
  for (Proxy* p : bodies_) WriteBack(p);
  MakeEvents();
}

// v = (v + a*dt + g*dt) * max(0, 1 - drag*dt), and the same for the angular velocity;
// the change is handed to Bullet in equal parts before each sub-step.
void World::Integrate(Proxy* p, float dt) {
  Rigidbody* rb = p->rigidbody;
  btRigidBody* b = p->rigid();
  p->stepDv = btVector3(0, 0, 0);
  p->stepDw = btVector3(0, 0, 0);
  const Rigidbody::Accumulated in = rb->pending_;
  rb->pending_ = {};
  const bool woken = in.any || rb->wakeRequested_;
  rb->wakeRequested_ = false;
  p->fast = false;
  if (p->kinematic) {
    p->fast = p->kinematicMoving &&
              (p->kinematicTo.getOrigin() - p->kinematicFrom.getOrigin()).length() > kFastStep;
    return;
  }
  if (!b->isActive() && !woken) return;
  if (woken) b->activate(true);

  const float mass = rb->mass;
  const glm::vec3 v0 = Frozen(rb->velocity_, rb->constraints, false);
  const glm::vec3 w0 = Frozen(rb->angularVelocity_, rb->constraints, true);
  const glm::vec3 g = rb->useGravity ? gravity : glm::vec3(0.0f);
  glm::vec3 v1 =
      v0 + (in.force / mass + in.acceleration + g) * dt + in.impulse / mass + in.velocityChange;
  v1 *= std::max(0.0f, 1.0f - rb->drag * dt);

  const glm::mat3 r = glm::mat3_cast(rb->transform()->rotation());
  const glm::vec3 inertia = glm::max(rb->inertia_, glm::vec3(1e-9f));
  const glm::mat3 invInertia =
      r *
      glm::mat3(glm::vec3(1 / inertia.x, 0, 0), glm::vec3(0, 1 / inertia.y, 0),
                glm::vec3(0, 0, 1 / inertia.z)) *
      glm::transpose(r);
  glm::vec3 w1 = w0 + invInertia * (in.torque * dt + in.angularImpulse) +
                 in.angularAcceleration * dt + in.angularVelocityChange;
  w1 *= std::max(0.0f, 1.0f - rb->angularDrag * dt);
  const float speed = glm::length(w1);
  if (speed > rb->maxAngularVelocity && speed > 0) w1 *= rb->maxAngularVelocity / speed;
  v1 = Frozen(v1, rb->constraints, false);
  w1 = Frozen(w1, rb->constraints, true);

  p->fast = glm::length(v1) * dt > kFastStep;
  const float parts = static_cast<float>(std::clamp(subSteps, 1, 16));
  b->setLinearVelocity(ToBt(v0));
  b->setAngularVelocity(ToBt(w0));
  p->stepDv = ToBt((v1 - v0) / parts);
  p->stepDw = ToBt((w1 - w0) / parts);
}

void World::AfterSubStep() {
  for (Proxy* p : bodies_) {
    if (!p->kinematic && p->compound && IsContinuous(p->rigidbody) && p->rigid()->isActive()) {
      SweepBack(p);
    }
  }
  // Bodies need no AABB refresh here: Bullet's covers the whole sub-step's motion.
  const bool last = subStep_ == std::clamp(subSteps, 1, 16) - 1;
  for (Proxy* p : bodies_) {
    if (p->kinematic || p->rigid()->isActive()) FollowBody(p, last || p->fast);
  }
  CollectContacts();
  CollectTriggers(last);
}

// A fast body's shrunk shape is swept along this sub-step's motion; on a hit the body is
// put back to where its real shape just touches, and the solver takes the contact (with
// the velocity intact) in the next sub-step. Shapes shrunk by a margin larger than the
// solver's usual overlap never hit the ground they slide on.
void World::SweepBack(Proxy* p) {
  btRigidBody* b = p->rigid();
  const btTransform from = p->preSubStep;
  const btTransform to = b->getWorldTransform();
  const btVector3 motion = to.getOrigin() - from.getOrigin();
  if (motion.length() < 0.5f * p->minCoreMargin) return;
  btScalar best = 1;
  btVector3 normal(0, 0, 0);
  float margin = 0;
  for (std::size_t i = 0; i < p->parts.size(); ++i) {
    const Part& part = p->parts[i];
    const btTransform child = p->compound->getChildTransform(static_cast<int>(i));
    SweepCallback cb(this, p, motion);
    cb.m_closestHitFraction = best;
    world_->convexSweepTest(part.core.get(), from * child, to * child, cb);
    if (cb.hasHit() && cb.m_closestHitFraction < best) {
      best = cb.m_closestHitFraction;
      normal = cb.normal;
      margin = part.coreMargin;
    }
  }
  if (best >= 1) return;
  constexpr float kSkin = 0.02f;  // left overlapping so the contact counts as a touch
  const btScalar approach = -normal.dot(motion);
  const btScalar back = approach > 0 ? (margin - kSkin) / approach : 0;
  const btTransform pose = Between(from, to, std::max<btScalar>(0, best - back));
  b->setCenterOfMassTransform(pose);
  b->setInterpolationWorldTransform(pose);
}

void World::FollowBody(Proxy* body, bool refreshBounds) {
  if (body->triggers.empty()) return;
  const btTransform& pose = body->rigid()->getWorldTransform();
  for (Proxy* t : body->triggers) {
    const Part& part = t->parts[0];
    t->object->setWorldTransform(pose * ToBt(part.relPos - body->com, part.relRot));
    if (refreshBounds && t->object->getBroadphaseHandle())
      world_->updateSingleAabb(t->object.get());
  }
}

void World::CollectContacts() {
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    Proxy* p0 = ProxyOf(m->getBody0());
    Proxy* p1 = ProxyOf(m->getBody1());
    if (!p0 || !p1 || p0->dead || p1->dead) continue;
    const bool swap = p0->ownerId > p1->ownerId;
    Proxy* pa = swap ? p1 : p0;
    Proxy* pb = swap ? p0 : p1;
    const PairKey key{pa->ownerId, pb->ownerId};
    // A new pair starts once the shapes meet or the solver pushes; a known one lasts as
    // long as Bullet keeps its points (within the contact breaking distance).
    bool touching = false;
    for (int j = 0; j < points && !touching; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      touching = pt.getDistance() <= 0 || pt.getAppliedImpulse() > 0;
    }
    auto it = contacts_.find(key);
    if (it == contacts_.end()) {
      if (!touching && !prevContacts_.count(key)) continue;
      it = contacts_.emplace(key, ContactRecord{}).first;
    }
    ContactRecord& r = it->second;
    const float sign = swap ? -1.0f : 1.0f;
    if (r.subStep < 0) {
      const btManifoldPoint& first = m->getContactPoint(0);
      Collider* ca = PartCollider(pa, swap ? first.m_index1 : first.m_index0);
      Collider* cb = PartCollider(pb, swap ? first.m_index0 : first.m_index1);
      if (!ca || !cb) {
        contacts_.erase(it);
        continue;
      }
      r.colliderA = ca;
      r.colliderB = cb;
      r.bodyA = pa->kind == Kind::Body ? pa->rigidbody : nullptr;
      r.bodyB = pb->kind == Kind::Body ? pb->rigidbody : nullptr;
      auto velocity = [](const Proxy* p) {
        if (p->kind != Kind::Body) return glm::vec3(0.0f);
        return ToGlm(p->kinematic ? p->rigid()->getLinearVelocity() : p->preLinear);
      };
      r.velocityA = velocity(pa);
      r.velocityB = velocity(pb);
      r.subStep = subStep_;
    }
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      const glm::vec3 n = ToGlm(pt.m_normalWorldOnB) * sign;  // from B toward A
      r.impulseOnA += n * static_cast<float>(pt.getAppliedImpulse());
      if (r.subStep != subStep_) continue;
      ContactPoint cp;
      cp.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.normal = n;
      cp.separation = pt.getDistance();
      cp.thisCollider = PartCollider(pa, swap ? pt.m_index1 : pt.m_index0);
      cp.otherCollider = PartCollider(pb, swap ? pt.m_index0 : pt.m_index1);
      r.points.push_back(cp);
    }
  }
}

void World::CollectTriggers(bool lastSubStep) {
  for (Proxy* p : bodies_) {
    if (p->dead || (!p->fast && !lastSubStep)) continue;
    if (p->compound) {
      // A fast body also looks for triggers riding on slower bodies, which look only once.
      OverlapCallback cb(this, p, p->fast ? kStaticTrigger | kBodyTrigger : kStaticTrigger);
      world_->contactTest(p->object.get(), cb);
    }
    for (Proxy* t : p->triggers) {
      OverlapCallback cb(this, t, kSolid | kStaticTrigger | kBodyTrigger);
      world_->contactTest(t->object.get(), cb);
    }
  }
}

void World::NoteTrigger(Proxy* pa, int partA, Proxy* pb, int partB) {
  Collider* ca = PartCollider(pa, partA);
  Collider* cb = PartCollider(pb, partB);
  if (!ca || !cb || (!ca->isTrigger && !cb->isTrigger)) return;
  if (IgnoresLayers(ca->gameObject()->layer, cb->gameObject()->layer)) return;
  const bool swap = ca->InstanceId() > cb->InstanceId();
  const PairKey key = swap ? PairKey{cb->InstanceId(), ca->InstanceId()}
                           : PairKey{ca->InstanceId(), cb->InstanceId()};
  if (triggers_.count(key)) return;
  TriggerRecord r;
  r.colliderA = swap ? cb : ca;
  r.colliderB = swap ? ca : cb;
  r.bodyA = (swap ? pb : pa)->rigidbody;
  r.bodyB = (swap ? pa : pb)->rigidbody;
  triggers_.emplace(key, std::move(r));
}

void World::WriteBack(Proxy* p) {
  Rigidbody* rb = p->rigidbody;
  btRigidBody* b = p->rigid();
  Transform* t = rb->transform();
  if (p->kinematic) {
    if (p->kinematicMoving) {
      const btTransform& pose = p->kinematicTo;
      const glm::quat rot = ToGlm(pose.getRotation());
      t->SetPosition(ToGlm(pose.getOrigin()) - rot * p->com);
      t->SetRotation(rot);
      p->kinematicMoving = false;
      b->setWorldTransform(pose);
    }
  } else {
    const btTransform& pose = b->getWorldTransform();
    const glm::quat rot = ToGlm(pose.getRotation());
    t->SetPosition(ToGlm(pose.getOrigin()) - rot * p->com);
    t->SetRotation(rot);
    rb->velocity_ = ToGlm(b->getLinearVelocity());
    rb->angularVelocity_ = ToGlm(b->getAngularVelocity());
  }
  p->writtenPos = t->position();
  p->writtenRot = t->rotation();
}

void World::MakeEvents() {
  using Type = Event::Type;
  for (auto& [key, prev] : prevTriggers_) {
    if (triggers_.count(key)) continue;
    Event e;
    e.type = Type::TriggerExit;
    e.colliderA = prev.colliderA;
    e.colliderB = prev.colliderB;
    e.bodyA = prev.bodyA;
    e.bodyB = prev.bodyB;
    e.wasDelivered = prev.delivered;
    events_.push_back(std::move(e));
  }
  for (auto& [key, rec] : triggers_) {
    if (auto prev = prevTriggers_.find(key); prev != prevTriggers_.end()) {
      rec.delivered = prev->second.delivered;
      continue;
    }
    Event e;
    e.type = Type::TriggerEnter;
    e.colliderA = rec.colliderA;
    e.colliderB = rec.colliderB;
    e.bodyA = rec.bodyA;
    e.bodyB = rec.bodyB;
    e.delivered = &rec.delivered;
    events_.push_back(std::move(e));
  }
  for (auto& [key, prev] : prevContacts_) {
    if (contacts_.count(key)) continue;
    Event e;
    e.type = Type::CollisionExit;
    e.colliderA = prev.colliderA;
    e.colliderB = prev.colliderB;
    e.bodyA = prev.bodyA;
    e.bodyB = prev.bodyB;
    if (Rigidbody* a = prev.bodyA.get()) e.velocityA = a->velocity();
    if (Rigidbody* b = prev.bodyB.get()) e.velocityB = b->velocity();
    e.wasDelivered = prev.delivered;
    events_.push_back(std::move(e));
  }
  for (auto& [key, rec] : contacts_) {
    if (auto prev = prevContacts_.find(key); prev != prevContacts_.end()) {
      rec.delivered = prev->second.delivered;
      continue;
    }
    Event e;
    e.type = Type::CollisionEnter;
    e.colliderA = rec.colliderA;
    e.colliderB = rec.colliderB;
    e.bodyA = rec.bodyA;
    e.bodyB = rec.bodyB;
    e.velocityA = rec.velocityA;
    e.velocityB = rec.velocityB;
    e.points = rec.points;
    e.impulseOnA = rec.impulseOnA;
    e.delivered = &rec.delivered;
    events_.push_back(std::move(e));
  }
  // The records move node by node, so the `delivered` pointers above stay valid.
  prevTriggers_ = std::move(triggers_);
  prevContacts_ = std::move(contacts_);
  triggers_.clear();
  contacts_.clear();
}

}  // namespace lw::physics_detail
