// Before each step: body settings (mass, constraints, the kinematic switch, sleep
// requests) and placement of everything where the scene says it is now.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace lw::physics_detail {

namespace {

bool Finite(float f) { return std::isfinite(f); }

}  // namespace

void World::PlaceBodyFromTransform(Proxy* p) {
  const Transform* t = p->rigidbody->transform();
  const glm::vec3 pos = t->position();
  const glm::quat rot = t->rotation();
  const btTransform pose = ToBt(pos + rot * p->com, rot);
  btRigidBody* b = p->rigid();
  b->setCenterOfMassTransform(pose);
  b->setInterpolationWorldTransform(pose);
  p->writtenPos = pos;
  p->writtenRot = rot;
  if (b->getBroadphaseHandle()) world_->updateSingleAabb(b);
}

// ---------------------------------------------------------------------------------------
// Settings and placement before a step

void World::SetKinematic(Proxy* p, bool kinematic) {
  Rigidbody* rb = p->rigidbody;
  btRigidBody* b = p->rigid();
  RemoveFromBullet(p);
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
  AddToBullet(p);
}

void World::Validate(Rigidbody* rb) {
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

void World::ApplySettings(Proxy* p) {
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

void World::SyncScene(bool forStep) {
  for (auto& owned : proxies_) {
    Proxy* p = owned.get();
    if (p->dead) continue;
    int layer = p->layer;
    if (p->kind == Kind::Body) {
      layer = p->rigidbody->gameObject()->layer;
    } else if (p->parts[0].collider) {
      layer = p->parts[0].collider->gameObject()->layer;
    }
    if (layer != p->layer) {
      p->layer = layer;
      if (anyIgnoredLayers_) pairsDirty_ = true;
    }
    if (p->kind != Kind::Body) {
      if (p->body) continue;  // follows its body
      const Collider* c = p->parts[0].collider;
      const glm::vec3 pos = c->transform()->TransformPoint(c->center);
      const glm::quat rot = c->transform()->rotation();
      if (pos == p->placedPos && rot == p->placedRot) continue;
      if (p->kind == Kind::Static) WakeNear(p->object.get());
      p->placedPos = pos;
      p->placedRot = rot;
      p->object->setWorldTransform(ToBt(pos, rot));
      world_->updateSingleAabb(p->object.get());
      if (p->kind == Kind::Static) WakeNear(p->object.get());
      continue;
    }

    Rigidbody* rb = p->rigidbody;
    ApplySettings(p);
    btRigidBody* b = p->rigid();
    Transform* t = rb->transform();

    // Colliders that moved under the body (or a new centre of mass) re-lay the compound.
    bool relaid = rb->comChanged_;
    for (Part& part : p->parts) {
      glm::vec3 rp;
      glm::quat rr;
      RelativePose(part.collider, t, rp, rr);
      if (rp != part.relPos || rr != part.relRot) {
        part.relPos = rp;
        part.relRot = rr;
        relaid = true;
      }
    }
    for (Proxy* trig : p->triggers) {
      Part& part = trig->parts[0];
      RelativePose(part.collider, t, part.relPos, part.relRot);
    }
    if (relaid) {
      rb->comChanged_ = false;
      UpdateMassProperties(p);
    }

    if (!p->kinematic && rb->movePosition_) t->SetPosition(*rb->movePosition_);
    if (!p->kinematic && rb->moveRotation_) t->SetRotation(*rb->moveRotation_);
    if (!p->kinematic) {
      rb->movePosition_.reset();
      rb->moveRotation_.reset();
    }
    const bool teleported = t->position() != p->writtenPos || t->rotation() != p->writtenRot;
    if (teleported || relaid) {
      PlaceBodyFromTransform(p);
      if (!p->kinematic) b->activate(true);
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
  }
  if (pairsDirty_) RefreshAllPairs();
}

void World::SyncTransforms() {
  if (busy_) return;
  CheckForChanges();
  Flush();
  SyncScene(false);
  for (Proxy* p : bodies_) {
    if (!p->dead) FollowBody(p);
  }
}

}  // namespace lw::physics_detail
