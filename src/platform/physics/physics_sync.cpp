#include "platform/physics/physics_sync.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace lw::physics_detail {

namespace {

bool Finite(float f) { return std::isfinite(f); }

}  // namespace

void PlacementSync::PlaceBodyFromTransform(Proxy* p) {
  const Transform* t = p->bodyTransform;
  const glm::vec3 pos = t->position();
  const glm::quat rot = t->rotation();
  const btTransform pose = ToBt(pos + rot * p->com, rot);
  btRigidBody* b = p->rigid();
  b->setCenterOfMassTransform(pose);
  b->setInterpolationWorldTransform(pose);
  p->writtenPos = pos;
  p->writtenRot = rot;
  p->replaced = true;
  w_.index().MarkReplaced();
  if (b->getBroadphaseHandle()) w_.bullet().dynamics()->updateSingleAabb(b);
}

// ---------------------------------------------------------------------------------------
// Settings and placement before a step

void PlacementSync::SetKinematic(Proxy* p, bool kinematic) {
  Rigidbody* rb = p->rigidbody;
  btRigidBody* b = p->rigid();
  w_.bullet().Remove(p);
  if (kinematic) {
    b->setMassProps(0, btVector3(0, 0, 0));
    b->setCollisionFlags((b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                         ~btCollisionObject::CF_STATIC_OBJECT);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setInterpolationWorldTransform(b->getWorldTransform());
    b->setActivationState(DISABLE_DEACTIVATION);
    rb->velocity_ = glm::vec3(0.0f);
    rb->angularVelocity_ = glm::vec3(0.0f);
  } else {
    b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b->setMassProps(std::max(rb->mass, 1e-6f), ToBt(rb->inertia_));
    b->updateInertiaTensor();
    p->appliedMass = rb->mass;
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->forceActivationState(ACTIVE_TAG);
    b->setDeactivationTime(0);
    rb->velocity_ = glm::vec3(0.0f);
    rb->angularVelocity_ = glm::vec3(0.0f);
  }
  p->kinematic = kinematic;
  p->kinematicMoving = false;
  w_.bullet().Add(p);
}

void PlacementSync::Validate(Rigidbody* rb) {
  const std::string& name = rb->gameObject()->name;
  if (!Finite(rb->mass) || rb->mass <= 0) {
    Log::Warning("Rigidbody on '" + name + "': mass must be above 0; using 1");
    rb->mass = 1;
  }
  if (!Finite(rb->drag) || rb->drag < 0) {
    Log::Warning("Rigidbody on '" + name + "': drag must be 0 or more; using 0");
    rb->drag = 0;
  }
  if (!Finite(rb->angularDrag) || rb->angularDrag < 0) {
    Log::Warning("Rigidbody on '" + name + "': angular drag must be 0 or more; using 0.05");
    rb->angularDrag = 0.05f;
  }
  if (!Finite(rb->maxAngularVelocity) || rb->maxAngularVelocity < 0) {
    Log::Warning("Rigidbody on '" + name + "': max angular velocity must be 0 or more; using 7");
    rb->maxAngularVelocity = Rigidbody::kDefaultMaxAngularVelocity;
  }
}

void PlacementSync::ApplySettings(Proxy* p) {
  Rigidbody* rb = p->rigidbody;
  Validate(rb);
  if (rb->isKinematic != p->kinematic && p->rigid()->getBroadphaseHandle()) {
    SetKinematic(p, rb->isKinematic);
  }
  btRigidBody* b = p->rigid();
  if (!p->kinematic && rb->mass != p->appliedMass) {
    const glm::vec3 unit = rb->inertia_ / std::max(p->appliedMass, 1e-6f);
    rb->inertia_ = unit * rb->mass;
    b->setMassProps(rb->mass, ToBt(rb->inertia_));
    b->updateInertiaTensor();
    p->appliedMass = rb->mass;
  }
  if (rb->constraints != p->appliedConstraints) {
    auto free = [&](RigidbodyConstraints f) {
      return HasConstraint(rb->constraints, f) ? 0.0f : 1.0f;
    };
    b->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                 free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
    b->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                  free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
    p->appliedConstraints = rb->constraints;
  }
  if (rb->sleepRequested_) {
    rb->sleepRequested_ = false;
    if (!p->kinematic) {
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
      b->setActivationState(ISLAND_SLEEPING);
      rb->velocity_ = glm::vec3(0.0f);
      rb->angularVelocity_ = glm::vec3(0.0f);
    }
  }
}

// Whether a part's collider was edited (size, centre, trigger flag, scale) or moved in the
// hierarchy since the part was built. Scale is multiplied root first, as lossyScale() does.
bool PartChanged(const Part& part) {
  const Collider* c = part.collider;
  if (!c) return false;  // it left; its removal rebuilt what needed it
  if (!SameChain(part.chain, c->transform())) return true;
  const ShapeKey& k = part.key;
  if (c->isTrigger != k.trigger || c->center != k.center) return true;
  switch (c->shape()) {
    case Collider::Shape::Box:
      if (static_cast<const BoxCollider*>(c)->size != k.dims) return true;
      break;
    case Collider::Shape::Sphere:
      if (glm::vec3(static_cast<const SphereCollider*>(c)->radius, 0, 0) != k.dims) return true;
      break;
    case Collider::Shape::Capsule: {
      auto* cap = static_cast<const CapsuleCollider*>(c);
      if (glm::vec3(cap->radius, cap->height, static_cast<float>(cap->direction)) != k.dims)
        return true;
      break;
    }
  }
  glm::vec3 scale = part.chain.back()->localScale();
  for (std::size_t i = part.chain.size() - 1; i-- > 0;) scale = scale * part.chain[i]->localScale();
  return glm::abs(scale) != k.scale;
}

// One proxy's settings and placement before a step. Returns true (and leaves the proxy as
// it is) when one of its colliders changed shape or place in the hierarchy: the caller
// flushes and syncs what was rebuilt.
bool PlacementSync::SyncProxy(Proxy* p, bool forStep) {
  if (p->dead) return false;
  if (p->kind != Kind::Body) {
    if (p->body) return false;  // follows its body
    Part& part = p->parts[0];
    const Collider* c = part.collider;
    if (!c) return false;
    // The layer matters to the broadphase only while some layers ignore others.
    if (w_.bullet().anyIgnoredLayers() && c->gameObject()->layer != p->layer) {
      p->layer = c->gameObject()->layer;
      w_.bullet().pairsDirty = true;
    }
    if (Unchanged(part)) return false;
    if (PartChanged(part)) {
      w_.registry().Queue(part.collider);
      return true;
    }
    Note(part);
    const Transform* t = c->transform();
    const glm::vec3 pos = t->TransformPoint(c->center);
    const glm::quat rot = t->rotation();
    if (pos == p->placedPos && rot == p->placedRot) return false;
    if (p->kind == Kind::Static) w_.bullet().WakeNear(p->object.get());
    p->placedPos = pos;
    p->placedRot = rot;
    p->placement = ToPlacement(pos, rot);
    w_.index().IndexStatic(p);
    if (p->kind == Kind::Static) {
      p->object->setWorldTransform(ToBt(pos, rot));
      w_.bullet().dynamics()->updateSingleAabb(p->object.get());
      w_.bullet().WakeNear(p->object.get());
    }
    return false;
  }

  // Parts whose chain and fields are as they were need no look.
  bool moved = false;
  for (const Part& part : p->parts) {
    if (Unchanged(part)) continue;
    if (PartChanged(part)) {
      w_.registry().Queue(part.collider);
      return true;
    }
    moved = true;
  }
  for (const Proxy* trig : p->triggers) {
    if (Unchanged(trig->parts[0])) continue;
    if (PartChanged(trig->parts[0])) {
      w_.registry().Queue(trig->parts[0].collider);
      return true;
    }
    moved = true;
  }

  Rigidbody* rb = p->rigidbody;
  if (w_.bullet().anyIgnoredLayers() && rb->gameObject()->layer != p->layer) {
    p->layer = rb->gameObject()->layer;
    w_.bullet().pairsDirty = true;
  }
  ApplySettings(p);
  btRigidBody* b = p->rigid();
  Transform* t = p->bodyTransform;

  // Colliders that moved under the body (or a new centre of mass) re-lay the compound.
  bool relaid = rb->comChanged_;
  for (Part& part : p->parts) {
    if (!moved || Unchanged(part)) continue;
    glm::vec3 rp;
    glm::quat rr;
    RelativePose(part.collider, t, rp, rr);
    Note(part);
    if (rp != part.relPos || rr != part.relRot) {
      part.relPos = rp;
      part.relRot = rr;
      relaid = true;
    }
  }
  for (Proxy* trig : p->triggers) {
    Part& part = trig->parts[0];
    if (!moved || Unchanged(part)) continue;
    RelativePose(part.collider, t, part.relPos, part.relRot);
    Note(part);
  }
  if (relaid) {
    rb->comChanged_ = false;
    w_.builder().UpdateMassProperties(p);
  }

  if (!p->kinematic && rb->movePosition_) t->SetPosition(*rb->movePosition_);
  if (!p->kinematic && rb->moveRotation_) t->SetRotation(*rb->moveRotation_);
  if (!p->kinematic) {
    rb->movePosition_.reset();
    rb->moveRotation_.reset();
  }
  const bool teleported = t->position() != p->writtenPos || t->rotation() != p->writtenRot;
  if (teleported || relaid) {
    const btTransform was = b->getWorldTransform();
    PlaceBodyFromTransform(p);
    if (!p->kinematic) b->activate(true);
    // The look-ahead reaches that much less far from where it is now (game code often
    // nudges a body back onto its line every frame).
    const btTransform& now = b->getWorldTransform();
    const float moved =
        (now.getOrigin() - was.getOrigin()).length() +
        was.getRotation().angleShortestPath(now.getRotation()) * 0.5f * glm::length(p->size);
    p->lookedAhead = p->lookedAhead >= moved ? p->lookedAhead - moved : -1;
  }
  if (forStep) p->kinematicMoving = false;
  // Kinematic targets are taken by the step that glides there.
  if (forStep && p->kinematic && (rb->movePosition_ || rb->moveRotation_)) {
    const glm::vec3 pos = rb->movePosition_.value_or(t->position());
    const glm::quat rot = glm::normalize(rb->moveRotation_.value_or(t->rotation()));
    rb->movePosition_.reset();
    rb->moveRotation_.reset();
    p->kinematicFrom = b->getWorldTransform();
    p->kinematicTo = ToBt(pos + rot * p->com, rot);
    p->kinematicMoving = true;
  }
  return false;
}

// Returns whether anything was rebuilt on the way. Statics are looked at only when they
// are pending (moved, new, or not watched), unless all are asked for or layers are followed.
bool PlacementSync::SyncScene(bool forStep, bool allStatics) {
  bool changed = false;
  std::vector<Proxy*>& statics = spare_;
  if (allStatics || w_.bullet().anyIgnoredLayers()) {
    for (Proxy* p : pending_) p->pending = false;
    pending_.clear();
    statics = w_.builder().statics();
  } else {
    statics.swap(pending_);
    for (Proxy* p : unwatched_) {
      if (!p->pending) statics.push_back(p);
    }
    // In the order they were made, as a pass over every static would take them.
    std::sort(statics.begin(), statics.end(),
              [](const Proxy* a, const Proxy* b) { return a->serial < b->serial; });
    for (Proxy* p : statics) p->pending = false;
  }
  // Most proxies need only a look at memory spread over the heap (collider, transforms):
  // the next ones' is asked for early, in stages, so the looks overlap. Statics first,
  // then bodies (each with the triggers riding on it).
  const std::vector<Proxy*>& bodies = w_.builder().bodies();
  for (const std::vector<Proxy*>* list : {&std::as_const(statics), &bodies}) {
    const std::size_t n = list->size();
    Proxy* const* at = list->data();
    for (std::size_t i = 0; i < n; ++i) {
      if (i + 8 < n) __builtin_prefetch(at[i + 8]);
      if (i + 4 < n) __builtin_prefetch(at[i + 4]->parts.data());
      if (i + 2 < n && !at[i + 2]->parts.empty()) {
        const Part& ahead = at[i + 2]->parts[0];
        __builtin_prefetch(ahead.collider);
        __builtin_prefetch(ahead.head[0].t);
      }
      Proxy* p = at[i];
      changed = SyncProxy(p, forStep) || changed;
      p->fresh = false;
    }
  }
  statics.clear();
  if (changed) {
    w_.builder().Flush();
    // What that flush built (and bodies it regrouped) have not been placed yet.
    const auto& proxies = w_.builder().proxies();
    for (std::size_t i = 0; i < proxies.size(); ++i) {
      Proxy* p = proxies[i].get();
      if (!p->fresh) continue;
      SyncProxy(p, forStep);
      p->fresh = false;
    }
  }
  if (w_.bullet().pairsDirty) w_.bullet().RefreshPairs(w_.builder().proxies());
  w_.index().ProcessIndex();
  return changed;
}

// ---------------------------------------------------------------------------------------
// Statics at rest: each one's transform is watched, so a placement pass looks only at
// those that moved (or are new) instead of at every static of the scene.

void PlacementSync::Watch(Proxy* p) {
  Transform* t = p->parts[0].collider->transform();
  if (t->Watch(this)) {
    p->watched = t;
    watchedBy_.emplace(t, p);
  } else {
    unwatched_.push_back(p);  // another world watches it: looked at every pass
  }
}

void PlacementSync::Unwatch(Proxy* p) {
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

void PlacementSync::TransformChanged(Transform* t) {
  auto [from, to] = watchedBy_.equal_range(t);
  for (auto it = from; it != to; ++it) MarkPending(it->second);
}

void PlacementSync::MarkPending(Proxy* p) {
  if (p->pending || p->dead) return;
  p->pending = true;
  pending_.push_back(p);
}

void PlacementSync::DropRetired() {
  for (std::vector<Proxy*>* list : {&pending_, &unwatched_}) {
    list->erase(std::remove_if(list->begin(), list->end(), [](Proxy* p) { return p->retired; }),
                list->end());
  }
}

}  // namespace lw::physics_detail
