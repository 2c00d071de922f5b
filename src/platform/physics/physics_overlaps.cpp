/*
 * Keeps the world's shapes in lists sorted along z and sweeps them to find which triggers touch
 * something and which moving bodies have a solid within reach. Statics queue in IndexStatic and
 * enter their lists in ProcessIndex, which FindTriggerPairs runs before its sweep. Moving shapes
 * are bounded by UpdateMoving around a step and by RefreshMoving between steps; both leave moving_
 * sorted, which the sweep, Unfree and RaycastMoving rely on. Candidate pairs pass a bounds check,
 * then an exact test at one or more points of the step, and the touching ones go to the pair
 * tracker.
 */
#include "platform/physics/physics_overlaps.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

namespace lw::physics_detail {

namespace {

// Beyond Bullet's contact breaking distance (0.02), so a body not near anything has no
// contact points left; short of the few centimetres traffic glides above the road.
constexpr float kReachMargin = 0.025f;
// Caps the exact tests spent on one pair. Once the relative motion exceeds 16 times the combined
// size, the samples lie further apart than half that size.
constexpr int kMostSamples = 32;

// The body's placement is that of its centre of mass, so com is taken off the part's offset before
// turning it. Unturned body at y 10, com y 1, part at y 3: the part ends up at y 12.
Placement Compose(const Placement& body, const Part& part, const glm::vec3& com) {
  const glm::vec3 pos = body.pos + body.rot * (part.relPos - com);
  if (part.relRot == glm::quat(1, 0, 0, 0)) return {pos, body.rot};
  return {pos, body.rot * glm::mat3_cast(part.relRot)};
}

btTransform ToBtTransform(const Placement& p) {
  const glm::mat3& m = p.rot;
  // glm indexes column first while btMatrix3x3 takes its values row by row, so m[1][0] (column 1,
  // row 0) is the second value of the first row.
  const btMatrix3x3 basis(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2],
                          m[2][2]);
  return btTransform(basis, ToBt(p.pos));
}

// Position and rotation are blended separately: the origin runs along a straight line while the
// body turns at an even rate. t = 0 gives a, t = 1 gives b.
btTransform Between(const btTransform& a, const btTransform& b, btScalar t) {
  btTransform out;
  out.setOrigin(a.getOrigin().lerp(b.getOrigin(), t));
  out.setRotation(a.getRotation().slerp(b.getRotation(), t));
  return out;
}

// An inside-out box, so that the first box added replaces it entirely. lo.x > hi.x marks bounds to
// which nothing was added, which UpdateMoving checks for.
Aabb Empty() {
  constexpr float inf = std::numeric_limits<float>::infinity();
  return {glm::vec3(inf), glm::vec3(-inf)};
}

// Points of the step to test a pair at: enough that their relative motion between two
// points stays within half their combined size along it.
// How far two bodies (or a body and a static shape, size b) moved against each other in
// the step, per the smaller one's size along that motion; turning counts as motion too.
float RelativeShare(const Proxy* a, const glm::vec3& sizeB, const glm::vec3& shiftB, float turnB) {
  const glm::vec3 rel = a->shift - shiftB;
  const float d = glm::length(rel);
  // reach is the length of the shift plus the turning part (see UpdateMoving), so taking the shift
  // off leaves the turning alone.
  const float turnA = a->reach - glm::length(a->shift);
  // Without a direction of motion the three sides count a third each, giving the mean size.
  glm::vec3 along(1.0f / 3.0f);
  if (d > 1e-9f) along = glm::abs(rel / d);
  const float extent = std::min(glm::dot(along, a->size), glm::dot(along, sizeB));
  // The floor keeps a flat shape or a body without a size yet from dividing by zero. A relative
  // motion of 1 without turning against a smaller size of 2 gives 0.5.
  return (d + turnA + turnB) / std::max(extent, 1e-3f);
}

// How many points of the step to test a pair at. A motion of 3 with a combined size of 2 along it
// allows gaps of 1, so 3 samples; a motion of 1 or less needs just the end of the step.
int Samples(const glm::vec3& motion, const Aabb& a, const Aabb& b) {
  const float d = glm::length(motion);
  if (d < 1e-6f) return 1;
  const glm::vec3 along = glm::abs(motion / d);
  const float extent = glm::dot(along, (a.hi - a.lo) + (b.hi - b.lo));
  if (d <= 0.5f * extent) return 1;
  return std::min(kMostSamples, static_cast<int>(std::ceil(d / std::max(0.5f * extent, 1e-3f))));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The static lists

void StaticList::Insert(Proxy* p, const Aabb& box) {
  // The same length test sorts a box into its list here, in Append and in Erase; the three must
  // agree or Erase looks in the wrong list.
  if (box.hi.z - box.lo.z > kLong) {
    long_.push_back({box, p});
    return;
  }
  // Lookups start this far before their range, so it must be no less than the longest sorted box.
  // Erase leaves it as it is: too large a value costs time but misses nothing.
  maxLength_ = std::max(maxLength_, box.hi.z - box.lo.z);
  auto it = std::upper_bound(sorted_.begin(), sorted_.end(), box.lo.z,
                             [](float z, const Entry& e) { return z < e.box.lo.z; });
  sorted_.insert(it, {box, p});
}

// box must be exactly the one the proxy was listed with: it picks the list and, by its lo.z, the
// place in it.
void StaticList::Erase(Proxy* p, const Aabb& box) {
  if (box.hi.z - box.lo.z > kLong) {
    auto it =
        std::find_if(long_.begin(), long_.end(), [p](const Entry& e) { return e.proxy == p; });
    // The long list has no order to keep, so the last entry fills the gap.
    if (it != long_.end()) {
      *it = long_.back();
      long_.pop_back();
    }
    return;
  }
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), box.lo.z,
                             [](const Entry& e, float z) { return e.box.lo.z < z; });
  // Several entries may start at the same z, so the whole run of equals is searched for the proxy.
  for (; it != sorted_.end() && it->box.lo.z == box.lo.z; ++it) {
    if (it->proxy == p) {
      sorted_.erase(it);
      return;
    }
  }
}

