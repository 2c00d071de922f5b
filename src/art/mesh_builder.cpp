/*
 * Builds meshes as a plain list of triangles, three vertices each, with no shared corners. The
 * shape methods break their solids into Triangle and Quad calls, which end in Emit; there the top
 * matrix of stack_ is applied, the flat normal computed and the winding settled. Append is the
 * exception and writes to vertices_ itself, because it keeps the normals of a finished mesh. Push
 * and Pop bracket the shapes that share a transform, and Build copies the result out, so a builder
 * can go on growing afterwards. ClusteredStandIn works apart from the builder and makes a coarser
 * version of a finished mesh.
 */
#include "art/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <map>

#include "platform/core/transform.h"

namespace art {
namespace {

// The fourth byte holds the tint flag, not opacity: 0 for a fixed colour, 255 for a tinted one.
// Clamping comes before the cast because a value such as 1.2 would give 306, which does not fit a
// byte.
glm::u8vec4 Bytes(float r, float g, float b, float tint) {
  auto c = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return {c(r), c(g), c(b), c(tint)};
}

// Repeatable noise from roughly 0 to 1: the same point and seed give the same value. The large
// factor magnifies tiny differences in the input, so callers should round p first.
float Hash(glm::vec3 p, std::uint32_t seed) {
  const float h = std::sin(glm::dot(p, glm::vec3(12.9898f, 78.233f, 37.719f)) +
                           static_cast<float>(seed) * 0.618f) *
                  43758.5453f;
  return h - std::floor(h);
}

}  // namespace

Paint Fixed(float r, float g, float b) { return {Bytes(r, g, b, 0), lw::Surface::Lit}; }
Paint Tinted(float r, float g, float b) { return {Bytes(r, g, b, 1), lw::Surface::Lit}; }
Paint Glow(float r, float g, float b) { return {Bytes(r, g, b, 0), lw::Surface::Emissive}; }
Paint Glass(float r, float g, float b) { return {Bytes(r, g, b, 0), lw::Surface::Glass}; }
Paint Flashing(float r, float g, float b) { return {Bytes(r, g, b, 0), lw::Surface::Beacon}; }
Paint GroundPaint(float shade) { return {Bytes(shade, shade, shade, 0), lw::Surface::Ground}; }
Paint DashedPaint(float r, float g, float b) { return {Bytes(r, g, b, 0), lw::Surface::Dashed}; }
Paint FacadePaint(float r, float g, float b, bool tinted) {
  return {Bytes(r, g, b, tinted ? 1.0f : 0.0f), lw::Surface::Facade, true};
}
Paint Textured(Paint paint) {
  paint.textured = true;
  return paint;
}

// Applied to a point from right to left: scale, turn, then move. With scale 2, a turn of 90 about
// z and position (0, 0, 5), the point (1, 0, 0) becomes (2, 0, 0), (0, 2, 0) and finally (0, 2,
// 5).
glm::mat4 At(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale) {
  return glm::translate(glm::mat4(1), position) * glm::mat4_cast(lw::QuatFromEuler(eulerDegrees)) *
         glm::scale(glm::mat4(1), scale);
}

// The new transform is relative to the current one, so nested pushes add up. stack_ must already
// hold a base matrix.
void MeshBuilder::Push(const glm::mat4& transform) { stack_.push_back(stack_.back() * transform); }

void MeshBuilder::Pop() {
  // Keeps the base matrix, which Emit and Push read through back(); a surplus Pop does nothing.
  if (stack_.size() > 1) stack_.pop_back();
}

// A non-zero `outward` says roughly which way the face should look, in local space; corners given
// in the wrong turn are then swapped. Just the sign of the dot product matters, so the hint need
// not be the exact normal. With a zero `outward` the order of the corners decides.
void MeshBuilder::Emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub,
                       glm::vec2 uc, const Paint& paint, glm::vec3 outward) {
  const glm::mat4& m = stack_.back();
  a = glm::vec3(m * glm::vec4(a, 1));
  b = glm::vec3(m * glm::vec4(b, 1));
  c = glm::vec3(m * glm::vec4(c, 1));
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-9f) return;  // degenerate
  n /= len;
  if (glm::length(outward) > 0) {
    // A direction across a surface needs the inverse transpose, or uneven scaling would tilt it
    // the wrong way.
    const glm::vec3 out = glm::normalize(glm::transpose(glm::inverse(glm::mat3(m))) * outward);
    if (glm::dot(n, out) < 0) {
      std::swap(b, c);
      // Texture coordinates move with their corners, otherwise the image would shear on flipped
      // faces.
      std::swap(ub, uc);
      n = -n;
    }
  }
  // One float carries both facts: the surface number, plus an offset of lw::kTexturedFace when the
  // face is textured.
  const float surface =
      static_cast<float>(paint.surface) + (paint.textured ? lw::kTexturedFace : 0.0f);
  vertices_.push_back({a, n, paint.color, ua, surface});
  vertices_.push_back({b, n, paint.color, ub, surface});
  vertices_.push_back({c, n, paint.color, uc, surface});
}

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const Paint& paint,
                           glm::vec3 outward) {
  Emit(a, b, c, {0, 0}, {1, 0}, {0, 1}, paint, outward);
}

