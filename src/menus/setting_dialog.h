// The settings panel of the menu: music and sound switches ("BG", "Sounds", 0 = on),
// the steering type ("ControllerType", "SteerMode"; fixed to tilt in VR mode) and the
// language index. Depends on framework/pref_keys.h, framework (Kite, event hub) and platform (UI).
#pragma once

#include "framework/kite.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class SettingDialog : public Kite {
 public:
  lw::Ref<lw::Image> soundImg;
  lw::Ref<lw::Image> musicImg;
  lw::Ref<lw::Image> SteeringImg;
  lw::Ref<lw::Image> ArrowImg;
  lw::Ref<lw::Image> TiltImg;
  lw::Sprite soundOnSprite, soundOFfSprite;
  lw::Sprite musicOnSprite, musicOffSprite;
  lw::Sprite Control_On, Control_Off;  // selected / unselected steering option
  lw::Ref<lw::Button> BtnSteering;
  lw::Ref<lw::Button> BtnArrow;

  void musicButonClick();
  void soundButtonClick();
  // 0 tilt, 1 arrow buttons, 2 steering wheel; in VR mode always tilt.
  void ControllerTypeSet(int typeValue);
  void saveLanguage(int langVal);
  void vrModeChange(const KiteSender& sender, const KiteEventArgs* args);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