void StaticList::Clear() {
  sorted_.clear();
  long_.clear();
  maxLength_ = 0;
}

// Leaves sorted_ out of order; Sort must follow before the next lookup, since lookups search by z.
void StaticList::Append(Proxy* p, const Aabb& box) {
  if (box.hi.z - box.lo.z > kLong) {
    long_.push_back({box, p});
  } else {
    maxLength_ = std::max(maxLength_, box.hi.z - box.lo.z);
    sorted_.push_back({box, p});
  }
}

void StaticList::Sort() {
  std::sort(sorted_.begin(), sorted_.end(),
            [](const Entry& a, const Entry& b) { return a.box.lo.z < b.box.lo.z; });
}

void OverlapIndex::IndexStatic(Proxy* p) {
  // The flag means "already queued", so a proxy moved several times before the next ProcessIndex
  // is in the queue once.
  if (p->reindex) return;
  p->reindex = true;
  reindex_.push_back(p);
}

// A few statics are put in their place one by one; many (a road segment laid ahead, its
// coins brought back) rebuild the lists in one sort.
void OverlapIndex::ProcessIndex() {
  if (reindex_.empty()) return;
  auto place = [](Proxy* p) {
    p->reindex = false;
    // The bounds are kept on the proxy because Erase later needs the very box the entry was listed
    // with.
    p->indexed = BoundsOf(p->parts[0].desc, p->placement);
    // Just for a box without any rotation do the bounds equal the shape, which lets TestStaticPair
    // compare bounds instead of shapes.
    p->aligned =
        p->parts[0].desc.type == Collider::Shape::Box && p->placement.rot == glm::mat3(1.0f);
    p->indexList = p->kind == Kind::Static ? 0 : 1;
  };
  if (reindex_.size() <= 8) {
    for (Proxy* p : reindex_) {
      if (p->retired || !p->reindex) continue;
      // Must come before place, which overwrites the old bounds and list number that the removal
      // goes by.
      UnindexStatic(p);
      place(p);
      (p->indexList == 0 ? staticSolids_ : staticTriggers_).Insert(p, p->indexed);
    }
  } else {
    for (Proxy* p : reindex_) p->reindex = p->reindex && !p->retired;
    staticSolids_.Clear();
    staticTriggers_.Clear();
    // The lists were emptied, so statics that did not change go back in too, with the bounds they
    // already have; just the queued ones are bounded again.
    for (Proxy* p : w_.builder().statics()) {
      if (p->retired) continue;
      if (p->reindex) place(p);
      // Neither queued nor listed: it stays out.
      if (p->indexList < 0) continue;
      (p->indexList == 0 ? staticSolids_ : staticTriggers_).Append(p, p->indexed);
    }
    staticSolids_.Sort();
    staticTriggers_.Sort();
  }
  reindex_.clear();
}

