// DefaultSelection: the button a screen's first arrow key, d-pad press or Enter lands on
// (the event system's firstSelected) while the screen's panel shows: the garage's current
// bike, the current location, NEXT on the mode and VR screens. Without it only the main
// menu had one, and the first arrow in the garage picked the wallet's "+" (the coin store).
// Depends on platform/core and platform/ui.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace lw {
class GameObject;
}

class DefaultSelection : public lw::Behaviour {
 public:
  // The object name of the default button, asked each time the panel shows (the current
  // bike may have changed); set with the scene.
  std::function<std::string()> buttonName;

 protected:
  void OnEnable() override;   // publishes the default
  void OnDisable() override;  // gives the one before back, unless another screen took over

 private:
  lw::Ref<lw::GameObject> chosen_;
  lw::Ref<lw::GameObject> previous_;
};
