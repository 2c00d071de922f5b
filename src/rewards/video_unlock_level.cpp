// videoUnlockLevel: label set-up, its two buttons and the unlock itself.
#include "rewards/video_unlock_level.h"

#include <charconv>

#include "framework/pref_keys.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// expanded again. An empty pattern returns at once, because it would match at every position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

void videoUnlockLevel::OnEnable() {
  Kite::OnEnable();
  if (buttonText) buttonText->text = IsVideoAdAvailable() ? "Watch Video " : "Not Available NOW";
  nextLevel = lw::PlayerPrefs::GetString(PrefKeys::nextLevel, PrefKeys::kNextLevelDefault);
  if (infoText) ReplaceAll(infoText->text, "#####", nextLevel);
}

void videoUnlockLevel::OnDisable() {
  Kite::OnDisable();
  // Puts the placeholder back in place of the key that OnEnable inserted, so the next OnEnable can
  // show another location. OnVideoWatched changes only the stored value, not the member, so this
  // still finds the old key.
  if (infoText) ReplaceAll(infoText->text, nextLevel, "#####");
}

void videoUnlockLevel::OnButtonClick(const KiteSender& sender, const KiteEventArgs*) {
  if (sender.Contains("watchVideo")) {
    ShowVideoReWard();
  } else if (sender.Contains("backToLevelSelection")) {
    BackToLevelSelection();
  }
}

void videoUnlockLevel::OnVideoWatched() {
  lw::PlayerPrefs::SetInt(nextLevel, 3);
  const auto underscore = nextLevel.find('_');
  int number = 0;
  const char* first = underscore == std::string::npos ? nullptr : nextLevel.data() + underscore + 1;
  const char* last = nextLevel.data() + nextLevel.size();
  // The digits must run to the end of the key: "Level_2" stores "Level_3", while "Level_2a" only
  // logs. "Level_" needs the first == last test, since parsing nothing also ends at last.
  if (!first || std::from_chars(first, last, number).ptr != last || first == last) {
    lw::Log::Warning("videoUnlockLevel: '" + nextLevel + "' has no location number; " +
                     "\"nextLevel\" stays as it is");
  } else {
    lw::PlayerPrefs::SetString(PrefKeys::nextLevel, "Level_" + std::to_string(number + 1));
  }
  BackToLevelSelection();
}

void videoUnlockLevel::BackToLevelSelection() {
  if (LevelSelMenu) LevelSelMenu->SetActive(true);
  gameObject()->SetActive(false);
}
