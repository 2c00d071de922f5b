#include "menus/first_run.h"

#include "framework/pref_keys.h"
#include "platform/store/store.h"

bool WriteFirstRunDefaults() {
  using lw::PlayerPrefs;
  namespace K = PrefKeys;
  if (PlayerPrefs::HasKey(K::FirstTime)) return false;
  // The store commits a frame's writes together, so a crash cannot leave half a block.
  PlayerPrefs::SetInt(K::FirstTime, K::kPresent);
  PlayerPrefs::SetInt(K::ControllerType, 0);  // tilt
  PlayerPrefs::SetInt(K::SteerMode, 0);       // tilt
  PlayerPrefs::SetInt(K::VrMode, 1);
  PlayerPrefs::SetInt(K::Music, K::kOn);
  PlayerPrefs::SetInt(K::Level0, K::kOn);
  PlayerPrefs::SetInt(K::DriveType0, K::kOn);
  PlayerPrefs::SetInt(K::ThrottleMode, 1);  // manual
  PlayerPrefs::SetInt(K::Vibrate, K::kOn);
  PlayerPrefs::SetFloat(K::MusicVolume, 0.3f);
  PlayerPrefs::SetFloat(K::FXVolume, 0.3f);
  PlayerPrefs::SetFloat(K::SteerSpeed, 14.0f);
  PlayerPrefs::SetInt(K::Bike0, K::kOn);
  return true;
}