void OverlapIndex::UnindexStatic(Proxy* p) {
  // Makes a second removal, or one of a proxy that was never listed, do nothing.
  if (p->indexList < 0) return;
  (p->indexList == 0 ? staticSolids_ : staticTriggers_).Erase(p, p->indexed);
  p->indexList = -1;
}

// ---------------------------------------------------------------------------------------
// The moving list

void OverlapIndex::RelistMoving() {
  // New entries go to the end, unsorted and marked stale; callers must place them and sort before
  // the list is searched. The listed flags keep a shape from being entered twice.
  if (!movingDirty_) return;
  movingDirty_ = false;
  auto add = [this](Proxy* proxy, Proxy* body, int part, bool trigger) {
    MovingEntry e;
    e.proxy = proxy;
    e.body = body;
    e.part = part;
    e.trigger = trigger;
    e.stale = true;
    moving_.push_back(e);
  };
  for (Proxy* p : w_.builder().bodies()) {
    if (p->dead) continue;
    if (!p->listed) {
      p->listed = true;
      // Each solid part gets an entry of its own, so a long body made of small parts is not swept
      // as one large box.
      if (p->compound) {
        for (int i = 0; i < static_cast<int>(p->parts.size()); ++i) add(p, p, i, false);
      }
    }
    for (Proxy* t : p->triggers) {
      if (t->listed) continue;
      t->listed = true;
      add(t, p, 0, true);
    }
  }
}

// One entry's placement and bounds from its body's placement (after the step; before it
// when the body turned, else shifted back).
void OverlapIndex::PlaceEntry(MovingEntry& e, bool afterStep) {
  Proxy* body = e.body;
  const Part& part = e.proxy->parts[static_cast<std::size_t>(e.part)];
  Aabb post;
  // With no rotation on either side the part's offset can be added as it stands, with no matrix
  // work.
  if (body->unturned && part.relRot == glm::quat(1, 0, 0, 0)) {
    // The common case (traffic, the bike): an unturned shape on an unturned body.
    e.after.pos = body->bodyAfter.pos + (part.relPos - body->com);
    e.after.rot = glm::mat3(1.0f);
    if (part.desc.type == Collider::Shape::Box) {
      post = {e.after.pos - part.desc.half, e.after.pos + part.desc.half};
    } else {
      post = BoundsOf(part.desc, e.after);
    }
    e.aligned = part.desc.type == Collider::Shape::Box;
  } else {
    e.after = Compose(body->bodyAfter, part, body->com);
    post = BoundsOf(part.desc, e.after);
    e.aligned = part.desc.type == Collider::Shape::Box && e.after.rot == glm::mat3(1.0f);
  }
  e.post = post;
  e.swept = post;
  // Without a step there is no motion and the swept bounds are the present ones. After one they
  // also cover the start; an unturned body had the same bounds there, shifted back.
  if (afterStep) {
    e.swept.Add(body->turned ? BoundsOf(part.desc, Compose(body->bodyBefore, part, body->com))
                             : post.Shifted(-body->shift));
  }
  e.box = e.swept;
  if (!e.trigger && afterStep) {
    // The reach of the next step, taken to be like this one.
    Aabb reach = post;
    reach.Add(post.Shifted(body->shift));
    // A solid spanning z 10 to 14 after moving by 1 without turning was swept over 9 to 14 and may
    // reach 15.025 next, so its box spans 9 to 15.025. Turning widens it on all sides.
    e.box.Add(reach.Grown(kReachMargin + body->reach - glm::length(body->shift)));
  }
  // The trigger's own placement is what RaycastTriggers reads. Triggers stay out of the body's
  // bounds, so its size is that of its solids.
  if (e.trigger) {
    e.proxy->placement = e.after;
  } else {
    body->bounds.Add(post);
  }
  e.stale = false;
}

