/*
 * Turns queued colliders and bodies into Bullet objects, replacing what no longer matches and
 * keeping what does. Flush drives the work: Regroup settles which body a collider belongs to,
 * Rebuild or BuildStatic brings the proxies up to date, and Doom and Retire take old ones out.
 * proxies_ owns the memory, while bodies_, statics_, the colliders and the Bullet user pointers
 * hold plain pointers into it. So a replaced proxy is first marked retired and is freed later, in
 * Flush's sweep, once those links are cut.
 */
#include "platform/physics/physics_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace lw::physics_detail {

namespace {

// Bullet multiplies the two frictions of a pair; this gives the usual 0.6 for two defaults.
constexpr float kFriction = 0.7746f;
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

}  // namespace

int BodyBuilder::bodyCount() const {
  return static_cast<int>(
      std::count_if(bodies_.begin(), bodies_.end(), [](const Proxy* p) { return !p->dead; }));
}

void BodyBuilder::Flush() {
  if (!dirty_) return;
  dirty_ = false;
  // Colliders first (they may queue bodies), then bodies, each in registration order so
  // that the same scene always builds the same way.
  std::vector<Collider*> colliders;
  w_.registry().TakeQueuedColliders(colliders);
  for (Collider* c : colliders) {
    c->queued_ = false;
    if (c->world_ == &w_) Regroup(c);
  }
  std::vector<Rigidbody*> bodies;
  w_.registry().TakeQueuedBodies(bodies);
  for (Rigidbody* rb : bodies) {
    rb->queued_ = false;
    if (rb->world_ == &w_) Rebuild(rb);
  }
  std::vector<Proxy*> doomed;
  doomed.swap(doomed_);
  for (Proxy* p : doomed) Retire(p);
  if (retiredWaiting_) {
    retiredWaiting_ = false;
    // Nothing may point at a proxy once it is freed.
    w_.index().DropRetired();
    w_.sync().DropRetired();
    for (std::vector<Proxy*>* list : {&bodies_, &statics_}) {
      list->erase(std::remove_if(list->begin(), list->end(), [](Proxy* p) { return p->retired; }),
                  list->end());
    }
    proxies_.erase(std::remove_if(proxies_.begin(), proxies_.end(),
                                  [](const std::unique_ptr<Proxy>& p) { return p->retired; }),
                   proxies_.end());
  }
  w_.registry().CloseHoles();
  // Building may have queued more (a static copy doomed, say).
  dirty_ = w_.registry().anyQueued() || !doomed_.empty();
  // Passes repeat until nothing is queued or doomed. The index is processed once, by the last
  // pass, when the set of proxies has settled.
  if (dirty_) {
    Flush();
  } else {
    w_.index().ProcessIndex();
  }
}

