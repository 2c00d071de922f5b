#include "platform/physics/physics_step.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

namespace lw::physics_detail {

namespace {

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
  SweepCallback(const BulletScene* scene, const Proxy* self, const btVector3& motion)
      : scene_(scene), self_(self), motion_(motion) {
    m_collisionFilterGroup = kQuery;
    m_collisionFilterMask = kStatic;  // bodies are swept against one by one
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ConvexResultCallback::needsCollision(proxy)) return false;
    const Proxy* other = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return other && other != self_ && !other->dead && scene_->LayersPair(self_, other);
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
  const BulletScene* scene_;
  const Proxy* self_;
  btVector3 motion_;
};

float HalfDiagonal(const glm::vec3& size) { return 0.5f * glm::length(size); }

}  // namespace

void Stepper::Run(float dt) {
  const std::vector<Proxy*>& bodies = w_.builder().bodies();
  for (Proxy* p : bodies) Integrate(p, dt);
  steps_ = ChooseSubSteps(dt);
  lastSubSteps_ = steps_;
  subDt_ = dt / static_cast<float>(steps_);
  const btScalar parts = static_cast<btScalar>(steps_);
  // The step's change of velocity is spread over the step as if it were always cut into
  // the world's most sub-steps, so a body moves the same however many it takes: each
  // sub-step of n adds (1/n + 1/most) / 2 of it before and (1/n - 1/most) / 2 after.
  const btScalar most = static_cast<btScalar>(std::clamp(w_.subSteps, 1, 16));
  const btScalar before = (1 / parts + 1 / most) / 2, after = (1 / parts - 1 / most) / 2;
  for (Proxy* p : bodies) {
    p->totalDv = p->stepDv;
    p->totalDw = p->stepDw;
    p->afterDv = p->stepDv * after;
    p->afterDw = p->stepDw * after;
    p->stepDv *= before;
    p->stepDw *= before;
    p->preStep =
        p->kinematic && p->kinematicMoving ? p->kinematicFrom : p->rigid()->getWorldTransform();
  }

  // Bodies with nothing solid within reach coast outside Bullet.
  coasting_.clear();
  for (Proxy* p : bodies) {
    if (!p->free || p->kinematic || !p->rigid()->isActive()) continue;
    p->coasting = true;
    p->savedState = p->rigid()->getActivationState();
    p->rigid()->forceActivationState(DISABLE_SIMULATION);
    coasting_.push_back(p);
  }

  for (subStep_ = 0; subStep_ < steps_; ++subStep_) {
    for (Proxy* p : bodies) {
      btRigidBody* b = p->rigid();
      if (p->kinematic) {
        if (p->kinematicMoving) {
          const btScalar t = static_cast<btScalar>(subStep_ + 1) / parts;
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
    w_.bullet().dynamics()->stepSimulation(subDt_, 0);  // AfterSubStep runs at its end
    if (steps_ == static_cast<int>(most)) continue;
    for (Proxy* p : bodies) {
      btRigidBody* b = p->rigid();
      if (p->kinematic || !b->isActive()) continue;
      b->setLinearVelocity(b->getLinearVelocity() + p->afterDv);
      b->setAngularVelocity(b->getAngularVelocity() + p->afterDw);
    }
  }
  for (Proxy* p : coasting_) Coast(p, dt);
  coasting_.clear();
  for (Proxy* p : bodies) WriteBack(p);
}

// v = (v + a*dt + g*dt) * max(0, 1 - drag*dt), and the same for the angular velocity;
// the change is handed to Bullet in equal parts before each sub-step.
void Stepper::Integrate(Proxy* p, float dt) {
  Rigidbody* rb = p->rigidbody;
  btRigidBody* b = p->rigid();
  p->stepDv = btVector3(0, 0, 0);
  p->stepDw = btVector3(0, 0, 0);
  p->targetV = glm::vec3(0.0f);
  p->targetW = glm::vec3(0.0f);
  const Rigidbody::Accumulated in = rb->pending_;
  rb->pending_ = {};
  const bool woken = in.any || rb->wakeRequested_;
  rb->wakeRequested_ = false;
  if (p->kinematic) return;
  if (!b->isActive() && !woken) return;
  if (woken) b->activate(true);

  const float mass = rb->mass;
  const glm::vec3 v0 = Frozen(rb->velocity_, rb->constraints, false);
  const glm::vec3 w0 = Frozen(rb->angularVelocity_, rb->constraints, true);
  const glm::vec3 g = rb->useGravity ? w_.gravity : glm::vec3(0.0f);
  glm::vec3 v1 =
      v0 + (in.force / mass + in.acceleration + g) * dt + in.impulse / mass + in.velocityChange;
  v1 *= std::max(0.0f, 1.0f - rb->drag * dt);

  glm::vec3 w1(0.0f);
  const bool turning = w0 != glm::vec3(0.0f) || in.torque != glm::vec3(0.0f) ||
                       in.angularImpulse != glm::vec3(0.0f) ||
                       in.angularAcceleration != glm::vec3(0.0f) ||
                       in.angularVelocityChange != glm::vec3(0.0f);
  if (turning) {  // else it stays at rest (traffic and the bike never turn)
    const glm::mat3 r = glm::mat3_cast(rb->transform()->rotation());
    const glm::vec3 inertia = glm::max(rb->inertia_, glm::vec3(1e-9f));
    const glm::mat3 invInertia =
        r *
        glm::mat3(glm::vec3(1 / inertia.x, 0, 0), glm::vec3(0, 1 / inertia.y, 0),
                  glm::vec3(0, 0, 1 / inertia.z)) *
        glm::transpose(r);
    w1 = w0 + invInertia * (in.torque * dt + in.angularImpulse) + in.angularAcceleration * dt +
         in.angularVelocityChange;
    w1 *= std::max(0.0f, 1.0f - rb->angularDrag * dt);
  }
  const float speed = glm::length(w1);
  if (speed > rb->maxAngularVelocity && speed > 0) w1 *= rb->maxAngularVelocity / speed;
  v1 = Frozen(v1, rb->constraints, false);
  w1 = Frozen(w1, rb->constraints, true);

  b->setLinearVelocity(ToBt(v0));
  b->setAngularVelocity(ToBt(w0));
  p->targetV = v1;
  p->targetW = w1;
  p->stepDv = ToBt(v1 - v0);  // split by the sub-step count once it is known
  p->stepDw = ToBt(w1 - w0);
}

// As many sub-steps as the body most in need of them asks for: a body asks only when it
// is near a solid and moves more than kSubStepShare of its size (along its motion) in the
// step; a body about to move further than it was looked ahead counts as near.
int Stepper::ChooseSubSteps(float dt) {
  const std::vector<Proxy*>& bodies = w_.builder().bodies();
  const int most = std::clamp(w_.subSteps, 1, 16);
  int steps = 1;
  for (Proxy* p : bodies) {
    p->free = false;
    if (p->dead) continue;
    if (!p->compound) {
      p->free = !p->kinematic && p->rigid()->isActive();  // nothing to touch
      continue;
    }
    glm::vec3 motion(0.0f);
    float turn = 0;
    if (p->kinematic) {
      if (!p->kinematicMoving) continue;
      motion = ToGlm(p->kinematicTo.getOrigin() - p->kinematicFrom.getOrigin());
      turn = p->kinematicFrom.getRotation().angleShortestPath(p->kinematicTo.getRotation());
    } else {
      if (!p->rigid()->isActive()) continue;
      motion = p->targetV * dt;
      turn = glm::length(p->targetW) * dt;
    }
    const float distance = glm::length(motion);
    const float reach = distance + turn * HalfDiagonal(p->size);
    float extent = std::min(p->size.x, std::min(p->size.y, p->size.z));
    if (distance > 1e-9f) {
      const glm::vec3 along = glm::abs(motion / distance);
      extent = std::max(extent, glm::dot(along, p->size));
    }
    const bool unknown = p->lookedAhead < 0 || reach > p->lookedAhead * 1.25f + 0.01f;
    if (!p->near && !unknown) {
      p->free = !p->kinematic;
      continue;
    }
    // Near a solid: what counts is how fast it moves against it (bodies pushing one
    // another along need no sub-steps), as seen at the last step and scaled to this one.
    float share = reach / std::max(extent, 1e-3f);
    if (unknown) {
      unforeseen_.push_back(p);
    } else {
      share = p->nearShare * std::max(1.0f, reach / std::max(p->lookedAhead, 1e-6f));
    }
    if (share <= kSubStepShare) continue;
    steps = std::max(steps, std::min(most, static_cast<int>(std::ceil(share / kSubStepShare))));
  }
  // A body whose motion was not foreseen (new, placed anew, sped up) may run into bodies
  // that thought themselves free: those within its reach stay in Bullet this step.
  for (Proxy* p : unforeseen_) {
    btVector3 lo, hi;
    p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), lo, hi);
    const glm::vec3 motion = p->kinematic
                                 ? ToGlm(p->kinematicTo.getOrigin() - p->kinematicFrom.getOrigin())
                                 : p->targetV * dt;
    Aabb box{ToGlm(lo), ToGlm(hi)};
    box.Add(box.Shifted(motion));
    const float turn =
        (p->kinematic ? 0.0f : glm::length(p->targetW) * dt) * 0.5f * glm::length(ToGlm(hi - lo));
    w_.index().Unfree(box.Grown(0.05f + turn), p);
  }
  unforeseen_.clear();
  return steps;
}

// A free body's whole step at once, exactly as Bullet would have moved it through the
// world's most sub-steps with nothing to touch: the velocity change in equal parts, each
// part followed by one integration of the placement.
void Stepper::Coast(Proxy* p, float dt) {
  btRigidBody* b = p->rigid();
  b->forceActivationState(p->savedState);
  p->coasting = false;
  // Its broadphase bounds are left where they were: nothing solid is near, and the body
  // is placed in Bullet's broadphase again as soon as it stops coasting.
  const int most = std::clamp(w_.subSteps, 1, 16);
  const btScalar sub = dt / static_cast<btScalar>(most);
  const btVector3 dv = p->totalDv / static_cast<btScalar>(most);
  const btVector3 dw = p->totalDw / static_cast<btScalar>(most);
  btVector3 v = b->getLinearVelocity(), w = b->getAngularVelocity();
  btTransform at = p->preStep;
  // Not turning, and the turn no longer changes by rounding: only the origin moves.
  bool settled = p->steady && w.isZero() && dw.isZero() && at.getBasis() == p->steadyBasis;
  for (int k = 0; k < most; ++k) {
    v += dv;
    w += dw;
    if (settled) {
      at.setOrigin(at.getOrigin() + v * sub);  // what integrateTransform does then
      continue;
    }
    btTransform next;
    btTransformUtil::integrateTransform(at, v, w, sub, next);
    settled = w.isZero() && next.getBasis() == at.getBasis();
    if (settled) {
      p->steady = true;
      p->steadyBasis = next.getBasis();
    }
    at = next;
  }
  if (settled && at.getBasis() == b->getWorldTransform().getBasis()) {
    // Not turned: what setCenterOfMassTransform does, but the inertia needs no update.
    b->setInterpolationLinearVelocity(b->getLinearVelocity());
    b->setInterpolationAngularVelocity(b->getAngularVelocity());
    b->setWorldTransform(at);
  } else {
    b->setCenterOfMassTransform(at);
  }
  b->setInterpolationWorldTransform(at);
  b->setLinearVelocity(v);
  b->setAngularVelocity(w);
  // At rest for long enough it falls asleep, as Bullet would have put it.
  const btScalar linear = b->getLinearSleepingThreshold(),
                 angular = b->getAngularSleepingThreshold();
  if (v.length2() < linear * linear && w.length2() < angular * angular) {
    if (b->wantsSleeping()) {
      b->setActivationState(ISLAND_SLEEPING);
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
    }
  } else {
    b->setDeactivationTime(0);
  }
}

void Stepper::AfterSubStep() {
  const std::vector<Proxy*>& bodies = w_.builder().bodies();
  for (Proxy* p : bodies) {
    if (!p->kinematic && p->compound && IsContinuous(p->rigidbody) && p->rigid()->isActive()) {
      SweepBack(p);
    }
  }
  w_.pairs().CollectContacts(subStep_);
}

// A fast body's shrunk shape is swept along this sub-step's motion; on a hit the body is
// put back to where its real shape just touches, and the solver takes the contact (with
// the velocity intact) in the next sub-step or step. The sweep runs against the solids
// where they are now, and against each moving body in that body's own frame, so that two
// bodies that crossed each other within the sub-step are caught too. Shapes shrunk by a
// margin larger than the solver's usual overlap never hit the ground they slide on.
void Stepper::SweepBack(Proxy* p) {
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
    SweepCallback cb(&w_.bullet(), p, motion);
    cb.m_closestHitFraction = best;
    w_.bullet().dynamics()->convexSweepTest(part.core.get(), from * child, to * child, cb);
    if (cb.hasHit() && cb.m_closestHitFraction < best) {
      best = cb.m_closestHitFraction;
      normal = cb.normal;
      margin = part.coreMargin;
    }
  }

  // Against the bodies, each in its own frame (so that one moving too is caught).
  const std::vector<Proxy*>& bodies = w_.builder().bodies();
  const Proxy* against = nullptr;
  const float reachP = HalfDiagonal(p->size) + motion.length();
  for (const Proxy* q : bodies) {
    if (q == p || q->dead || !q->compound || !w_.bullet().LayersPair(p, q)) continue;
    const btRigidBody* qb = q->rigid();
    const btTransform& qFrom = q->preSubStep;
    const btTransform& qTo = qb->getWorldTransform();
    const btVector3 qMotion = qTo.getOrigin() - qFrom.getOrigin();
    const float reach = reachP + HalfDiagonal(q->size) + qMotion.length();
    if ((qTo.getOrigin() - to.getOrigin()).length2() > reach * reach) continue;
    const btTransform qFromInv = qFrom.inverse(), qToInv = qTo.inverse();
    const btTransform relFrom = qFromInv * from, relTo = qToInv * to;
    const btVector3 relMotion = relTo.getOrigin() - relFrom.getOrigin();
    for (std::size_t i = 0; i < p->parts.size(); ++i) {
      const btTransform child = p->compound->getChildTransform(static_cast<int>(i));
      for (std::size_t j = 0; j < q->parts.size(); ++j) {
        const btTransform qChild = q->compound->getChildTransform(static_cast<int>(j));
        btVoronoiSimplexSolver simplex;
        btGjkConvexCast cast(p->parts[i].core.get(), q->parts[j].shape.get(), &simplex);
        btConvexCast::CastResult result;
        if (!cast.calcTimeOfImpact(relFrom * child, relTo * child, qChild, qChild, result))
          continue;
        if (result.m_fraction <= 0 || result.m_fraction >= best) continue;
        if (result.m_normal.dot(relMotion) >= -1e-6f * relMotion.length()) continue;
        best = result.m_fraction;
        normal = result.m_normal;  // in q's frame
        margin = p->parts[i].coreMargin;
        against = q;
      }
    }
  }
  if (best >= 1) return;
  constexpr float kSkin = 0.02f;  // left overlapping so the contact counts as a touch
  btTransform pose;
  if (against) {
    // Put where it touches the other body at the end of the sub-step, in that body's frame.
    const btTransform relFrom = against->preSubStep.inverse() * from;
    const btTransform relTo = against->rigid()->getWorldTransform().inverse() * to;
    const btScalar approach = -normal.dot(relTo.getOrigin() - relFrom.getOrigin());
    const btScalar back = approach > 0 ? (margin - kSkin) / approach : 0;
    pose = against->rigid()->getWorldTransform() *
           Between(relFrom, relTo, std::max<btScalar>(0, best - back));
  } else {
    const btScalar approach = -normal.dot(motion);
    const btScalar back = approach > 0 ? (margin - kSkin) / approach : 0;
    pose = Between(from, to, std::max<btScalar>(0, best - back));
  }
  b->setCenterOfMassTransform(pose);
  b->setInterpolationWorldTransform(pose);
}

void Stepper::WriteBack(Proxy* p) {
  Rigidbody* rb = p->rigidbody;
  btRigidBody* b = p->rigid();
  Transform* t = p->bodyTransform;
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
    static const btMatrix3x3 kUnturned = btMatrix3x3::getIdentity();
    const glm::quat rot =
        pose.getBasis() == kUnturned ? glm::quat(1, 0, 0, 0) : ToGlm(pose.getRotation());
    t->SetPosition(ToGlm(pose.getOrigin()) - rot * p->com);
    t->SetRotation(rot);
    rb->velocity_ = ToGlm(b->getLinearVelocity());
    rb->angularVelocity_ = ToGlm(b->getAngularVelocity());
  }
  p->writtenPos = t->position();
  p->writtenRot = t->rotation();
}

}  // namespace lw::physics_detail
