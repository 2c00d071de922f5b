// The particles themselves: the renderer's simulation of every playing ParticleSystem
// (emission, bursts, motion, ageing) and the camera-facing quads it draws them with. It
// runs on scaled game time, so a paused ride freezes the rain, and it has its own random
// source so drawing never changes the game's random sequence. Depends on
// scene_visuals.h, particle_look.h, GLM.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

namespace lw {

class ParticleSystem;
struct Frustum;

struct ParticleVertex {
  glm::vec3 position;
  glm::u8vec4 color;
  glm::vec2 corner;  // 0..1 across the quad
  float style;       // a ParticleStyle value
};

class ParticleField {
 public:
  // Advances every system in `systems` by `dt` (game seconds), emitting `density` of
  // each one's rate and bursts; systems missing from the list lose their particles.
  void Update(const std::vector<ParticleSystem*>& systems, float dt, float density);
  // Appends two triangles per particle within `maxDistance` of the camera, facing it;
  // with a `frustum`, only for those that may show in it.
  void BuildQuads(const glm::vec3& cameraPosition, const glm::vec3& cameraRight,
                  const glm::vec3& cameraUp, float maxDistance, std::vector<ParticleVertex>& out,
                  const Frustum* frustum = nullptr) const;
  std::size_t particleCount() const;

 private:
  struct Particle {
    glm::vec3 position;  // world space, or the system's object space
    glm::vec3 velocity;
    float age = 0;
    float life = 1;
    float phase = 0;  // sway offset
  };
  struct Cloud {
    std::vector<Particle> particles;
    float owed = 0;  // fractional particles carried to the next frame
    glm::mat4 toWorld{1.0f};
    glm::vec4 color{1.0f};
    int style = 0;
    float size = 0.1f;
    float sway = 0;
    float thinFrom = 0;
    bool worldSpace = true;
    bool seen = false;
  };

  float Random01();

  std::unordered_map<std::uint64_t, Cloud> clouds_;  // by the system's instance id
  std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace lw
