// TrignometricMovement, TrignometricRotation, TrignometricScale: props that bob, sway or
// pulse with sin(scene time * Frequency) about where they started. The rotation one turns
// by its value every frame rather than setting it. Depends on Kite, platform/core.
#pragma once

#include <glm/glm.hpp>

#include "framework/kite.h"

enum class MovementMode : int { Horizontal = 0, Vertical = 1, Diagonal = 2 };

class TrignometricMovement : public Kite {
 public:
  MovementMode movementMode = MovementMode::Horizontal;
  glm::vec3 StartPosition{0};
  glm::vec3 Frequency{0};
  glm::vec3 Distance{0};
  glm::vec3 Position{0};

 protected:
  void Start() override;
  void Update() override;
};

class TrignometricRotation : public Kite {
 public:
  glm::vec3 Rotation{0};
  glm::vec3 Speed{0};
  glm::vec3 Frequency{0};
  glm::vec3 startingRotation{0};

 protected:
  void Start() override;
  void Update() override;
};

class TrignometricScale : public Kite {
 public:
  glm::vec3 ThisScale{1};
  glm::vec3 Speed{0};
  glm::vec3 Frequency{0};
  glm::vec3 startingScale{1};

 protected:
  void Start() override;
  void Update() override;
};
