/*
 * Keeps the stored settings and the panel's pictures in step. Awake draws the stored values, and
 * each click writes the new value and then its sprite. Every steering change goes through
 * ControllerTypeSet, which also runs on a VR mode change because VR overrides the player's choice.
 */
#include "menus/setting_dialog.h"

#include "framework/pref_keys.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace K = PrefKeys;
using lw::PlayerPrefs;

namespace {

void Show(const lw::Ref<lw::Image>& image, const lw::Sprite& sprite) {
  if (image) image->sprite = sprite;
}

void SetInteractable(const lw::Ref<lw::Button>& button, bool interactable) {
  if (button) button->interactable = interactable;
}

}  // namespace

void SettingDialog::Awake() {
  // Any value but kSoundOn shows as off, the same test the click handlers use to pick the next
  // state.
  Show(musicImg, PlayerPrefs::GetInt(K::BG, 0) != K::kSoundOn ? musicOffSprite : musicOnSprite);
  Show(soundImg, PlayerPrefs::GetInt(K::Sounds, 0) != K::kSoundOn ? soundOFfSprite : soundOnSprite);
  // Also writes SteerMode again, so it matches the stored type and VR mode as soon as the panel
  // wakes.
  ControllerTypeSet(PlayerPrefs::GetInt(K::ControllerType, 0));
}

void SettingDialog::OnEnable() {
  Kite::OnEnable();
  KiteEvents::Subscribe(KiteEvents::VRModeChange, this, &SettingDialog::vrModeChange);
}

void SettingDialog::OnDisable() {
  Kite::OnDisable();
  KiteEvents::Unsubscribe(KiteEvents::VRModeChange, this, &SettingDialog::vrModeChange);
}

void SettingDialog::musicButonClick() {
  if (PlayerPrefs::GetInt(K::BG, 0) != K::kSoundOn) {
    PlayerPrefs::SetInt(K::BG, K::kSoundOn);
    Show(musicImg, musicOnSprite);
    // The music loop needs an event to start or stop at once; soundButtonClick only stores its
    // switch.
    KiteEvents::Raise(KiteEvents::PlayLoopSound, "MainMenuMusic");
  } else {
    PlayerPrefs::SetInt(K::BG, K::kMuted);
    Show(musicImg, musicOffSprite);
    KiteEvents::Raise(KiteEvents::StopLoopSound, "MainMenuMusic");
  }
}

void SettingDialog::soundButtonClick() {
  if (PlayerPrefs::GetInt(K::Sounds, 0) != K::kSoundOn) {
    PlayerPrefs::SetInt(K::Sounds, K::kSoundOn);
    Show(soundImg, soundOnSprite);
  } else {
    PlayerPrefs::SetInt(K::Sounds, K::kMuted);
    Show(soundImg, soundOFfSprite);
  }
}

// VR mode forces SteerMode to 0 but leaves ControllerType alone, so the choice survives. With type
// 2 stored, VR on gives SteerMode 0; the next call with VR off and that stored 2 restores
// SteerMode 2 and lights the wheel.
void SettingDialog::ControllerTypeSet(int typeValue) {
  if (PlayerPrefs::GetInt(K::VrMode, 0) != 0) {
    // VR rides steer by head tilt only.
    PlayerPrefs::SetInt(K::SteerMode, 0);
    Show(ArrowImg, Control_Off);
    Show(SteeringImg, Control_Off);
    Show(TiltImg, Control_On);
    SetInteractable(BtnArrow, false);
    SetInteractable(BtnSteering, false);
    return;
  }
  // Undoes the lock that an earlier call in VR mode put on both buttons.
  SetInteractable(BtnArrow, true);
  SetInteractable(BtnSteering, true);
  PlayerPrefs::SetInt(K::ControllerType, typeValue);
  PlayerPrefs::SetInt(K::SteerMode, typeValue);
  if (typeValue < 0 || typeValue > 2) return;
  Show(TiltImg, typeValue == 0 ? Control_On : Control_Off);
  Show(ArrowImg, typeValue == 1 ? Control_On : Control_Off);
  Show(SteeringImg, typeValue == 2 ? Control_On : Control_Off);
}

void SettingDialog::saveLanguage(int langVal) { PlayerPrefs::SetInt(K::LanguageNumber, langVal); }

void SettingDialog::vrModeChange(const KiteSender&, const KiteEventArgs*) {
  lw::Log::Info("VR Mode Change Button Clicked");
  // VrMode is read inside this call, so it must be stored before the event is raised.
  ControllerTypeSet(PlayerPrefs::GetInt(K::ControllerType, 0));
}
