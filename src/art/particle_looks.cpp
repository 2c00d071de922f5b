// The game's particle presets.
#include "art/particle_looks.h"

#include "platform/render/particle_look.h"

namespace art {

void UseRain(lw::ParticleLook& look) {
  look.style = lw::ParticleStyle::Streak;
  look.area = {60, 30, 90};
  look.velocity = {0, -32, 0};
  look.velocityJitter = {0.5f, 4, 0.5f};
  look.gravity = 0;
  // At 32 down for 1.1 seconds a streak falls about 35, more than the area's height of 30.
  look.lifetime = 1.1f;
  look.size = 0.04f;
  look.sway = 0;
  look.worldSpace = false;
  look.maxParticles = 6000;
  look.thinFrom = 20;
}

void UseSnow(lw::ParticleLook& look) {
  look.style = lw::ParticleStyle::Flake;
  look.area = {60, 30, 90};
  look.velocity = {0, -2.5f, 0};
  look.velocityJitter = {0.6f, 0.8f, 0.6f};
  look.gravity = 0;
  look.lifetime = 8;
  look.size = 0.18f;
  look.sway = 0.8f;
  look.worldSpace = false;
  look.maxParticles = 6000;
  // Written out though zero, so a look that held rain before does not keep its 20.
  look.thinFrom = 0;
}

void UseCoinBurst(lw::ParticleLook& look) {
  look.style = lw::ParticleStyle::Spark;
  look.area = {0.3f, 0.3f, 0.3f};
  look.velocity = {0, 4, 0};
  look.velocityJitter = {4, 3, 4};
  // Against the upward 4, an average spark peaks after a third of a second, about 0.67 up, and is
  // back near its starting height when its 0.7 seconds end.
  look.gravity = 12;
  look.lifetime = 0.7f;
  look.size = 0.16f;
  look.sway = 0;
  look.worldSpace = true;
  look.maxParticles = 400;
  look.thinFrom = 0;
}

}  // namespace art
