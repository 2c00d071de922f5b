// takeScreenShot: G saves the screen at its own size, H at five times its size in each
// direction, as "<product>_ScreenShot-<W>X<H>-<n>.png" and
// "<product>_HIGH_ScreenShot-<W>X<H>-<n>.png" in the data folder; n is the saved
// "number", advanced by each capture. Inert without a keyboard.
// Depends on platform/core, input, render (screen capture), services (product name), store.
#pragma once

#include <string>

#include "platform/core/component.h"

class takeScreenShot : public lw::Behaviour {
 public:
  std::string resolution;  // the last screen size, e.g. "1920X1080"

  static constexpr int kHighSuperSize = 5;

 protected:
  void Update() override;

 private:
  void Capture(const std::string& kind, int superSize);
};