void OverlapIndex::SortMoving() {
  // Insertion sort: the order changes little from one step to the next.
  movingLength_ = 0;
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    // Measured anew on each sort. Searches step back by this length, as an entry starting earlier
    // than that cannot reach into their range.
    movingLength_ = std::max(movingLength_, moving_[i].box.hi.z - moving_[i].box.lo.z);
    if (i == 0 || !(moving_[i].box.lo.z < moving_[i - 1].box.lo.z)) continue;
    MovingEntry e = moving_[i];
    std::size_t j = i;
    for (; j > 0 && e.box.lo.z < moving_[j - 1].box.lo.z; --j) moving_[j] = moving_[j - 1];
    moving_[j] = e;
  }
}

void OverlapIndex::UpdateMoving(bool afterStep) {
  RelistMoving();
  for (Proxy* p : w_.builder().bodies()) {
    if (p->dead) continue;
    const btTransform& post = p->rigid()->getWorldTransform();
    // Without a step both transforms are the same, which makes the shift zero and the body
    // unturned below.
    const btTransform& pre = afterStep ? p->preStep : post;
    p->bodyAfter = ToPlacement(post);
    p->unturned = p->bodyAfter.rot == glm::mat3(1.0f);
    p->shift = ToGlm(post.getOrigin() - pre.getOrigin());
    p->turned = !(pre.getBasis() == post.getBasis());
    // Filled for turned bodies alone; PlaceEntry reads it under the same condition.
    if (p->turned) p->bodyBefore = ToPlacement(pre);
    p->bounds = Empty();
    p->replaced = false;
    if (!afterStep) continue;
    // This step's motion is the guess for the next one's.
    const float turn =
        p->turned ? static_cast<float>(pre.getRotation().angleShortestPath(post.getRotation())) : 0;
    // Turning by an angle moves a point by at most the angle times its distance from the centre,
    // taken as half the diagonal. Shift 0.3, turn 0.1 and diagonal 4 give 0.5. The size is still
    // that of the last update, as the new bounds are not gathered yet.
    p->reach = glm::length(p->shift) + turn * 0.5f * glm::length(p->size);
    p->lookedAhead = p->reach;
    // Cleared for the sweep in FindTriggerPairs, which sets both again.
    p->near = false;
    p->nearShare = 0;
  }
  const std::size_t n = moving_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 4 < n) __builtin_prefetch(moving_[i + 4].proxy->parts.data());
    PlaceEntry(moving_[i], afterStep);
  }
  for (Proxy* p : w_.builder().bodies()) {
    // A body without solid entries still has the inside-out bounds; it keeps its old size instead
    // of getting an infinite negative one.
    if (!p->dead && p->bounds.lo.x <= p->bounds.hi.x) p->size = p->bounds.hi - p->bounds.lo;
  }
  SortMoving();
}

// Between steps (and before the wheels' rays of a step): entries of bodies placed anew
// and of shapes listed since the last step follow them.
void OverlapIndex::RefreshMoving() {
  if (!movingDirty_ && !anyReplaced_) return;
  anyReplaced_ = false;
  RelistMoving();
  bool any = false;
  for (Proxy* p : w_.builder().bodies()) {
    if (p->dead || !p->replaced) continue;
    p->bodyAfter = ToPlacement(p->rigid()->getWorldTransform());
    p->unturned = p->bodyAfter.rot == glm::mat3(1.0f);
    p->turned = false;
    // Being placed anew is not motion: with no shift, the shape is not swept across the distance
    // it jumped.
    p->shift = glm::vec3(0.0f);
    p->bounds = Empty();
  }
  for (MovingEntry& e : moving_) {
    if (!e.stale && !e.body->replaced) continue;
    // The body of a newly listed shape need not be marked as replaced, so its placement is read
    // here before PlaceEntry uses it.
    if (e.stale) {
      Proxy* p = e.body;
      p->bodyAfter = ToPlacement(p->rigid()->getWorldTransform());
      p->unturned = p->bodyAfter.rot == glm::mat3(1.0f);
      p->turned = false;
      p->shift = glm::vec3(0.0f);
      p->bounds = Empty();
    }
    PlaceEntry(e, false);
    any = true;
  }
  // Cleared after the loop over the entries, since several of them can share one body.
  for (Proxy* p : w_.builder().bodies()) p->replaced = false;
  if (any) SortMoving();
}

