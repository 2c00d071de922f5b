// Needle: the speed needle.
#include "controls/needle.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "ride/bike_controller.h"

// Update eases the shown speed toward the bike's and passes it to SetNeedle, which turns it into
// angles through NeedleEuler. A 0.02 s frame closes a fifth of the gap, and the clamp prevents
// overshoot on long frames.
float EaseNeedleSpeed(float shown, float actual) {
  return shown + (actual - shown) * std::clamp(lw::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
}

// With maxAngle 100, maxVel 200 and axisZ 1, a vel of 50 gives 25 degrees before currentQuatZ is
// added. maxVel must not be 0.
glm::vec3 NeedleEuler(float maxAngle, float maxVel, float xAxisDegree, float axisZ, float vel,
                      float currentQuatZ) {
  // The quaternion's z (between -1 and 1) is added as degrees, as the needle always has.
  return {xAxisDegree, 0, maxAngle * vel / maxVel * axisZ + currentQuatZ};
}

void Needle::Awake() { bike = lw::FindObjectOfType<BikeController>(); }

void Needle::Update() {
  if (!bike) return;
  speed = EaseNeedleSpeed(speed, bike->currentSpeed);
  SetNeedle(speed);
}

void Needle::SetNeedle(float vel) {
  transform()->SetEulerAngles(
      NeedleEuler(maxAngle, maxVel, xAxisDegree, rotationAxis.z, vel, transform()->rotation().z));
}
