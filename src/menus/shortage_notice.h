// ShortageNotice: the short line the coin store shows when a locked bike or location
// sent the player there for want of coins ("You need 500 more coins for this bike"), so
// the jump to the store says why. It stays up a few seconds of real time, and goes when
// the store is left. Depends on platform/core and ui.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class ShortageNotice : public lw::Behaviour {
 public:
  lw::Ref<lw::Text> label;  // set with the scene; the notice's object shows it
  float seconds = 4;        // how long it stays up

  // Shows how many coins `what` ("bike", "location") still needs.
  void Show(int missingCoins, const std::string& what);
  static std::string Message(int missingCoins, const std::string& what);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  double shownAt_ = -1e9;
};