// Updates just the triggers' own placements, for ray casts; their entries in moving_ keep their
// bounds until the next update or refresh.
void OverlapIndex::PlaceTriggers(Proxy* body) {
  if (body->triggers.empty()) return;
  const Placement at = ToPlacement(body->rigid()->getWorldTransform());
  for (Proxy* t : body->triggers) t->placement = Compose(at, t->parts[0], body->com);
}

// ---------------------------------------------------------------------------------------
// The search

void OverlapIndex::FindTriggerPairs() {
  // Must run before the cursors start, since it changes the lists they point into.
  ProcessIndex();
  const std::size_t n = moving_.size();
  std::size_t solidsAt = 0, triggersAt = 0;  // the lists' cursors, moving along with a
  for (std::size_t i = 0; i < n; ++i) {
    const MovingEntry& a = moving_[i];
    for (std::size_t j = i + 1; j < n; ++j) {
      const MovingEntry& b = moving_[j];
      // Entries are sorted by where they start, so none after b can reach a either. Pairs with an
      // earlier entry were met when that one was a, so each pair comes up once.
      if (b.box.lo.z > a.box.hi.z) break;
      if (a.body == b.body) continue;
      if (!a.trigger && !b.trigger) {
        // Two solids within each other's reach (kinematic ones never touch each other).
        if (!(a.body->kinematic && b.body->kinematic) && a.box.Overlaps(b.box)) {
          const float share = RelativeShare(a.body, b.body->size, b.body->shift,
                                            b.body->reach - glm::length(b.body->shift));
          a.body->near = true;
          b.body->near = true;
          a.body->nearShare = std::max(a.body->nearShare, share);
          b.body->nearShare = std::max(b.body->nearShare, share);
        }
        continue;
      }
      // Tested on the swept bounds, not on box, which for a solid includes the guessed next step:
      // a trigger must not fire on motion that has not happened.
      if (a.swept.Overlaps(b.swept)) TestMovingPair(a, b);
    }
    // The cursors walk forward only, and moving_ is sorted by box.lo.z. swept.lo.z may drop from
    // one entry to the next, but it is never below box.lo.z.
    const float from = a.box.lo.z;
    if (a.trigger) {
      staticSolids_.Scan(solidsAt, from, a.swept,
                         [&](Proxy* s, const Aabb&) { TestStaticPair(a, s); });
    } else if (!a.body->kinematic && (!a.body->near || a.body->reach > 0)) {
      // Reached by solids of bodies that are not kinematic. One already near and without any
      // motion is skipped, as its share against a static would be 0.
      staticSolids_.Scan(solidsAt, from, a.box, [&](Proxy*, const Aabb& s) {
        a.body->near = true;
        a.body->nearShare =
            std::max(a.body->nearShare, RelativeShare(a.body, s.hi - s.lo, glm::vec3(0.0f), 0));
      });
    }
    staticTriggers_.Scan(triggersAt, from, a.swept,
                         [&](Proxy* s, const Aabb&) { TestStaticPair(a, s); });
  }
}

