// ControlChoice: the pause panel's control choice as one choice of four: the three
// on-screen steering modes (TILT, ARROWS, WHEEL; the run manager stores them) and the
// keyboard (KEYS). Exactly one is marked; picking a steering mode while the keyboard
// drives hands the ride back to the on-screen controls, so the pick is seen. It sits on
// the pause panel and marks the current choice each time the panel opens.
// Depends on GamePlayManager, InputSystem, platform/ (core, ui, store).
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class GamePlayManager;
class InputSystem;

class ControlChoice : public lw::Behaviour {
 public:
  lw::Ref<GamePlayManager> run;  // stores the steering choice and marks its icon
  lw::Ref<InputSystem> rider;    // holds useKeyboard
  lw::Ref<lw::Image> keysMark;   // the KEYS check mark

  // A steering icon: stores it (ControllerTypeSet) and leaves the keyboard if it drove.
  void PickSteering(int typeValue);
  // KEYS: the keyboard drives, or back to the on-screen controls of the stored steering.
  void ToggleKeys();
  // Marks the current choice: KEYS alone while the keyboard drives, else the stored
  // steering mode's icon.
  void Refresh();

 protected:
  void OnEnable() override;
};
