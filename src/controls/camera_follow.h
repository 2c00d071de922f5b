// CameraFollow: keeps the camera rig a fixed distance behind the rider along the road
// axis (z); x and y stay where the scene put them. Once the rider is gone (isFinished)
// the rig drifts on along z by itself. The rider is found by the tag "Player" at the end
// of the first frame. Depends on platform/core.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

class CameraFollow : public lw::Behaviour {
 public:
  lw::Ref<lw::Transform> target;  // the rider
  float zOffset = -14;            // negative: behind the rider
  bool isFinished = false;        // the rider is gone; the rig moves on by itself
  bool started = false;           // target is known

 protected:
  void Start() override;
  void Update() override;

 private:
  lw::Routine FindTarget();
};