// Bodies within reach of a box (the reach of a body that moved unforeseen) are not free.
void OverlapIndex::Unfree(const Aabb& box, const Proxy* self) {
  // Starts one longest entry early: for a box from z 100 and a longest entry of 12, the search
  // begins at 88.
  const float from = box.lo.z - movingLength_;
  auto it = std::lower_bound(moving_.begin(), moving_.end(), from,
                             [](const MovingEntry& e, float z) { return e.box.lo.z < z; });
  for (; it != moving_.end() && it->box.lo.z <= box.hi.z; ++it) {
    if (!it->trigger && it->body != self && it->box.Overlaps(box)) it->body->free = false;
  }
}

void OverlapIndex::RaycastMoving(const glm::vec3& from, const glm::vec3& dir, float length,
                                 int layerMask, const Proxy* ignoreBody, RayHit* nearest,
                                 std::vector<RayHit>* all) {
  const glm::vec3 to = from + dir * length;
  Aabb ray{glm::min(from, to), glm::max(from, to)};
  // A hit already found elsewhere shortens the ray: fraction 0.5 of length 20 leaves 10 to search.
  float maxT = nearest && nearest->proxy ? nearest->fraction * length : length;
  const float zFrom = ray.lo.z - movingLength_;
  auto it = std::lower_bound(moving_.begin(), moving_.end(), zFrom,
                             [](const MovingEntry& e, float z) { return e.box.lo.z < z; });
  for (; it != moving_.end() && it->box.lo.z <= ray.hi.z; ++it) {
    const MovingEntry& e = *it;
    if (e.trigger || e.body == ignoreBody || e.proxy->dead || !e.box.Overlaps(ray)) continue;
    const Part& part = e.proxy->parts[static_cast<std::size_t>(e.part)];
    Collider* c = part.collider;
    // Masking with 31 keeps the shift within the 32 bits of the layer mask.
    if (!c || !(layerMask & (1 << (c->gameObject()->layer & 31)))) continue;
    float t = 0;
    glm::vec3 normal(0.0f);
    if (!RayShape(part.desc, e.after, from, dir, maxT, t, normal)) continue;
    RayHit hit{t / length, from + dir * t, normal, e.proxy, c};
    if (all) all->push_back(hit);
    if (nearest) {
      *nearest = hit;
      // Entries come in order of z, not of distance, so each hit shortens the ray for those still
      // to come and the last one stored is the nearest.
      maxT = t;
    }
  }
}

void OverlapIndex::TestMovingPair(const MovingEntry& a, const MovingEntry& b) {
  if (a.proxy->dead || b.proxy->dead) return;
  const Part& pa = a.proxy->parts[static_cast<std::size_t>(a.part)];
  const Part& pb = b.proxy->parts[static_cast<std::size_t>(b.part)];
  // NoteTrigger reads both colliders without checking, so a part without one must stop here.
  if (!pa.collider || !pb.collider) return;
  if (w_.bullet().anyIgnoredLayers() &&
      w_.bullet().IgnoresLayers(pa.collider->gameObject()->layer,
                                pb.collider->gameObject()->layer)) {
    return;
  }
  // Relative motion counts: two bodies side by side at the same speed need a single test, however
  // fast they go.
  const int samples = Samples(a.body->shift - b.body->shift, a.post, b.post);
  bool touch = false;
  if (samples == 1) {
    touch = a.aligned && b.aligned ? a.post.Overlaps(b.post) : Touch(pa, a.after, pb, b.after);
  } else {
    // Starts at 1 because the start of this step was the end of the last one. Four samples test at
    // 0.25, 0.5, 0.75 and 1.
    for (int k = 1; k <= samples && !touch; ++k) {
      const btScalar s = static_cast<btScalar>(k) / static_cast<btScalar>(samples);
      const Placement bodyA =
          ToPlacement(Between(a.body->preStep, a.body->rigid()->getWorldTransform(), s));
      const Placement bodyB =
          ToPlacement(Between(b.body->preStep, b.body->rigid()->getWorldTransform(), s));
      // The body is interpolated first and the part placed on it after, so a part away from the
      // centre follows the body's turn.
      touch = Touch(pa, Compose(bodyA, pa, a.body->com), pb, Compose(bodyB, pb, b.body->com));
    }
  }
  if (touch) w_.pairs().NoteTrigger(pa, a.proxy, pb, b.proxy);
}

