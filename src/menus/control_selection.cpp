// controlSelection: throttle and steering modes and the steering speed.
#include "menus/control_selection.h"

#include "framework/pref_keys.h"
#include "framework/pref_values.h"
#include "platform/store/store.h"

namespace {
void Show(const lw::Ref<lw::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void controlSelection::Start() {
  if (steerSpeed) steerSpeed->SetValue(PrefKeys::ReadFloat(PrefKeys::SteerSpeed));
  lw::PlayerPrefs::SetInt(PrefKeys::ThrottleMode, 0);
  SelectThrottleMode(0);
  SelectSteerMode(0);
}

void controlSelection::SelectThrottleMode(int val) {
  lw::PlayerPrefs::SetInt(PrefKeys::ThrottleMode, val);
  const int mode = lw::PlayerPrefs::GetInt(PrefKeys::ThrottleMode, 0);
  if (mode != 0 && mode != 1) return;
  Show(AutoSelector, mode == 0);
  Show(manualSelector, mode == 1);
}

void controlSelection::SelectSteerMode(int val) {
  lw::PlayerPrefs::SetInt(PrefKeys::SteerMode, val);
  // A ride starts by applying the stored "ControllerType" to "SteerMode": without it the
  // choice made here would give way to the settings dialog's last one.
  if (val >= 0 && val <= 2) lw::PlayerPrefs::SetInt(PrefKeys::ControllerType, val);
  const int mode = lw::PlayerPrefs::GetInt(PrefKeys::SteerMode, 0);
  if (mode < 0 || mode > 2) return;
  Show(tiltselector, mode == 0);
  Show(buttonSelector, mode == 1);
  Show(steerselector, mode == 2);
}

void controlSelection::SetSteerSpeed() {
  if (steerSpeed) lw::PlayerPrefs::SetFloat(PrefKeys::SteerSpeed, steerSpeed->value());
}
