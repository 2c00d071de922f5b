// The cockpit needles: Needle shows the bike's speed, rpmneedle its revs (it holds its
// angle while the throttle is released). Both ease a shown speed toward the bike's speed
// and turn the needle about z by maxAngle * speed / maxVel (times rotationAxis.z, not
// clamped), tilted by xAxisDegree about x. The bike is found in the scene when the needle
// is created. Depends on BikeController, platform/core.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"

class BikeController;

class Needle : public lw::Behaviour {
 public:
  float maxAngle = 100;  // degrees at maxVel
  float maxVel = 200;
  float xAxisDegree = 21;  // fixed tilt about x
  lw::Ref<BikeController> bike;
  glm::vec3 rotationAxis{0, 0, 1};  // only z is read: sign and scale of the turn
  float speed = 0;                  // the smoothed speed shown

  // Turns the needle to show vel.
  void SetNeedle(float vel);

 protected:
  void Awake() override;
  void Update() override;
};

// Eases `shown` toward `actual` by one frame of the needles' smoothing.
float EaseNeedleSpeed(float shown, float actual);
// The needle orientation for vel (the z term adds the current orientation's z component).
glm::vec3 NeedleEuler(float maxAngle, float maxVel, float xAxisDegree, float axisZ, float vel,
                      float currentQuatZ);