void OverlapIndex::TestStaticPair(const MovingEntry& a, Proxy* s) {
  if (a.proxy->dead || s->dead) return;
  const Part& pa = a.proxy->parts[static_cast<std::size_t>(a.part)];
  const Part& ps = s->parts[0];
  if (!pa.collider || !ps.collider) return;
  if (w_.bullet().anyIgnoredLayers() &&
      w_.bullet().IgnoresLayers(pa.collider->gameObject()->layer,
                                ps.collider->gameObject()->layer)) {
    return;
  }
  // The static does not move, so the body's shift is the whole relative motion. indexed is up to
  // date because ProcessIndex ran before the sweep.
  const int samples = Samples(a.body->shift, a.post, s->indexed);
  bool touch = false;
  if (samples == 1) {
    touch = a.aligned && s->aligned ? a.post.Overlaps(s->indexed)
                                    : Touch(pa, a.after, ps, s->placement);
  } else {
    for (int k = 1; k <= samples && !touch; ++k) {
      const btScalar f = static_cast<btScalar>(k) / static_cast<btScalar>(samples);
      const Placement body =
          ToPlacement(Between(a.body->preStep, a.body->rigid()->getWorldTransform(), f));
      touch = Touch(pa, Compose(body, pa, a.body->com), ps, s->placement);
    }
  }
  if (touch) w_.pairs().NoteTrigger(pa, a.proxy, ps, s);
}

bool OverlapIndex::Touch(const Part& a, const Placement& pa, const Part& b,
                         const Placement& pb) const {
  // The direct test settles what it can; just the pairs it leaves open pay for GJK.
  switch (TestOverlap(a.desc, pa, b.desc, pb)) {
    case Overlap::Yes:
      return true;
    case Overlap::No:
      return false;
    case Overlap::Unknown:
      break;
  }
  // GJK on the shapes' cores; their margins make up the rest.
  btGjkEpaSolver2::sResults result;
  const btConvexShape* sa = a.shape.get();
  const btConvexShape* sb = b.shape.get();
  if (!btGjkEpaSolver2::Distance(sa, ToBtTransform(pa), sb, ToBtTransform(pb),
                                 ToBt(pb.pos - pa.pos), result)) {
    // Distance also returns false when the algorithm fails, so the status must tell a real overlap
    // from that.
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
  }
  // Two margins of 0.04 make cores 0.07 apart touch, since 0.07 <= 0.08.
  return result.distance <= sa->getMargin() + sb->getMargin();
}

void OverlapIndex::RaycastTriggers(const glm::vec3& from, const glm::vec3& dir, float length,
                                   int layerMask, RayHit* nearest, std::vector<RayHit>* all) {
  float maxT = nearest && nearest->proxy ? nearest->fraction * length : length;
  // Goes through the proxies rather than moving_, so static triggers and those on bodies are met
  // alike, each at its own placement.
  for (const auto& owned : w_.builder().proxies()) {
    Proxy* p = owned.get();
    if (p->kind != Kind::Trigger || p->dead) continue;
    Collider* c = p->parts[0].collider;
    if (!c || !(layerMask & (1 << (c->gameObject()->layer & 31)))) continue;
    float t = 0;
    glm::vec3 normal(0.0f);
    if (!RayShape(p->parts[0].desc, p->placement, from, dir, maxT, t, normal)) continue;
    RayHit hit{t / length, from + dir * t, normal, p, c};
    if (all) all->push_back(hit);
    if (nearest) {
      *nearest = hit;
      maxT = t;
    }
  }
}

void OverlapIndex::DropRetired() {
  // Removal keeps the order of the rest, so moving_ needs no new sort. The static lists are not
  // touched here; UnindexStatic or a rebuild takes retired statics out of those.
  moving_.erase(std::remove_if(moving_.begin(), moving_.end(),
                               [](const MovingEntry& e) { return e.proxy->retired; }),
                moving_.end());
  reindex_.erase(
      std::remove_if(reindex_.begin(), reindex_.end(), [](Proxy* p) { return p->retired; }),
      reindex_.end());
}

}  // namespace lw::physics_detail
