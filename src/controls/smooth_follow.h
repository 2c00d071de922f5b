// SmoothFollow: a chase camera. After every frame it eases its yaw toward the target's
// (the shorter way round) and its height toward the target's plus `height`, stands
// `distance` behind the target along that yaw and looks at it. Depends on platform/core.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class SmoothFollow : public lw::Behaviour {
 public:
  lw::Ref<lw::Transform> target;
  float distance = 10;
  float height = 5;
  float rotationDamping = 0;
  float heightDamping = 0;

 protected:
  void LateUpdate() override;
};
