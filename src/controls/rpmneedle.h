// rpmneedle: the rev needle; as the speed needle (needle.h), but it follows only while the
// throttle is held and otherwise holds its last angle. Depends on BikeController.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"

class BikeController;

class rpmneedle : public lw::Behaviour {
 public:
  float maxAngle = 100;
  float maxVel = 200;
  float xAxisDegree = 21;
  lw::Ref<BikeController> bike;
  glm::vec3 rotationAxis{0, 0, 1};
  float speed = 0;
  float speeeed = 0;  // held, not read

  void SetNeedle(float vel);

 protected:
  void Awake() override;
  void Update() override;
};
