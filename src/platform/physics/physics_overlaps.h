// The overlap index and the trigger search. Shapes that stay put (static solids and
// static triggers) sit in two lists sorted along z; shapes that move with bodies are
// re-bounded after every step (over the whole step's motion) and kept sorted along z by
// insertion. One sweep over the moving shapes plus a lookup in the static lists for each
// of them yields the candidate trigger pairs, tested exactly and handed to the pair
// tracker; the same sweep tells the sub-step choice which bodies have a solid within the
// reach of their next step, and ray casts look up bodies and triggers here.
// Depends on physics_proxy.h and physics_geometry.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/physics/physics_proxy.h"

namespace lw::physics_detail {

class World;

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

class OverlapIndex {
 public:
  explicit OverlapIndex(World& world) : w_(world) {}

  // Statics and triggers without a body: queued, listed at the next ProcessIndex.
  void IndexStatic(Proxy* p);
  void UnindexStatic(Proxy* p);
  void ProcessIndex();
  // The moving list: new entries for bodies and triggers built since (MarkMovingDirty),
  // placed after a step over its motion (UpdateMoving) or between steps where bodies
  // were placed anew (RefreshMoving).
  void MarkMovingDirty() { movingDirty_ = true; }
  void MarkReplaced() { anyReplaced_ = true; }
  void UpdateMoving(bool afterStep);
  void RefreshMoving();
  void PlaceTriggers(Proxy* body);
  // Nothing may point at a retired proxy once it is freed.
  void DropRetired();
  void Clear() { moving_.clear(); }

  // The step's trigger pairs (to the pair tracker) and the bodies near solids.
  void FindTriggerPairs();
  // Bodies within reach of a box (the reach of a body that moved unforeseen) are not free.
  void Unfree(const Aabb& box, const Proxy* self);

  // Ray casts against what this index holds.
  template <class F>
  void QueryStaticSolids(const Aabb& box, F&& visit) const {
    staticSolids_.Query(box, visit);
  }
  void RaycastMoving(const glm::vec3& from, const glm::vec3& dir, float length, int layerMask,
                     const Proxy* ignoreBody, RayHit* nearest, std::vector<RayHit>* all);
  void RaycastTriggers(const glm::vec3& from, const glm::vec3& dir, float length, int layerMask,
                       RayHit* nearest, std::vector<RayHit>* all);

 private:
  void RelistMoving();
  void PlaceEntry(MovingEntry& e, bool afterStep);
  void SortMoving();
  void TestMovingPair(const MovingEntry& a, const MovingEntry& b);
  void TestStaticPair(const MovingEntry& a, Proxy* s);
  bool Touch(const Part& a, const Placement& pa, const Part& b, const Placement& pb) const;

  World& w_;
  StaticList staticSolids_, staticTriggers_;
  std::vector<Proxy*> reindex_;  // statics built or moved since the lists were brought up to date
  std::vector<MovingEntry> moving_;  // sorted by box.lo.z
  float movingLength_ = 0;           // the longest entry along z
  bool anyReplaced_ = false;
  bool movingDirty_ = true;
};

}  // namespace lw::physics_detail
