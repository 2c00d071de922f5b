// The ride's camera rig, as it rides along with the bike:
//   CameraRig      CameraFollow, CameraLean (rolls CameraHolder), ModeManager,
//                  RideCameraBinding; zOffset behind the bike
//     CameraHolder   at the camera's height; the lean rolls it
//       CrashView      where the crash camera swings the view to (at rest while riding)
//         CameraPivot    CameraShake; pitched down a little; ModeManager moves it in VR
//           Main Camera  tagged "MainCamera": the phone view, the left eye in VR
//           RightEye     inactive outside VR
//                        (each eye half the interpupillary distance off centre, each with
//                        a NewLensCorrection that VR mode switches on)
//     RainRefPos, SnowRefPos  ahead of the rig: the weather effects follow them
// The framing is a chase view: close behind and a little above, so the bike stands about a
// fifth of the screen high with the road ahead open and the horizon in the upper third.
// Depends on platform/core, render; controls/ (the rig's behaviours), ride/bike_controller.h.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace lw {
class Camera;
class GameObject;
class Transform;
}  // namespace lw

struct CameraRigTuning {
  float zOffset = -6;   // CameraFollow: behind the bike
  float height = 2.3f;  // of the holder over the bike's root (which rides over the road)
  float pitch = 11;     // degrees, looking down the road
  float fieldOfView = 60;
  float startFieldOfView = 72;  // the ride opens wide and the view eases in (CameraFOV)
  float farClipPlane = 1500;
  float eyeSeparation = 0.064f;  // a typical interpupillary distance, metres
  float weatherAhead = 40;       // reference points this far ahead of the rig
  // Speed cue: the view widens with speed, by at most this much (none in VR).
  float speedWiden = 7;       // degrees at speedWidenTop and above
  float speedWidenFrom = 80;  // below this speed the view does not widen
  float speedWidenTop = 280;
  float vrFieldOfView = 60;  // VR eyes keep one field of view
  // VR sits farther back and higher: the bike then stands above the display in each lens.
  float vrZOffset = -9;
  float vrHeight = 3.2f;
};

// Builds the rig under `bike` (the bike root) and returns the CameraRig object.
lw::GameObject* BuildCameraRig(lw::Transform* bike, const CameraRigTuning& tuning = {});

// Scene glue of the rig, every frame after the behaviours: the bike's CameraFOV eases the
// main camera's field of view and a speed cue widens it on top (smoothly, capped). In VR
// both eyes keep vrFieldOfView (a view that widens without the head moving makes players
// ill) and the rig takes its VR seat when the ride starts.
class RideCameraBinding : public lw::Behaviour {
 public:
  lw::Ref<lw::Camera> leftEye;
  lw::Ref<lw::Camera> rightEye;
  float speedWiden = 7;
  float speedWidenFrom = 80;
  float speedWidenTop = 280;
  float widenRate = 1.5f;  // 1/s: how fast the cue follows the speed
  float vrFieldOfView = 60;
  float vrZOffset = -9;
  float vrHeight = 3.2f;

  float eased() const { return eased_; }  // the field of view CameraFOV keeps
  float widen() const { return widen_; }  // the speed cue on top of it, degrees
  // The cue a steady `speed` settles at.
  float WidenFor(float speed) const;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  bool InVr() const;
  float eased_ = -1;
  float widen_ = 0;
};
