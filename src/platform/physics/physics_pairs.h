// Pair tracking: the touching pairs of each step (contacts, noted after every Bullet
// sub-step, one per two bodies or body and static collider, with the velocities from
// before the sub-step of the first touch) and its trigger pairs (one per two colliders),
// compared with the last step's to make the enter and exit events. An exit goes out only
// where its enter was heard. Depends on physics_proxy.h.
#pragma once

#include <map>
#include <vector>

#include "platform/physics/physics_proxy.h"

namespace lw::physics_detail {

class World;

class PairTracker {
 public:
  explicit PairTracker(World& world) : w_(world) {}

  void BeginStep();  // the step's events and contacts start empty
  // Touching pairs from Bullet's manifolds, after the given sub-step.
  void CollectContacts(int subStep);
  // A trigger pair found by the overlap index.
  void NoteTrigger(const Part& a, const Proxy* pa, const Part& b, const Proxy* pb);
  // Begun and ended pairs since the last step, into events(); this step's pairs become
  // the ones the next step is compared with.
  void MakeEvents();

  std::vector<Event>& events() { return events_; }
  std::vector<Event>& spareEvents() { return spareEvents_; }
  void Clear() { events_.clear(); }

 private:
  World& w_;
  std::map<PairKey, ContactRecord> contacts_, prevContacts_;
  std::vector<TriggerPair> triggers_, prevTriggers_;
  std::vector<Event> events_, spareEvents_;
};

}  // namespace lw::physics_detail
