// RagDollDataCopier: copies source bone poses onto target bones at start.
#include "ride/rag_doll_data_copier.h"

void RagDollDataCopier::Start() {
  for (const JointData& joint : bodyParts) {
    if (!joint.Target || !joint.ReTarget) continue;
    joint.ReTarget->SetPosition(joint.Target->position());
    joint.ReTarget->SetRotation(joint.Target->rotation());
  }
}