// Takes the corners in order round the edge and splits along a-c, so the shape should be flat and
// convex. Passing a size as uvScale makes the coordinates grow with the face, so a pattern repeats
// instead of stretching.
void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const Paint& paint,
                       glm::vec3 outward, glm::vec2 uvScale) {
  // Taken before the transform, so both halves share one hint and the quad keeps its facing even
  // under a mirroring matrix.
  if (glm::length(outward) == 0) outward = glm::cross(b - a, c - a);
  Emit(a, b, c, glm::vec2(0, 0) * uvScale, glm::vec2(1, 0) * uvScale, glm::vec2(1, 1) * uvScale,
       paint, outward);
  Emit(a, c, d, glm::vec2(0, 0) * uvScale, glm::vec2(1, 1) * uvScale, glm::vec2(0, 1) * uvScale,
       paint, outward);
}

void MeshBuilder::Box(glm::vec3 centre, glm::vec3 size, const Paint& paint) {
  TaperedBox(centre, size, {1, 1}, 0, paint, paint);
}

// topScale shrinks the top in x and z, and topShift slides it along z. The gauge needle, 0.12 wide
// with topScale.x 0.35, has a half-width of 0.06 at the bottom and 0.021 at the top.
void MeshBuilder::TaperedBox(glm::vec3 c, glm::vec3 s, glm::vec2 topScale, float topShift,
                             const Paint& sides, const Paint& top) {
  const glm::vec3 h = s * 0.5f;
  const float tx = h.x * topScale.x, tz = h.z * topScale.y;
  const glm::vec3 b0 = c + glm::vec3(-h.x, -h.y, -h.z), b1 = c + glm::vec3(h.x, -h.y, -h.z),
                  b2 = c + glm::vec3(h.x, -h.y, h.z), b3 = c + glm::vec3(-h.x, -h.y, h.z);
  const glm::vec3 t0 = c + glm::vec3(-tx, h.y, -tz + topShift),
                  t1 = c + glm::vec3(tx, h.y, -tz + topShift),
                  t2 = c + glm::vec3(tx, h.y, tz + topShift),
                  t3 = c + glm::vec3(-tx, h.y, tz + topShift);
  const glm::vec2 uvX(s.x, s.y), uvZ(s.z, s.y);
  Quad(b0, b1, t1, t0, sides, {0, 0, -1}, uvX);
  Quad(b2, b3, t3, t2, sides, {0, 0, 1}, uvX);
  Quad(b1, b2, t2, t1, sides, {1, 0, 0}, uvZ);
  Quad(b3, b0, t0, t3, sides, {-1, 0, 0}, uvZ);
  Quad(t0, t1, t2, t3, top, {0, 1, 0}, {s.x, s.z});
  Quad(b0, b3, b2, b1, sides, {0, -1, 0}, {s.x, s.z});
}

// `radius` belongs to end a and `rTop` to end b. A negative rTop means the same radius at both
// ends, and zero makes a cone with its tip at b.
void MeshBuilder::Cylinder(glm::vec3 a, glm::vec3 b, float radius, int segments, const Paint& paint,
                           float rTop, const Paint* caps) {
  segments = std::max(3, segments);
  if (rTop < 0) rTop = radius;
  const glm::vec3 axis = b - a;
  const float length = glm::length(axis);
  if (length < 1e-6f) return;
  const glm::vec3 dir = axis / length;
  // The helper must not be parallel to the axis, or the cross product would be zero and could not
  // be normalised. Near-vertical axes therefore use x.
  const glm::vec3 helper = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(dir, helper));
  const glm::vec3 v = glm::cross(dir, u);
  const Paint& capPaint = caps ? *caps : paint;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
    const glm::vec3 d0 = u * std::cos(a0) + v * std::sin(a0);
    const glm::vec3 d1 = u * std::cos(a1) + v * std::sin(a1);
    const glm::vec3 mid = glm::normalize(d0 + d1);
    const glm::vec3 p0 = a + d0 * radius, p1 = a + d1 * radius;
    const glm::vec3 q0 = b + d0 * rTop, q1 = b + d1 * rTop;
    if (rTop > 1e-6f) {
      Quad(p0, p1, q1, q0, paint, mid);
    } else {
      Triangle(p0, p1, b, paint, mid);
    }
    Triangle(a, p1, p0, capPaint, -dir);
    if (rTop > 1e-6f) Triangle(b, q0, q1, capPaint, dir);
  }
}

