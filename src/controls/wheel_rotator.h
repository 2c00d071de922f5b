// WheelRotator: spins each of its wheels about their own axes by direction * speed
// degrees every frame (a fixed amount per frame, not scaled by frame time).
// Depends on platform/core.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class WheelRotator : public lw::Behaviour {
 public:
  std::vector<lw::Ref<lw::Transform>> wheels;
  float speed = 0;
  glm::vec3 direction{1, 0, 0};  // spin axis and sign

 protected:
  void Update() override;
};
