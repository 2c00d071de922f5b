// rpmneedle: the rev needle, frozen while the throttle is released.
#include "controls/rpmneedle.h"

#include "controls/needle.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "ride/bike_controller.h"

// Eases a shown speed every frame but turns the needle only under throttle. The easing continues
// while the needle is held, so it jumps to the up-to-date value when throttle returns.
void rpmneedle::Awake() { bike = lw::FindObjectOfType<BikeController>(); }

void rpmneedle::Update() {
  if (!bike) return;
  speed = EaseNeedleSpeed(speed, bike->currentSpeed);
  if (bike->isThrottle) SetNeedle(speed);
}

void rpmneedle::SetNeedle(float vel) {
  transform()->SetEulerAngles(
      NeedleEuler(maxAngle, maxVel, xAxisDegree, rotationAxis.z, vel, transform()->rotation().z));
}
