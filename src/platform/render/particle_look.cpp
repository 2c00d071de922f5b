/*
 * Each preset assigns the same full set of fields, so switching from one to another leaves nothing
 * behind from the first.
 */
#include "platform/render/particle_look.h"

namespace lw {

void ParticleLook::UseRain() {
  style = ParticleStyle::Streak;
  area = {60, 30, 90};
  velocity = {0, -32, 0};
  velocityJitter = {0.5f, 4, 0.5f};
  gravity = 0;
  lifetime = 1.1f;
  size = 0.04f;
  sway = 0;
  worldSpace = false;
  maxParticles = 6000;
  // At 40 units from the camera, 20 / 40 keeps half the streaks, each about twice as opaque.
  thinFrom = 20;
}

void ParticleLook::UseSnow() {
  style = ParticleStyle::Flake;
  area = {60, 30, 90};
  velocity = {0, -2.5f, 0};
  velocityJitter = {0.6f, 0.8f, 0.6f};
  gravity = 0;
  lifetime = 8;
  size = 0.18f;
  sway = 0.8f;
  worldSpace = false;
  maxParticles = 6000;
  thinFrom = 0;
}

void ParticleLook::UseCoinBurst() {
  style = ParticleStyle::Spark;
  area = {0.3f, 0.3f, 0.3f};
  velocity = {0, 4, 0};
  velocityJitter = {4, 3, 4};
  gravity = 12;
  lifetime = 0.7f;
  size = 0.16f;
  sway = 0;
  worldSpace = true;
  maxParticles = 400;
  thinFrom = 0;
}

}  // namespace lw