// Finds the collider's body (if any) and rebuilds what it is part of.
void BodyBuilder::Regroup(Collider* c) {
  Rigidbody* owner = w_.registry().BodyAbove(c->transform());
  if (owner != c->owner_) {
    if (Rigidbody* old = c->owner_) {
      auto& list = old->colliders_;
      list.erase(std::remove(list.begin(), list.end(), c), list.end());
      w_.registry().Queue(old);
    }
    c->owner_ = owner;
    if (owner) {
      auto& list = owner->colliders_;
      // Kept in registration order whatever order colliders arrive in: with orders 3 and 7
      // present, 5 goes between them. Rebuild compares position by position and relies on this.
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
    w_.registry().Queue(owner);
    return;
  }
  // A static whose key is unchanged keeps its Bullet object and is merely placed again. A changed
  // key, or a collider that has just come off a body, falls through to BuildStatic.
  if (p && !p->dead && p->kind != Kind::Body && !p->body && p->parts[0].collider == c &&
      p->parts[0].key == KeyOf(c)) {
    // Moved among statics: placed by the pass that found it (not a step late).
    p->parts[0].chain = ChainOf(c->transform());
    p->parts[0].noted = false;
    p->fresh = true;
    w_.sync().MarkPending(p);
    return;
  }
  BuildStatic(c);
}

// Splits the colliders into solids, which share one compound, and triggers, which get a proxy
// each, then compares both lists with what is built. A difference in count, order, collider or key
// leads to BuildBody; otherwise the Bullet object and its motion are left alone.
void BodyBuilder::Rebuild(Rigidbody* rb) {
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

void BodyBuilder::BuildBody(Rigidbody* rb, const std::vector<Collider*>& solids,
                            const std::vector<Collider*>& triggerColliders) {
  w_.sync().Validate(rb);
  Proxy* old = rb->proxy_;
  // Solids are compared again on their own: adding a trigger keeps the rigid body and its motion,
  // while a changed key on one solid replaces it.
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
    // This also retires the old triggers and clears proxy_ on colliders still pointing at them, so
    // what the loop below dooms came from elsewhere, such as a standalone static.
    if (old) Retire(old);
    auto owned = std::make_unique<Proxy>();
    p = owned.get();
    p->serial = nextSerial_++;
    p->kind = Kind::Body;
    p->rigidbody = rb;
    p->bodyTransform = rb->transform();
    p->ownerId = rb->instanceId();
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
      // Zero mass makes Bullet flag the body as static, so the flags are swapped to kinematic
      // after this call, not before. Deactivation is turned off so the body does not fall asleep
      // between moves, and the stored velocities are zeroed so an old speed does not return if it
      // later becomes dynamic.
      b->setMassProps(0, btVector3(0, 0, 0));
      b->setCollisionFlags((b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                           ~btCollisionObject::CF_STATIC_OBJECT);
      b->setActivationState(DISABLE_DEACTIVATION);
      rb->velocity_ = glm::vec3(0.0f);
      rb->angularVelocity_ = glm::vec3(0.0f);
    } else {
      // Bullet reads zero mass as immovable, so a mass of 0 is raised to 0.000001; appliedMass
      // keeps the value as it was asked for.
      b->setMassProps(std::max(rb->mass, 1e-6f), ToBt(rb->inertia_));
      b->updateInertiaTensor();
      p->appliedMass = rb->mass;
      b->setLinearVelocity(ToBt(rb->velocity_));
      b->setAngularVelocity(ToBt(rb->angularVelocity_));
    }
    p->appliedConstraints = RigidbodyConstraints::None;
    w_.sync().PlaceBodyFromTransform(p);
    rb->proxy_ = p;
    proxies_.push_back(std::move(owned));
    bodies_.push_back(p);
    w_.sync().ApplySettings(p);
    w_.bullet().Add(p);
    if (p->compound) {
      btVector3 lo, hi;
      // Measured along the world axes at the present rotation: a 1 by 1 box turned 45 degrees
      // comes out about 1.41 across.
      p->compound->getAabb(b->getWorldTransform(), lo, hi);
      p->size = ToGlm(hi - lo);
    }
  }
  // Triggers on a body get no Bullet object of their own. They are tied to the body's proxy
  // through body and triggers, and the index places them once the whole list is in.
  for (Collider* c : triggerColliders) {
    if (Proxy* before = c->proxy_; before && before->kind != Kind::Body) Doom(before);
    auto owned = std::make_unique<Proxy>();
    Proxy* t = owned.get();
    t->serial = nextSerial_++;
    t->kind = Kind::Trigger;
    t->body = p;
    t->rigidbody = rb;
    t->ownerId = c->instanceId();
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
  w_.index().PlaceTriggers(p);
  w_.index().MarkMovingDirty();
}

void BodyBuilder::BuildStatic(Collider* c) {
  // A proxy of kind Body is left alone, as other colliders may share it. The collider's pointer
  // moves on to the new proxy, and the rebuild of its former body drops the part.
  if (Proxy* old = c->proxy_; old && old->kind != Kind::Body) Retire(old);
  auto owned = std::make_unique<Proxy>();
  Proxy* p = owned.get();
  p->serial = nextSerial_++;
  p->kind = c->isTrigger ? Kind::Trigger : Kind::Static;
  p->ownerId = c->instanceId();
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
  w_.sync().Watch(p);
  w_.sync().MarkPending(p);
  if (p->kind == Kind::Trigger) {
    ++triggerCount_;
    w_.index().IndexStatic(p);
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
  w_.bullet().Add(p);
  w_.index().IndexStatic(p);
  w_.bullet().WakeNear(p->object.get());
}

// Marks a proxy for removal but leaves its Bullet object and links in place until Flush retires
// it. The same proxy may be doomed twice before then; the early return in Retire absorbs the
// repeat.
void BodyBuilder::Doom(Proxy* p) {
  if (p->retired) return;
  w_.sync().Unwatch(p);  // now, while its transform is sure to be there
  p->dead = true;
  doomed_.push_back(p);
  MarkDirty();
}

void BodyBuilder::Retire(Proxy* p) {
  if (p->retired) return;
  p->retired = true;
  retiredWaiting_ = true;
  w_.sync().Unwatch(p);
  p->dead = true;
  if (p->kind == Kind::Body) {
    // Walks a copy, because retiring a trigger erases it from this very list.
    for (Proxy* t : std::vector<Proxy*>(p->triggers)) Retire(t);
    p->triggers.clear();
  }
  if (p->body) {
    auto& list = p->body->triggers;
    list.erase(std::remove(list.begin(), list.end(), p), list.end());
    p->body = nullptr;
  }
  if (p->kind == Kind::Trigger) --triggerCount_;
  // Done while the object is still in place: a box asleep on a removed floor would otherwise hang
  // in the air.
  if (p->solid()) w_.bullet().WakeNear(p->object.get());
  w_.bullet().Remove(p);
  w_.index().UnindexStatic(p);
  for (Part& part : p->parts) {
    // The collider may already have a newer proxy: when a static joins a body, BuildBody points it
    // at the body's proxy first and the doomed static is retired afterwards. Clearing without this
    // test would cut the new link.
    if (part.collider && part.collider->proxy_ == p) {
      part.collider->proxy_ = nullptr;
      part.collider->part_ = -1;
    }
    part.collider = nullptr;
  }
  // Triggers carry their body's rigidbody too, so the test keeps a retiring trigger from detaching
  // the body's own proxy.
  if (p->rigidbody && p->rigidbody->proxy_ == p) p->rigidbody->proxy_ = nullptr;
  p->rigidbody = nullptr;
  p->bodyTransform = nullptr;
}

// Bullet lets go before proxies_ is cleared, because the proxies own the shapes and objects it
// refers to by plain pointer.
void BodyBuilder::ReleaseAll() {
  for (auto& p : proxies_) {
    w_.sync().Unwatch(p.get());
    w_.bullet().Remove(p.get());
  }
  bodies_.clear();
  statics_.clear();
  proxies_.clear();
}

}  // namespace lw::physics_detail
