// ObjectRotate and AutoMoveAndRotate: props that turn (and move) on their own, at so many
// degrees (units) per second about the world or their own axes. AutoMoveAndRotate can
// run on real time, so it keeps going while the game is paused. Depends on platform/core.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/transform.h"

class ObjectRotate : public lw::Behaviour {
 public:
  glm::vec3 speedVector{0};  // degrees per second
  lw::Space space = lw::Space::Self;

 protected:
  void Update() override;
};

struct Vector3andSpace {
  glm::vec3 value{0};
  lw::Space space = lw::Space::Self;
};

class AutoMoveAndRotate : public lw::Behaviour {
 public:
  Vector3andSpace moveUnitsPerSecond;
  Vector3andSpace rotateDegreesPerSecond;
  bool ignoreTimescale = false;
  float m_LastRealTime = 0;

 protected:
  void Start() override;
  void Update() override;
};
