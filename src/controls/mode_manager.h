// ModeManager: sets up the ride's view when the scene starts. In VR mode ("VrMode" = 1)
// the first eye camera draws the left half of the screen and the second (made active)
// the right half, each through its lens correction, and the camera pivot moves to its VR
// place; otherwise the single full-screen camera stays. Also holds the reference points
// the weather effects follow. Depends on NewLensCorrection, platform/core, render, store.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace lw {
class Camera;
}

class ModeManager : public lw::Behaviour {
 public:
  static inline lw::Ref<ModeManager> _Instance;
  // The live instance; looked up in the scene on first use.
  static ModeManager* Instance();

  lw::Ref<lw::GameObject> cameraPivot;  // holds the eye cameras
  float cameraPivot_X = -0.04f;         // the pivot's local position in VR mode
  float cameraPivot_Y = -0.04f;
  float cameraPivot_Z = -0.04f;
  lw::Ref<lw::Camera> camera1;         // left eye; the single camera outside VR
  lw::Ref<lw::Camera> camera2;         // right eye
  lw::Ref<lw::GameObject> snowRefPos;  // followed by the snow effect
  lw::Ref<lw::GameObject> rainRefPos;  // followed by the rain effect

 protected:
  void Awake() override;
  void OnDestroy() override;
};
