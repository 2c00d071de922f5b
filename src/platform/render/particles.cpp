#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/frustum.h"
#include "platform/render/particle_look.h"
#include "platform/render/scene_visuals.h"

namespace lw {
namespace {
constexpr float kNearest = 1.5f;  // particles nearer the camera are not drawn
}  // namespace

float ParticleField::Random01() {
  // xorshift32: cheap, and apart from the game's own random source.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleField::Update(const std::vector<ParticleSystem*>& systems, float dt, float density) {
  static const ParticleLook kDefaultLook;
  for (auto& [id, cloud] : clouds_) cloud.seen = false;
  density = std::clamp(density, 0.0f, 1.0f);
  dt = std::max(dt, 0.0f);

  for (ParticleSystem* system : systems) {
    const ParticleLook* look = system->GetComponent<ParticleLook>();
    if (!look || !look->enabled()) look = &kDefaultLook;
    const bool fresh = clouds_.find(system->instanceId()) == clouds_.end();
    Cloud& cloud = clouds_[system->instanceId()];
    cloud.seen = true;
    cloud.toWorld = system->transform()->localToWorldMatrix();
    cloud.color = system->color;
    cloud.style = static_cast<int>(look->style);
    cloud.size = look->size;
    cloud.sway = look->sway;
    cloud.thinFrom = std::max(look->thinFrom, 0.0f);
    if (cloud.worldSpace != look->worldSpace) cloud.particles.clear();
    cloud.worldSpace = look->worldSpace;

    // Age and move what is there.
    const glm::vec3 gravity{0, -look->gravity, 0};
    for (Particle& p : cloud.particles) {
      p.age += dt;
      p.velocity += gravity * dt;
      p.position += p.velocity * dt;
    }
    std::erase_if(cloud.particles, [](const Particle& p) { return p.age >= p.life; });

    // New ones: the steady rate while playing, plus bursts asked for since the last frame.
    float count = 0;
    const float rate = std::max(0.0f, system->emissionRate) * density;
    if (system->isPlaying()) count += rate * dt;
    // A looping weather box starts full rather than filling up over its first seconds.
    const bool prefill = fresh && system->isPlaying() && system->looping && !look->worldSpace;
    if (prefill) count += rate * look->lifetime;
    const int bursts = system->TakeBursts();
    if (bursts > 0) count += std::max(1.0f, std::round(static_cast<float>(bursts) * density));
    cloud.owed += count;
    const int room = std::max(0, look->maxParticles - static_cast<int>(cloud.particles.size()));
    const int born = std::min(room, static_cast<int>(cloud.owed));
    cloud.owed -= static_cast<float>(static_cast<int>(cloud.owed));
    for (int i = 0; i < born; ++i) {
      Particle p;
      const glm::vec3 local{(Random01() - 0.5f) * look->area.x, (Random01() - 0.5f) * look->area.y,
                            (Random01() - 0.5f) * look->area.z};
      const glm::vec3 jitter{(Random01() * 2 - 1) * look->velocityJitter.x,
                             (Random01() * 2 - 1) * look->velocityJitter.y,
                             (Random01() * 2 - 1) * look->velocityJitter.z};
      const glm::vec3 v = look->velocity + jitter;
      if (look->worldSpace) {
        p.position = glm::vec3(cloud.toWorld * glm::vec4(local, 1));
        p.velocity = glm::vec3(cloud.toWorld * glm::vec4(v, 0));
      } else {
        p.position = local;
        p.velocity = v;
      }
      p.life = look->lifetime * (0.75f + 0.5f * Random01());
      if (prefill) p.age = Random01() * p.life * 0.9f;
      p.phase = Random01() * 6.2831853f;
      cloud.particles.push_back(p);
    }
  }
  std::erase_if(clouds_, [](const auto& entry) { return !entry.second.seen; });
}

void ParticleField::BuildQuads(const glm::vec3& cameraPosition, const glm::vec3& cameraRight,
                               const glm::vec3& cameraUp, float maxDistance,
                               std::vector<ParticleVertex>& out, const Frustum* frustum) const {
  const float max2 = maxDistance * maxDistance;
  for (const auto& [id, cloud] : clouds_) {
    const glm::u8vec4 base(glm::clamp(cloud.color, 0.0f, 1.0f) * 255.0f);
    for (const Particle& p : cloud.particles) {
      glm::vec3 pos = p.position;
      glm::vec3 vel = p.velocity;
      if (!cloud.worldSpace) {
        pos = glm::vec3(cloud.toWorld * glm::vec4(pos, 1));
        vel = glm::vec3(cloud.toWorld * glm::vec4(vel, 0));
      }
      if (cloud.sway > 0) {
        pos += cameraRight * (std::sin(p.age * 1.7f + p.phase) * cloud.sway * 0.5f);
      }
      const glm::vec3 toCamera = pos - cameraPosition;
      const float d2 = glm::dot(toCamera, toCamera);
      // Too close, a flake or a drop would fill the view as a blur.
      if (d2 > max2 || d2 < kNearest * kNearest) continue;

      glm::u8vec4 color = base;
      if (cloud.thinFrom > 0 && d2 > cloud.thinFrom * cloud.thinFrom) {
        // Which particles stay is fixed by each one's phase, so none flickers; those near
        // the cut fade rather than pop as the camera closes in.
        const float keep = cloud.thinFrom / std::sqrt(d2);
        const float pick = p.phase / 6.2831853f;
        if (pick >= keep) continue;
        const float edge = std::clamp((keep - pick) / (0.2f * keep), 0.0f, 1.0f);
        color.w =
            static_cast<std::uint8_t>(std::min(255.0f, static_cast<float>(base.w) * edge / keep));
      }
      const float fade = 1.0f - p.age / p.life;
      if (cloud.style == static_cast<int>(ParticleStyle::Spark)) {
        color.w = static_cast<std::uint8_t>(static_cast<float>(base.w) *
                                            std::clamp(fade * 1.5f, 0.0f, 1.0f));
      }

      glm::vec3 a, b, side;
      if (cloud.style == static_cast<int>(ParticleStyle::Streak)) {
        // From where it was a moment ago to where it is, widened across the view.
        const glm::vec3 tail = vel * 0.035f;
        a = pos - tail;
        b = pos;
        glm::vec3 across = glm::cross(glm::normalize(vel + glm::vec3(1e-4f)), toCamera);
        const float len = glm::length(across);
        side = len > 1e-6f ? across / len * cloud.size : cameraRight * cloud.size;
      } else {
        const float s =
            cloud.size *
            (cloud.style == static_cast<int>(ParticleStyle::Spark) ? 0.6f + 0.4f * fade : 1.0f);
        a = pos - cameraUp * s * 0.5f;
        b = pos + cameraUp * s * 0.5f;
        side = cameraRight * s;
      }
      // Each eye of the split view sees about half of the field: the rest would only be
      // clipped away by the GL, after its vertices were shaded.
      if (frustum &&
          !frustum->Sees((a + b) * 0.5f, glm::length(b - a) * 0.5f + glm::length(side) * 0.5f)) {
        continue;
      }
      const float style = static_cast<float>(cloud.style);
      const ParticleVertex v0{a - side * 0.5f, color, {0, 0}, style};
      const ParticleVertex v1{a + side * 0.5f, color, {1, 0}, style};
      const ParticleVertex v2{b + side * 0.5f, color, {1, 1}, style};
      const ParticleVertex v3{b - side * 0.5f, color, {0, 1}, style};
      out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
    }
  }
}

std::size_t ParticleField::particleCount() const {
  std::size_t n = 0;
  for (const auto& [id, cloud] : clouds_) n += cloud.particles.size();
  return n;
}

}  // namespace lw
