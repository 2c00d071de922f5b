// How a particle system looks and moves: where particles appear, how fast they go, how
// long they live and how they are drawn. It sits beside a ParticleSystem (which says when
// and how many); a system without one draws small sparks. A game's presets set every field.
// Depends on core/, GLM.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace lw {

enum class ParticleStyle {
  Spark,   // a round dot that fades out
  Streak,  // a thin line along its velocity (rain)
  Flake,   // a soft round flake that sways (snow)
};

class ParticleLook : public Behaviour {
 public:
  ParticleStyle style = ParticleStyle::Spark;
  glm::vec3 area{0.5f, 0.5f, 0.5f};   // box (object space) in which particles appear
  glm::vec3 velocity{0, 2, 0};        // start velocity, object space
  glm::vec3 velocityJitter{2, 2, 2};  // plus up to this much either way on each axis
  float gravity = 9.81f;              // downward acceleration, units per second squared
  float lifetime = 0.8f;              // seconds
  float size = 0.12f;                 // width of a particle
  float sway = 0;                     // sideways wobble (snow), units per second
  bool worldSpace = true;             // false: particles move along with the object
  int maxParticles = 1000;
  // Beyond this distance from the camera only a share thinFrom / distance of the
  // particles is drawn, each that much more opaque: a far field of thin streaks keeps its
  // look for far fewer pixels (a rasteriser shades a line one pixel wide in whole blocks).
  // 0 draws them all.
  float thinFrom = 0;
};

}  // namespace lw
