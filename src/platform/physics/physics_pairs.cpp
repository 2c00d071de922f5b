/*
 * Turns the pairs touching in a step into enter and exit events by comparing them with the pairs
 * of the step before. BeginStep empties the step's records, CollectContacts and NoteTrigger fill
 * them, and MakeEvents builds the events and keeps the records for the next comparison. Pairs are
 * keyed with the smaller id first, so the order in which two shapes are found does not matter.
 * Enter events point at their record's delivered flag, which is carried along while the pair lasts
 * and decides whether a trigger exit is made.
 */
#include "platform/physics/physics_pairs.h"

#include <algorithm>

#include "platform/physics/physics_internal.h"

namespace lw::physics_detail {

// The previous step's records stay, since MakeEvents compares against them.
void PairTracker::BeginStep() {
  events_.clear();
  contacts_.clear();
  triggers_.clear();
}

void PairTracker::CollectContacts(int subStep) {
  btCollisionDispatcher* dispatcher = w_.bullet().dispatcher();
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    Proxy* p0 = ProxyOf(m->getBody0());
    Proxy* p1 = ProxyOf(m->getBody1());
    if (!p0 || !p1 || p0->dead || p1->dead) continue;
    if (p0->coasting || p1->coasting) continue;  // free of everything: old points only
    // With owner ids 9 and 4 the bodies change places and the key is {4, 9}. From here on,
    // whatever Bullet gives for body 0 or 1 must be picked by swap.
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
    // Still negative on a record just made. Colliders, bodies and velocities come from the first
    // manifold; further manifolds and sub-steps of the same pair just add to it.
    if (r.subStep < 0) {
      const btManifoldPoint& first = m->getContactPoint(0);
      Collider* ca = PartCollider(pa, swap ? first.m_index1 : first.m_index0);
      Collider* cb = PartCollider(pb, swap ? first.m_index0 : first.m_index1);
      if (!ca || !cb) {
        // The record was made just above; left in, it would count as a contact without colliders.
        contacts_.erase(it);
        continue;
      }
      r.colliderA = ca;
      r.colliderB = cb;
      r.bodyA = pa->kind == Kind::Body ? pa->rigidbody : nullptr;
      r.bodyB = pb->kind == Kind::Body ? pb->rigidbody : nullptr;
      auto velocity = [](const Proxy* p) {
        if (p->kind != Kind::Body) return glm::vec3(0.0f);
        // A dynamic body reports the stored preLinear, as the velocity Bullet holds now may
        // already have been changed by this contact.
        return ToGlm(p->kinematic ? p->rigid()->getLinearVelocity() : p->preLinear);
      };
      r.velocityA = velocity(pa);
      r.velocityB = velocity(pb);
      r.subStep = subStep;
    }
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      const glm::vec3 n = ToGlm(pt.m_normalWorldOnB) * sign;  // from B toward A
      // Summed over all sub-steps, hence ahead of the check below, which limits the points to the
      // sub-step that made the record.
      r.impulseOnA += n * static_cast<float>(pt.getAppliedImpulse());
      if (r.subStep != subStep) continue;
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

// Records ids rather than pointers, as a collider may be gone by the time its exit is made;
// MakeEvents looks them up again. A missing body counts as 0.
void PairTracker::NoteTrigger(const Part& a, const Proxy* pa, const Part& b, const Proxy* pb) {
  std::uint64_t ia = a.collider->instanceId(), ib = b.collider->instanceId();
  std::uint64_t ba = pa->rigidbody ? pa->rigidbody->instanceId() : 0;
  std::uint64_t bb = pb->rigidbody ? pb->rigidbody->instanceId() : 0;
  if (ia > ib) {
    std::swap(ia, ib);
    // The body ids change places along with the collider ids, so each stays with its own collider.
    std::swap(ba, bb);
  }
  triggers_.push_back({{ia, ib}, ba, bb, false});
}

// Events come in a fixed order: trigger exits, trigger enters, collision exits, collision enters.
void PairTracker::MakeEvents() {
  using Type = Event::Type;
  std::sort(triggers_.begin(), triggers_.end());
  auto resolve = [this](Event& e, const TriggerPair& pair) {
    e.colliderA = w_.registry().KnownCollider(pair.key.first);
    e.colliderB = w_.registry().KnownCollider(pair.key.second);
    e.bodyA = w_.registry().KnownBody(pair.bodyA);
    e.bodyB = w_.registry().KnownBody(pair.bodyB);
  };
  // Both lists are sorted by key: walk them side by side.
  std::size_t j = 0;
  // Previous keys {2,5} and {3,4} against {3,4} now: the walk stops at {3,4} for the first one,
  // finds no match and makes an exit for {2,5}; the second matches and goes on.
  for (const TriggerPair& prev : prevTriggers_) {
    while (j < triggers_.size() && triggers_[j].key < prev.key) ++j;
    if (j < triggers_.size() && triggers_[j].key == prev.key) continue;
    if (!prev.delivered) continue;  // nobody heard the enter: nobody hears the exit
    Event e;
    e.type = Type::TriggerExit;
    resolve(e, prev);
    if (!e.colliderA || !e.colliderB) continue;  // removed altogether
    e.wasDelivered = true;
    events_.push_back(std::move(e));
  }
  j = 0;
  for (TriggerPair& rec : triggers_) {
    while (j < prevTriggers_.size() && prevTriggers_[j].key < rec.key) ++j;
    if (j < prevTriggers_.size() && prevTriggers_[j].key == rec.key) {
      // Carried from step to step, so an exit many steps later still knows whether its enter was
      // delivered.
      rec.delivered = prevTriggers_[j].delivered;
      continue;
    }
    Event e;
    e.type = Type::TriggerEnter;
    resolve(e, rec);
    // Points into triggers_, so nothing may be added to or sorted in that list from here on.
    e.delivered = &rec.delivered;
    events_.push_back(std::move(e));
  }
  // Unlike a trigger exit, this one is made even if the enter was not delivered; wasDelivered
  // passes that on.
  for (auto& [key, prev] : prevContacts_) {
    if (contacts_.count(key)) continue;
    Event e;
    e.type = Type::CollisionExit;
    e.colliderA = prev.colliderA;
    e.colliderB = prev.colliderB;
    e.bodyA = prev.bodyA;
    e.bodyB = prev.bodyB;
    // Read now, as the ended contact has no record in this step. Without a body the velocity keeps
    // its default.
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
  // The trigger records move with their buffer, and the contact records node by node, so
  // the `delivered` pointers above stay valid.
  prevTriggers_.swap(triggers_);
  // After the swap this holds the records of the step before, which are no longer needed.
  triggers_.clear();
  prevContacts_ = std::move(contacts_);
  // A moved-from container may hold anything, so it is emptied explicitly.
  contacts_.clear();
}

}  // namespace lw::physics_detail
