#include "menus/settings_menu.h"

#include <string>

#include "framework/pref_keys.h"
#include "framework/pref_values.h"
#include "menus/coin_sum.h"
#include "menus/settings_loader.h"
#include "menus/total_currency.h"
#include "platform/render/quality.h"
#include "platform/store/store.h"
#include "platform/window/screen.h"

namespace K = PrefKeys;
using lw::PlayerPrefs;

// Parallel to kCoinAmounts: the code at index i adds the amount at index i. The loop in ApplyCheat
// runs to a fixed 3 and must change along with both arrays.
const char* const SettingsMenu::kCoinCodes[3] = {"lw-coins-small", "lw-coins-medium",
                                                 "lw-coins-large"};
const int SettingsMenu::kCoinAmounts[3] = {1000, 10000, 100000};

namespace {

// Label of a stored resolution or quality value; null leaves the label as it is.
const char* ResolutionLabel(int value) {
  switch (value) {
    case 0:
      return "500";
    case 1:
      return "720P";
    case 2:
      return "1080P";
    default:
      return nullptr;
  }
}

// These numbers are the ones SetQualityLevel also hands to the engine, so renumbering them here
// would part the label from the level in force.
const char* QualityLabel(int value) {
  switch (value) {
    case 0:
      return "Low";
    case 3:
      return "Medium";
    case 5:
      return "High";
    default:
      return nullptr;
  }
}

void SetLabel(const lw::Ref<lw::Text>& label, const char* text) {
  if (label && text) label->text = text;
}

}  // namespace

void SettingsMenu::Start() {
  if (showDistance)
    showDistance->SetIsOnWithoutNotify(PlayerPrefs::GetInt(K::ShowDistance, 0) == K::kOn);
  if (coinAudio) coinAudio->SetIsOnWithoutNotify(PlayerPrefs::GetInt(K::CoinAudio, 0) == K::kOn);
  SetLabel(currentResolution, ResolutionLabel(PlayerPrefs::GetInt(K::Resolution, 0)));
  // Nothing stored yet: the label names the level the game runs at.
  SetLabel(currentQuality,
           QualityLabel(PlayerPrefs::GetInt(K::Quality, lw::QualitySettings::GetQualityLevel())));
  // The engine slider shows the share the engine really plays at (full until first moved).
  if (engineVolume) engineVolume->SetValueWithoutNotify(StoredEngineVolume());
  if (musicVolume) musicVolume->SetValueWithoutNotify(PrefKeys::ReadFloat(K::MusicVolume));
  if (safeAreaMargin) safeAreaMargin->SetValueWithoutNotify(PrefKeys::ReadFloat(K::SafeAreaMargin));
}

void ApplySafeAreaMargin() {
  const float margin = PrefKeys::ReadFloat(K::SafeAreaMargin);
  lw::Screen::SetSafeMargins({margin, 0, margin, 0});
}

void SettingsMenu::SetSafeAreaMargin() {
  if (!safeAreaMargin) return;
  PlayerPrefs::SetFloat(K::SafeAreaMargin, safeAreaMargin->value());
  ApplySafeAreaMargin();  // the next layout, this screen's too, keeps clear of the cutout
}

void SettingsMenu::SetEngineVolume() {
  if (engineVolume) PlayerPrefs::SetFloat(K::EngineVolume, engineVolume->value());
}

void SettingsMenu::SetMusicVolume() {
  if (musicVolume) PlayerPrefs::SetFloat(K::MusicVolume, musicVolume->value());
}

void SettingsMenu::SetShowDistance() {
  StartCoroutine(WriteToggleAtEndOfFrame(K::ShowDistance, showDistance));
}

void SettingsMenu::SetCoinAudio() {
  StartCoroutine(WriteToggleAtEndOfFrame(K::CoinAudio, coinAudio));
}

// The toggle is read after the wait, so what counts is its state at the end of the frame, and it
// is tested for null only then. The key is kept as a bare pointer across the wait, so it must
// outlive it, as the PrefKeys constants do.
lw::Routine SettingsMenu::WriteToggleAtEndOfFrame(const char* key, lw::Ref<lw::Toggle> toggle) {
  co_await lw::EndOfFrame();
  if (toggle) PlayerPrefs::SetInt(key, toggle->isOn() ? K::kOn : K::kOff);
}

void SettingsMenu::SetResolution(int val) {
  PlayerPrefs::SetInt(K::Resolution, val);
  SetLabel(currentResolution, ResolutionLabel(PlayerPrefs::GetInt(K::Resolution, 0)));
}

void SettingsMenu::SetQualityLevel(int val) {
  PlayerPrefs::SetInt(K::Quality, val);
  SetLabel(currentQuality, QualityLabel(PlayerPrefs::GetInt(K::Quality, 0)));
  lw::QualitySettings::SetQualityLevel(val);
}

void SettingsMenu::EnterCheat() {
  if (!activateCheats || !cheatBox || cheatBox->text().empty()) return;
  // One Enter fires twice (the field's end of edit, then the button): the code is used up
  // by the first, so the second finds the box empty.
  const std::string code = cheatBox->text();
  cheatBox->SetText("");
  ApplyCheat(code);
}

void SettingsMenu::ApplyCheat(const std::string& code) {
  for (int i = 0; i < 3; ++i) {
    if (code == kCoinCodes[i]) {
      // Through the live wallet, so its label shows the new balance.
      if (TotalCurrency* wallet = TotalCurrency::Static.get()) {
        wallet->AddCurrency(kCoinAmounts[i]);
      } else {
        Coins::AddToStoredBalance(kCoinAmounts[i]);
      }
      return;
    }
  }
  for (int n = 1; n <= 10; ++n) {
    if (code == "lw-level" + std::to_string(n)) {
      PlayerPrefs::SetInt(K::Level(n), K::kOn);
      return;
    }
    if (code == "lw-car" + std::to_string(n)) {
      PlayerPrefs::SetInt(K::Car(n), K::kOn);
      return;
    }
  }
  if (code == "lw-level-all") {
    for (int n = 0; n < 100; ++n) PlayerPrefs::SetInt(K::Level(n), K::kOn);
  } else if (code == "lw-car-all") {
    for (int n = 0; n < 100; ++n) PlayerPrefs::SetInt(K::Car(n), K::kOn);
  }
}
