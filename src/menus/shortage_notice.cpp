/*
 * Shows the missing-coins line and hides it by comparing unscaled time with the moment Show
 * stored, so a paused game doesn't hold it up.
 */
#include "menus/shortage_notice.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

std::string ShortageNotice::Message(int missingCoins, const std::string& what) {
  return "You need " + std::to_string(missingCoins) + " more coins for this " + what;
}

void ShortageNotice::Show(int missingCoins, const std::string& what) {
  if (label) label->text = Message(missingCoins, what);
  // Set before activation, or Update could measure from the old time and hide the notice at once.
  shownAt_ = lw::Time::unscaledTime();
  gameObject()->SetActive(true);
}

void ShortageNotice::Update() {
  if (lw::Time::unscaledTime() - shownAt_ > seconds) gameObject()->SetActive(false);
}

void ShortageNotice::OnDisable() {
  // Left with the store: the next visit has no reason to show it.
  if (label) label->text.clear();
  shownAt_ = -1e9;
}
