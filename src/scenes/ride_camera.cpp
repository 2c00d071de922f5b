// The ride's camera rig and its field of view.
#include "scenes/ride_camera.h"

#include <algorithm>
#include <string>

#include "controls/camera_follow.h"
#include "controls/camera_lean.h"
#include "controls/camera_shake.h"
#include "controls/mode_manager.h"
#include "controls/new_lens_correction.h"
#include "framework/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/scene_visuals.h"
#include "ride/bike_controller.h"

namespace {

// Builds the nested camera objects under the bike and, frame by frame, settles the field of view
// of both eyes. BuildCameraRig makes the nodes from the outside in, hands the follow, lean and
// mode behaviours the objects they act on, and copies the tuning into RideCameraBinding. That
// binding takes the VR seat once in Start; its LateUpdate then either holds the VR view or runs
// the bike's easing and adds the speed cue, kept as a separate number so that it never feeds back
// into the easing.
lw::GameObject* Node(const std::string& name, lw::Transform* parent, const glm::vec3& local) {
  lw::GameObject* go = lw::NewGameObject(name, parent);
  go->transform()->SetLocalPosition(local);
  return go;
}

}  // namespace

lw::GameObject* BuildCameraRig(lw::Transform* bike, const CameraRigTuning& tuning) {
  lw::GameObject* rig = Node("CameraRig", bike, {0, 0, tuning.zOffset});
  lw::GameObject* holder = Node("CameraHolder", rig->transform(), {0, tuning.height, 0});
  lw::GameObject* crashView = Node("CrashView", holder->transform(), glm::vec3(0));
  lw::GameObject* pivot = Node("CameraPivot", crashView->transform(), glm::vec3(0));
  pivot->transform()->SetLocalEulerAngles({tuning.pitch, 0, 0});
  // Half to each side of the pivot: 0.064 puts the eyes at x = -0.032 and +0.032.
  const float half = tuning.eyeSeparation / 2;
  auto eye = [&](const std::string& name, float x, float depth) {
    lw::GameObject* go = Node(name, pivot->transform(), {x, 0, 0});
    go->tag = Tags::kMainCamera;
    auto* camera = go->AddComponent<lw::Camera>();
    camera->fieldOfView = tuning.startFieldOfView;
    camera->farClipPlane = tuning.farClipPlane;
    camera->depth = depth;
    go->AddComponent<NewLensCorrection>()->SetEnabled(false);  // VR mode turns it on
    return camera;
  };
  lw::Camera* left = eye("Main Camera", -half, 0);
  lw::Camera* right = eye("RightEye", half, 1);
  // The helper tags each eye as the main camera, so this one is untagged again to leave the left
  // eye as the rig's only match.
  right->gameObject()->tag = Tags::kUntagged;
  right->gameObject()->SetActive(false);
  lw::GameObject* rain = Node("RainRefPos", rig->transform(), {0, 0, tuning.weatherAhead});
  lw::GameObject* snow = Node("SnowRefPos", rig->transform(), {0, 0, tuning.weatherAhead});

  auto* follow = rig->AddComponent<CameraFollow>();
  follow->zOffset = tuning.zOffset;
  rig->AddComponent<CameraLean>()->target = holder->transform();
  auto* mode = rig->AddComponent<ModeManager>();
  mode->cameraPivot = pivot;
  mode->camera1 = left;
  mode->camera2 = right;
  mode->rainRefPos = rain;
  mode->snowRefPos = snow;
  auto* binding = rig->AddComponent<RideCameraBinding>();
  binding->leftEye = left;
  binding->rightEye = right;
  binding->speedWiden = tuning.speedWiden;
  binding->speedWidenFrom = tuning.speedWidenFrom;
  binding->speedWidenTop = tuning.speedWidenTop;
  binding->vrFieldOfView = tuning.vrFieldOfView;
  binding->vrZOffset = tuning.vrZOffset;
  binding->vrHeight = tuning.vrHeight;
  pivot->AddComponent<CameraShake>();
  return rig;
}

float RideCameraBinding::WidenFor(float speed) const {
  if (!(speedWidenTop > speedWidenFrom)) return 0;  // a bad range: no cue rather than NaN
  const float x =
      std::clamp((speed - speedWidenFrom) / (speedWidenTop - speedWidenFrom), 0.0f, 1.0f);
  // With the default range 80 to 280, a speed of 180 gives x = 0.5 and 3.5 of the 7 degrees; 130
  // gives x = 0.25 and about 1.1.
  return std::clamp(speedWiden, 0.0f, 20.0f) * x * x * (3 - 2 * x);  // eases in and out
}

// ModeManager has chosen the view by now (in its Awake).
bool RideCameraBinding::InVr() const { return rightEye && rightEye->isActiveAndEnabled(); }

void RideCameraBinding::Start() {
  if (!InVr()) return;
  // The follower's offset and the rig's own z change together, so the two agree from the first
  // frame.
  if (auto* follow = GetComponent<CameraFollow>()) follow->zOffset = vrZOffset;
  glm::vec3 p = transform()->localPosition();
  transform()->SetLocalPosition({p.x, p.y, vrZOffset});
  if (auto* lean = GetComponent<CameraLean>(); lean && lean->target) {
    const glm::vec3 h = lean->target->localPosition();
    lean->target->SetLocalPosition({h.x, vrHeight, h.z});
  }
}

void RideCameraBinding::LateUpdate() {
  if (!leftEye) return;
  if (InVr()) {
    leftEye->fieldOfView = rightEye->fieldOfView = vrFieldOfView;
    return;
  }
  // CameraFOV eases the field of view it left last frame, not the widened one.
  if (eased_ >= 0) leftEye->fieldOfView = eased_;
  BikeController* bike = GetComponentInParent<BikeController>();
  if (bike) bike->CameraFOV();
  // Read back before the cue is added, for the next frame to restore. The initial -1 means nothing
  // is stored yet, so the first frame eases from the camera's starting value.
  eased_ = leftEye->fieldOfView;
  const float wanted = bike && bike->enabled() ? WidenFor(bike->currentSpeed) : 0.0f;
  // Closes a share of the gap: at 60 frames a second and a rate of 1.5 that is 0.025 a frame. The
  // clamp makes a very long frame land on the target, not overshoot it.
  widen_ += (wanted - widen_) * std::clamp(lw::Time::deltaTime() * widenRate, 0.0f, 1.0f);
  leftEye->fieldOfView = eased_ + widen_;
  if (rightEye) rightEye->fieldOfView = leftEye->fieldOfView;
}
