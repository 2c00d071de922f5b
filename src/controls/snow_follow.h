// SnowFollow: keeps a weather effect level with the camera rig along the road. When made
// it leaves its parent; in "Level1" it follows the rig's rain reference point, in
// "Level3" the snow one, elsewhere nothing (the effect stays where it is). After every
// frame it takes the reference point's z and keeps its own x and y.
// Depends on ModeManager, platform/core.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class SnowFollow : public lw::Behaviour {
 public:
  lw::Ref<lw::Transform> targetGo;  // the reference point followed

 protected:
  void Awake() override;
  void LateUpdate() override;
};
