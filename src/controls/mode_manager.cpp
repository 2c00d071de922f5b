// ModeManager: the phone view or the VR split view, chosen once when the ride starts.
#include "controls/mode_manager.h"

#include "controls/new_lens_correction.h"
#include "framework/pref_keys.h"
#include "platform/core/class_state.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/scene_visuals.h"
#include "platform/store/store.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(ModeManager::_Instance)};

// Awake publishes the instance and, when the VR preference is 1, splits the screen between two
// cameras, enables their lens effects and moves the pivot. With another value the view is left as
// it is.
void EnableLens(lw::Camera* camera) {
  if (!camera) return;
  if (auto* lens = camera->GetComponent<NewLensCorrection>()) lens->SetEnabled(true);
}

}  // namespace

// The lookup lets other components call this from their own Awake, before this one has run.
ModeManager* ModeManager::Instance() {
  if (!_Instance) _Instance = lw::FindObjectOfType<ModeManager>();
  return _Instance.get();
}

void ModeManager::Awake() {
  _Instance = this;
  if (lw::PlayerPrefs::GetInt(PrefKeys::VrMode, 0) != 1) return;
  if (camera1) {
    camera1->rect = {0, 0, 0.5f, 1};
    EnableLens(camera1.get());
  }
  if (camera2) {
    camera2->gameObject()->SetActive(true);
    camera2->rect = {0.5f, 0, 0.5f, 1};
    EnableLens(camera2.get());
  }
  if (cameraPivot) {
    cameraPivot->transform()->SetLocalPosition({cameraPivot_X, cameraPivot_Y, cameraPivot_Z});
  }
}

void ModeManager::OnDestroy() {
  // Clears the reference only if it still points here, so a newer instance is kept.
  if (_Instance.get() == this) _Instance = nullptr;
}
