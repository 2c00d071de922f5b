// WheelRotator: a fixed spin per frame.
#include "controls/wheel_rotator.h"

void WheelRotator::Update() {
  for (const lw::Ref<lw::Transform>& wheel : wheels) {
    if (wheel) wheel->Rotate(direction * speed, lw::Space::Self);
  }
}
