// Small scene helpers of the start and loading flow: DontDestroy keeps its object alive
// across scene loads; QualityManager sets the frame rate to 60. Depends on platform/core.
#pragma once

#include "platform/core/component.h"

class DontDestroy : public lw::Behaviour {
 protected:
  void Awake() override;
};

class QualityManager : public lw::Behaviour {
 protected:
  void Start() override;
};
