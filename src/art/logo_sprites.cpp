// The main menu's own pictures: the game's emblem (a road running into a dusk sun, in a
// ringed badge) and the shade that keeps its buttons readable over the 3D stage.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "art/sprite_paint.h"

namespace art::paint {

void RegisterLogoSprites() {
  constexpr int n = 128;
  const glm::vec2 c(n / 2.0f);
  Register("logo_emblem", Paint(n, [c](glm::vec2 p) {
             const glm::vec2 d = p - c;
             const float r = glm::length(d);
             if (r >= n / 2.0f - 1) return kNone;
             // The ring: light, with a darker inner edge.
             if (r > n / 2.0f - 8) return glm::vec4(0.98f, 0.95f, 0.90f, 1);
             if (r > n / 2.0f - 11) return glm::vec4(0.10f, 0.08f, 0.14f, 1);
             const float horizon = c.y - 6;
             if (p.y > horizon) {
               // Sky: gold at the horizon to deep red above, with the sun sitting on it.
               const float t = (p.y - horizon) / (n / 2.0f);
               if (glm::length(p - glm::vec2(c.x, horizon)) < 22)
                 return glm::vec4(1.0f, 0.86f, 0.42f, 1);
               return glm::vec4(glm::mix(glm::vec3(1.0f, 0.55f, 0.18f),
                                         glm::vec3(0.55f, 0.10f, 0.28f), std::min(t * 1.6f, 1.0f)),
                                1);
             }
             // The road, narrowing to the horizon, leaning as a bend does.
             const float depth = (horizon - p.y) / horizon;  // 0 at the horizon, 1 at the bottom
             const float centre = c.x + 14 * depth * depth;
             const float half = 3 + 40 * depth;
             if (std::abs(p.x - centre) < half) {
               const bool dash = std::abs(p.x - centre) < 0.5f + 2.2f * depth &&
                                 std::fmod(std::sqrt(std::max(depth, 0.0f)) * 9.0f, 1.0f) < 0.55f;
               if (dash) return glm::vec4(1, 0.92f, 0.55f, 1);
               return glm::vec4(0.16f, 0.15f, 0.20f, 1);
             }
             return glm::vec4(
                 glm::mix(glm::vec3(0.26f, 0.12f, 0.22f), glm::vec3(0.10f, 0.06f, 0.12f), depth),
                 1);
           }));
  // Dark at the left edge, clear by the right one.
  Register("menu_shade", PaintRect(64, 4, [](glm::vec2 p) {
             const float t = std::clamp(p.x / 64.0f, 0.0f, 1.0f);
             const float a = 0.78f * (1 - t * t * (3 - 2 * t));
             return glm::vec4(0.02f, 0.02f, 0.05f, a);
           }));
}

}  // namespace art::paint