void MeshBuilder::Extrude(const std::vector<glm::vec2>& zy, float width, const Paint& sides,
                          const std::vector<Paint>& edges, float taper, float centreX) {
  if (zy.size() < 3) return;
  glm::vec2 centre(0);
  float yMin = std::numeric_limits<float>::max(), yMax = -yMin;
  for (const glm::vec2& p : zy) {
    centre += p;
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
  }
  centre /= static_cast<float>(zy.size());
  auto half = [&](float y) {
    const float k = yMax > yMin ? (y - yMin) / (yMax - yMin) : 0;
    return width * 0.5f * (1 - taper * k);
  };
  auto at = [&](const glm::vec2& p, float side) {
    return glm::vec3(centreX + side * half(p.y), p.y, p.x);
  };
  for (std::size_t i = 0; i < zy.size(); ++i) {
    const glm::vec2& p = zy[i];
    const glm::vec2& q = zy[(i + 1) % zy.size()];
    for (float side : {-1.0f, 1.0f}) {
      Triangle(at(centre, side), at(p, side), at(q, side), sides, {side, 0, 0});
    }
    const glm::vec2 edge = q - p;
    glm::vec2 normal(edge.y, -edge.x);
    // The perpendicular is turned away from the centre, so the outline may run in either
    // direction.
    if (glm::dot(normal, (p + q) * 0.5f - centre) < 0) normal = -normal;
    // Paint i covers the edge from point i to the next, and the last paint repeats: with two
    // paints and five edges, edges 1 to 4 share the second.
    const Paint& paint = edges.empty() ? sides : edges[std::min(i, edges.size() - 1)];
    Quad(at(p, -1), at(p, 1), at(q, 1), at(q, -1), paint, {0, normal.y, normal.x});
  }
}

// Splits the 20 faces of an icosahedron into four each, giving 80 triangles, and pushes the
// corners out to the radii. Lumps of 0.2 vary the distance between about 0.8 and 1.2 of the
// radius; keep it below 1 so that no corner reaches the centre.
void MeshBuilder::Blob(glm::vec3 centre, glm::vec3 radii, const Paint& paint, float lumps,
                       std::uint32_t seed) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                              {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                              {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (glm::vec3& p : v) p = glm::normalize(p);
  const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  auto push = [&](glm::vec3 d) {
    d = glm::normalize(d);
    // Triangles meeting at a corner must get the same offset there, or gaps would open. The hash
    // therefore depends on the rounded direction and the seed alone.
    const float k = 1.0f + lumps * (Hash(glm::round(d * 1000.0f), seed) * 2 - 1);
    return centre + d * radii * k;
  };
  for (const auto& f : faces) {
    const glm::vec3 a = v[f[0]], b = v[f[1]], c = v[f[2]];
    const glm::vec3 ab = (a + b) * 0.5f, bc = (b + c) * 0.5f, ca = (c + a) * 0.5f;
    const glm::vec3 tris[4][3] = {{a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}};
    for (const auto& tri : tris) {
      const glm::vec3 p0 = push(tri[0]), p1 = push(tri[1]), p2 = push(tri[2]);
      Triangle(p0, p1, p2, paint, (p0 + p1 + p2) / 3.0f - centre);
    }
  }
}

void MeshBuilder::Wheel(glm::vec3 centre, float radius, float width, const Paint& tyre,
                        const Paint& hub, int segments) {
  const glm::vec3 half(width * 0.5f, 0, 0);
  Cylinder(centre - half, centre + half, radius, segments, tyre);
  // The hub is slightly wider than the tyre so that their end faces do not coincide: at width 0.2
  // it stands out 0.004 on each side.
  const glm::vec3 hubHalf(width * 0.52f, 0, 0);
  Cylinder(centre - hubHalf, centre + hubHalf, radius * 0.55f, segments, hub);
}

// Copies whole triangles with their own colours, texture coordinates and smooth normals; one or
// two leftover vertices are ignored.
void MeshBuilder::Append(const lw::MeshData& mesh, const glm::mat4& transform) {
  Push(transform);
  const glm::mat4& m = stack_.back();
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
  for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
    lw::Vertex tri[3] = {mesh.vertices[i], mesh.vertices[i + 1], mesh.vertices[i + 2]};
    for (lw::Vertex& v : tri) {
      v.position = glm::vec3(m * glm::vec4(v.position, 1));
      v.normal = glm::normalize(nm * v.normal);
    }
    // A mirroring transform reverses the turn of the corners, so two are swapped to match the
    // transformed normal again.
    if (mirrored) std::swap(tri[1], tri[2]);
    vertices_.insert(vertices_.end(), tri, tri + 3);
  }
  Pop();
}

