// The look of the world that is not tied to one object: sky colours, fog, ambient light
// and the ground beyond the road. A scene builder sets these once (the location looks in
// src/art do it for the ride scenes); both renderers read them every frame. Depends on GLM.
#pragma once

#include <glm/glm.hpp>

namespace lw {

class RenderSettings {
 public:
  struct Values {
    // Sky: a vertical gradient from the horizon up to the zenith, the ground colour below
    // the horizon, a sun disc towards the first directional light and stars at night.
    bool skybox = true;  // false: cameras clear to their background colour instead
    glm::vec3 skyTop{0.25f, 0.45f, 0.8f};
    glm::vec3 skyHorizon{0.7f, 0.8f, 0.9f};
    glm::vec3 groundColor{0.35f, 0.45f, 0.3f};  // sky below the horizon and "ground" faces
    float sunSize = 0.03f;                      // sun disc radius in radians, 0 for none
    float stars = 0;                            // 0 none .. 1 a clear night sky
    // Linear fog from fogStart to fogEnd (camera distance); the renderer pulls fogEnd in
    // to the draw distance of the quality level so culled objects fade out first.
    bool fog = true;
    glm::vec3 fogColor{0.7f, 0.8f, 0.9f};
    float fogStart = 80;
    float fogEnd = 700;
    // Light from the sky on every face (hemisphere: sky colour above, ground colour below).
    glm::vec3 ambientSky{0.45f, 0.5f, 0.6f};
    glm::vec3 ambientGround{0.25f, 0.25f, 0.22f};
    // How strongly lit windows glow on building facades (0 by day, 1 at night).
    float windowGlow = 0;

    bool operator==(const Values&) const = default;
  };

  static Values& current();  // the values in use; change fields directly
  static void Reset();       // back to the defaults above (a new engine, a test)
};

}  // namespace lw
