// NextTrigger: the trigger volume of one road segment of the ring. When the rider enters
// it, the next segment of the ring (by the scene's shared RoadManager index) is moved
// directly in front of this segment and this trigger's coins come back home.
// The segment length is the z extent of the world bounds of root's rendered mesh. A rider
// with several colliders tagged "Player" (a solid box and a pickup trigger) makes one
// pass, not one per collider.
// Depends on platform/core, platform/physics (Collider), platform/render (MeshRenderer,
// MeshLibrary); RoadManager, CoinsMovment.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class RoadManager;
class CoinsMovment;

namespace lw {
class Collider;
class Transform;
}  // namespace lw

class NextTrigger : public lw::Behaviour {
 public:
  std::vector<lw::Ref<lw::GameObject>> roadGOs;  // the ring, the same order in every trigger
  std::vector<lw::Ref<CoinsMovment>> coinMove;   // coins to bring back on a pass
  lw::Ref<lw::GameObject> root;                  // this segment's root, carrying its mesh
  lw::Ref<RoadManager> roadManager;              // found at creation
  float startDelay = 1.0f;
  int chechpointTime = 30;             // held, not read
  lw::Ref<lw::GameObject> nextPatern;  // held, not read

  // The z length of the world-space bounds of the mesh rendered on `segmentRoot` (0 when
  // it has no MeshRenderer or its mesh is unknown to the MeshLibrary).
  static float MeshLengthZ(const lw::Transform& segmentRoot);

 protected:
  void Awake() override;
  void OnTriggerEnter(lw::Collider* other) override;
  void OnTriggerExit(lw::Collider* other) override;

 private:
  lw::Routine StartWait();
  void MoveNextSegment();
  bool warned_ = false;                              // a broken ring is logged once
  std::vector<lw::Ref<lw::Collider>> ridersInside_;  // "Player" colliders in the volume
};
