// A second settings panel: engine and music volume sliders, show-distance and coin-audio
// toggles (written at the end of the frame they change in), resolution and quality
// choices, a field for developer codes that works only when activateCheats is set, and
// the margin kept clear of a display cutout at both sides of the screen, which the HUD,
// the dialogs and the menu screens keep inside (applied at once and at every start).
// Depends on framework/pref_keys.h, the wallet (coin_sum.h, total_currency.h) and platform
// (UI, store, quality).
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/ui_elements.h"

class SettingsMenu : public lw::Behaviour {
 public:
  lw::Ref<lw::Slider> engineVolume;
  lw::Ref<lw::Slider> musicVolume;
  lw::Ref<lw::Toggle> showDistance;
  lw::Ref<lw::Toggle> coinAudio;
  lw::Ref<lw::InputField> cheatBox;
  lw::Ref<lw::Text> currentResolution;
  lw::Ref<lw::Text> currentQuality;
  lw::Ref<lw::Slider> safeAreaMargin;  // "SafeAreaMargin", 0 .. kSafeAreaMarginMax
  bool activateCheats = false;         // off unless a developer setting turns it on

  void SetEngineVolume();
  void SetMusicVolume();
  void SetShowDistance();  // written at the end of this frame
  void SetCoinAudio();     // written at the end of this frame
  void SetResolution(int val);
  void SetQualityLevel(int val);
  void SetSafeAreaMargin();  // writes the slider's value and moves the screens in
  // Applies the code in cheatBox when activateCheats is set, and empties the box: a code
  // is applied once per entry.
  void EnterCheat();

  // The code texts (developer builds only) and the coins the three coin codes add.
  static const char* const kCoinCodes[3];
  static const int kCoinAmounts[3];

 protected:
  void Start() override;

 private:
  lw::Routine WriteToggleAtEndOfFrame(const char* key, lw::Ref<lw::Toggle> toggle);
  void ApplyCheat(const std::string& code);
};

// The stored "SafeAreaMargin" (checked) as the screen's left and right margins.
void ApplySafeAreaMargin();
