// RagDollDataCopier: when it starts, copies the world pose of each source bone onto its
// target bone of a jointed figure. Depends on platform/core.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

struct JointData {
  lw::Ref<lw::Transform> Target;    // the source bone
  lw::Ref<lw::Transform> ReTarget;  // the bone that takes its pose
};

class RagDollDataCopier : public lw::Behaviour {
 public:
  std::vector<JointData> bodyParts;

 protected:
  void Start() override;  // copies the poses in list order; missing bones are skipped
};
