/*
 * Draws the sky from buffers made once, in up to three draws whose order matters. Build defines
 * the programs and uploads the dome and star geometry; Draw then needs only uniforms, since the
 * shaders place everything around the eye. The opaque dome comes first, and the stars and the sun
 * are blended over it. GL names live from Build until the destructor deletes them or Abandon
 * forgets them.
 */
#include "platform/render/gl_sky.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "platform/render/render_settings.h"

namespace lw::gl {

// Zero names are skipped, so a Sky that was never built or was abandoned makes no GL call here;
// otherwise its context must be current.
Sky::~Sky() {
  for (GLuint* vao : {&domeVao_, &starVao_, &emptyVao_}) {
    if (*vao) glDeleteVertexArrays(1, vao);
  }
  for (GLuint* vbo : {&domeVbo_, &domeEbo_, &starVbo_}) {
    if (*vbo) glDeleteBuffers(1, vbo);
  }
}

void Sky::Abandon() {
  dome_.Abandon();
  sun_.Abandon();
  stars_.Abandon();
  domeVao_ = domeVbo_ = domeEbo_ = starVao_ = starVbo_ = emptyVao_ = 0;
  domeCount_ = starCount_ = 0;
}

// The pointers lead into this object, so they must not be used after it is gone.
void Sky::Programs(std::vector<Program*>& out) { out.insert(out.end(), {&dome_, &sun_, &stars_}); }

// Generates new names without deleting old ones, so call it once for each context, or again after
// Abandon.
void Sky::Build(Dialect dialect) {
  dome_.Define(Compose(dialect, kSkyVertex), Compose(dialect, kSkyFragment), "sky");
  sun_.Define(Compose(dialect, kSunVertex), Compose(dialect, kSunFragment), "sun");
  stars_.Define(Compose(dialect, kStarVertex), Compose(dialect, kStarFragment), "stars");
  glGenVertexArrays(1, &emptyVao_);

  // Rings close together near the horizon, where the colours change fastest.
  const float rings[] = {-90,  -40, -20, -10, -5, -2.5f, -1.2f, -0.5f, 0, 0.5f,
                         1.5f, 3,   6,   10,  16, 25,    40,    60,    90};
  // 19 rings of 33 points make 627 vertices, well within the range of 16-bit indices.
  constexpr int kSegments = 32;
  // Each ring's points are shared by the cells above and below it: the vertex stage runs
  // on the drawing thread, and the dome's colour work is per vertex.
  std::vector<glm::vec3> v;
  std::vector<GLushort> index;
  auto at = [](float elevation, int segment) {
    const float e = glm::radians(elevation);
    const float a = 6.2831853f * static_cast<float>(segment) / kSegments;
    return glm::vec3(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
  };
  for (float ring : rings) {
    // The last point of a ring repeats the first, so the final cell needs no wrap-around index.
    for (int i = 0; i <= kSegments; ++i) v.push_back(at(ring, i));
  }
  for (std::size_t r = 0; r + 1 < std::size(rings); ++r) {
    for (int i = 0; i < kSegments; ++i) {
      // The corner a is on the lower ring and d right above it, one ring (33 points) further on; b
      // and c are their neighbours in the next segment.
      const auto a = static_cast<GLushort>(r * (kSegments + 1) + static_cast<std::size_t>(i));
      const auto b = static_cast<GLushort>(a + 1);
      const auto c = static_cast<GLushort>(b + kSegments + 1),
                 d = static_cast<GLushort>(a + kSegments + 1);
      index.insert(index.end(), {a, b, c, a, c, d});
    }
  }
  domeCount_ = static_cast<GLsizei>(index.size());
  glGenVertexArrays(1, &domeVao_);
  glGenBuffers(1, &domeVbo_);
  glGenBuffers(1, &domeEbo_);
  glBindVertexArray(domeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, domeVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(glm::vec3)), v.data(),
               GL_STATIC_DRAW);
  // The index buffer's binding is stored in the vertex array, so domeVao_ must still be bound
  // here.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeEbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(GLushort)),
               index.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);

  // Stars: fixed directions above the horizon, each with its brightness.
  std::vector<glm::vec4> s;
  // A fixed seed gives the same stars on every run.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  while (s.size() < 700) {
    const glm::vec3 d(next() * 2 - 1, next(), next() * 2 - 1);
    const float len = glm::length(d);
    // Keeping only points inside the unit ball stops directions from crowding towards the corners
    // of the box; very short ones are dropped before the division, as are those under about 3.4
    // degrees of elevation.
    if (len < 0.2f || len > 1 || d.y / len < 0.06f) continue;
    // The product of two random numbers leans towards zero, so most stars are faint and few come
    // near 1.
    s.emplace_back(d / len, 0.35f + 0.65f * next() * next());
  }
  starCount_ = static_cast<GLsizei>(s.size());
  glGenVertexArrays(1, &starVao_);
  glGenBuffers(1, &starVbo_);
  glBindVertexArray(starVao_);
  glBindBuffer(GL_ARRAY_BUFFER, starVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.size() * sizeof(glm::vec4)), s.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
  glBindVertexArray(0);
}

void Sky::Draw(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& sunDirection,
               const glm::vec3& sunColor, const glm::vec3& fog, float radius) {
  const RenderSettings::Values& rs = RenderSettings::current();
  // Depth writes and culling are still off when this returns; blending is switched off again at
  // the end.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  if (dome_.Use()) {
    SetLookUniforms(dome_, eye, sunDirection, sunColor, fog);
    dome_.Set("uViewProj", viewProj);
    dome_.Set("uRadius", radius);
    glBindVertexArray(domeVao_);
    glDrawElements(GL_TRIANGLES, domeCount_, GL_UNSIGNED_SHORT, nullptr);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (rs.stars > 0 && stars_.Use()) {
    if (epoxy_is_desktop_gl()) glEnable(GL_PROGRAM_POINT_SIZE);
    stars_.Set("uViewProj", viewProj);
    stars_.Set("uCameraPos", eye);
    stars_.Set("uRadius", radius);
    stars_.Set("uStars", std::min(rs.stars, 1.0f));
    glBindVertexArray(starVao_);
    glDrawArrays(GL_POINTS, 0, starCount_);
  }
  // The limit of -0.1 keeps the disc until it has sunk a little below the horizon.
  if (rs.sunSize > 0 && sunDirection.y > -0.1f && sun_.Use()) {
    const glm::vec3 d = sunDirection;
    // The helper axis changes when the sun is nearly overhead, where the cross product with the y
    // axis would be close to zero and could not be normalised.
    const glm::vec3 right = glm::normalize(
        glm::cross(std::abs(d.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0), d));
    const glm::vec3 up = glm::cross(d, right);
    const float half = std::tan(rs.sunSize) * 3 * radius;
    sun_.Set("uViewProj", viewProj);
    sun_.Set("uCentre", eye + d * radius);
    sun_.Set("uRight", right * half);
    sun_.Set("uUp", up * half);
    sun_.Set("uSunColor", sunColor);
    // The core profile refuses to draw without a vertex array, even when the shader reads no
    // attributes.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }
  glDisable(GL_BLEND);
}

}  // namespace lw::gl
