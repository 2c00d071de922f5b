// Placement before a step: body settings (mass, constraints, the kinematic switch, sleep
// requests), kinematic targets, teleports, colliders moved under their bodies, and static
// colliders placed where their transforms are now. Statics at rest are not looked at:
// each one's transform is watched, and only those that moved (or are new) are pending
// for the next pass. A collider edited or moved in the hierarchy is queued for rebuilding.
// Depends on core/transform.h and physics_proxy.h.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/physics/physics_proxy.h"

namespace lw::physics_detail {

class World;

class PlacementSync final : public TransformWatcher {
 public:
  explicit PlacementSync(World& world) : w_(world) {}

  // Settings and placement of everything that may have changed; every static when
  // allStatics (or while layers are followed). Returns whether anything was rebuilt.
  bool SyncScene(bool forStep, bool allStatics);

  // Statics: watched from when they are built until they are doomed.
  void Watch(Proxy* p);
  void Unwatch(Proxy* p);
  void MarkPending(Proxy* p);
  void TransformChanged(Transform* t) override;
  void DropRetired();  // nothing may point at a retired proxy once it is freed

  void Validate(Rigidbody* rb);  // bad settings become safe ones, with a log line
  void ApplySettings(Proxy* p);
  void PlaceBodyFromTransform(Proxy* p);

 private:
  bool SyncProxy(Proxy* p, bool forStep);
  void SetKinematic(Proxy* p, bool kinematic);

  World& w_;
  // Statics to look at in the next pass (moved or new), and those whose transform
  // another world watches (looked at every pass).
  std::vector<Proxy*> pending_, spare_;
  std::vector<Proxy*> unwatched_;
  std::unordered_multimap<const Transform*, Proxy*> watchedBy_;
};

}  // namespace lw::physics_detail
