// The sky of the OpenGL renderer: a dome whose gradient (and the ground plane below the
// horizon, fogged) is worked out per vertex, the sun's (or moon's) disc and the stars,
// all at the far plane so they show only where nothing else was drawn. Private to the
// render module. Depends on gl_resources.h, gl_shaders.h, render_settings.h.
#pragma once

#include <vector>

#include "platform/render/gl_resources.h"
#include "platform/render/gl_shaders.h"

namespace lw::gl {

class Sky {
 public:
  Sky() = default;
  ~Sky();
  Sky(const Sky&) = delete;
  Sky& operator=(const Sky&) = delete;

  // Makes the dome and the stars; the programs are only defined, linked when first drawn.
  void Build(Dialect dialect);
  void Programs(std::vector<Program*>& out);  // appends its programs
  void Abandon();                             // drops the names of a lost context (gl_resources.h)
  // Draws with depth testing on and depth writes off; `radius` must lie inside the far plane.
  void Draw(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& sunDirection,
            const glm::vec3& sunColor, const glm::vec3& fog, float radius);

 private:
  Program dome_, sun_, stars_;
  GLuint domeVao_ = 0, domeVbo_ = 0, domeEbo_ = 0, starVao_ = 0, starVbo_ = 0, emptyVao_ = 0;
  GLsizei domeCount_ = 0, starCount_ = 0;
};

}  // namespace lw::gl