// Fitting scales each axis on its own into -0.5 to 0.5, so proportions are lost until the object
// is scaled for display. An x range of 0 to 2 has middle 1 and scale 0.5, so 0 becomes -0.5 and 2
// becomes 0.5.
lw::MeshData MeshBuilder::Build(bool fitUnitCube, const std::string& texture) const {
  lw::MeshData mesh;
  mesh.vertices = vertices_;
  mesh.texture = texture;
  mesh.ComputeBounds();
  if (fitUnitCube && !mesh.vertices.empty()) {
    // The minimum avoids dividing by zero on a flat axis, whose points all land on 0.
    const glm::vec3 size = glm::max(mesh.max - mesh.min, glm::vec3(1e-4f));
    const glm::vec3 mid = (mesh.max + mesh.min) * 0.5f;
    const glm::vec3 scale = 1.0f / size;
    for (lw::Vertex& v : mesh.vertices) {
      v.position = (v.position - mid) * scale;
      // Normals of a stretched mesh: the inverse-transpose of the scale, renormalised.
      v.normal = glm::normalize(v.normal / scale);
    }
    mesh.ComputeBounds();
  }
  return mesh;
}

// Lays a grid of `cells` over the bounds and moves each corner to the average of the corners in
// its cell. Triangles that collapse, flip or repeat are dropped. A 1 x 1 x 1 grid puts all corners
// in one cell and leaves no faces.
lw::MeshData ClusteredStandIn(const lw::MeshData& mesh, glm::ivec3 cells) {
  lw::MeshData source = mesh;
  source.ComputeBounds();
  cells = glm::max(cells, glm::ivec3(1));
  const glm::vec3 extent = glm::max(source.max - source.min, glm::vec3(1e-6f));
  auto cellOf = [&](const glm::vec3& p) {
    const glm::ivec3 c(glm::floor((p - source.min) / extent * glm::vec3(cells)));
    // A point on the upper bound computes an index one past the end, so it is clamped into the
    // last cell.
    const glm::ivec3 k = glm::clamp(c, glm::ivec3(0), cells - 1);
    return (k.z * cells.y + k.y) * cells.x + k.x;
  };
  std::map<int, std::pair<glm::vec3, int>> sums;  // per cell: sum of corners, count
  for (const lw::Vertex& v : source.vertices) {
    // Corners are counted once per triangle using them, so busy corners pull the average harder.
    auto& [sum, n] = sums[cellOf(v.position)];
    sum += v.position;
    ++n;
  }
  lw::MeshData out;
  out.texture = source.texture;
  std::map<std::array<int, 3>, bool> seen;
  for (std::size_t i = 0; i + 2 < source.vertices.size(); i += 3) {
    std::array<int, 3> c{};
    std::array<glm::vec3, 3> p{};
    for (int k = 0; k < 3; ++k) {
      c[k] = cellOf(source.vertices[i + k].position);
      const auto& [sum, n] = sums[c[k]];
      p[k] = sum / static_cast<float>(n);
    }
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;
    const glm::vec3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
    const float area = glm::length(normal);
    // Averaging can turn a thin triangle over; comparing with the original normal removes those.
    if (area < 1e-9f || glm::dot(normal, source.vertices[i].normal) <= 0) continue;
    // The same three cells in the same turn: one face is enough.
    const int first = static_cast<int>(std::min_element(c.begin(), c.end()) - c.begin());
    // Starts the triple at its smallest cell without changing the turn: (7, 2, 5) becomes (2, 5,
    // 7), while the opposite face (7, 5, 2) becomes (2, 7, 5) and is kept.
    const std::array<int, 3> key{c[first], c[(first + 1) % 3], c[(first + 2) % 3]};
    if (!seen.emplace(key, true).second) continue;
    for (int k = 0; k < 3; ++k) {
      // Colour, texture coordinates and surface come from the original corner, so the first
      // triangle with a given key decides them.
      lw::Vertex v = source.vertices[i + k];
      v.position = p[k];
      v.normal = normal / area;
      out.vertices.push_back(v);
    }
  }
  out.ComputeBounds();
  return out;
}

}  // namespace art
