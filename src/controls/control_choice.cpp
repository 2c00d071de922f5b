// ControlChoice: the four-way control choice of the pause panel.
#include "controls/control_choice.h"

#include "controls/input_system.h"
#include "framework/pref_keys.h"
#include "platform/store/store.h"
#include "ride/game_play_manager.h"

namespace {

void Mark(const lw::Ref<lw::Image>& image, const lw::Sprite& sprite) {
  if (image) image->sprite = sprite;
}

}  // namespace

void ControlChoice::OnEnable() { Refresh(); }

// The choice is stored first and marked last, because Refresh reads the stored value back instead
// of using typeValue.
void ControlChoice::PickSteering(int typeValue) {
  if (!run) return;
  run->ControllerTypeSet(typeValue);
  if (rider && rider->useKeyboard) {
    // The flag is cleared before SetUseKeyboard is called, the same order as in ToggleKeys.
    rider->useKeyboard = false;
    run->SetUseKeyboard();
  }
  Refresh();
}

void ControlChoice::ToggleKeys() {
  if (!run || !rider) return;
  rider->useKeyboard = !rider->useKeyboard;
  run->SetUseKeyboard();
  Refresh();
}

void ControlChoice::Refresh() {
  if (!run) return;
  GamePlayManager& m = *run;
  // Without a rider the keyboard counts as off, so the stored steering mode gets the mark.
  const bool keys = rider && rider->useKeyboard;
  Mark(keysMark, keys ? m.Control_On : m.Control_Off);
  // 0 is tilt, 1 arrows and 2 wheel; with nothing stored, tilt is marked.
  const int steer = lw::PlayerPrefs::GetInt(PrefKeys::ControllerType, 0);
  Mark(m.TiltImg, !keys && steer == 0 ? m.Control_On : m.Control_Off);
  Mark(m.ArrowImg, !keys && steer == 1 ? m.Control_On : m.Control_Off);
  Mark(m.SteeringImg, !keys && steer == 2 ? m.Control_On : m.Control_Off);
}
