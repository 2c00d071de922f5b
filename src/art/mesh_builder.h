// A small kit for making low-poly meshes by code: boxes, tapered boxes, cylinders,
// extruded side profiles, lumpy spheres, and whole meshes placed inside others, each with
// a paint (colour, how much of the renderer's tint it takes, and how it is shaded). Faces
// are flat: every triangle has its own normal. Depends on platform/render/mesh_registry.h,
// GLM.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/render/mesh_registry.h"

namespace art {

struct Paint {
  glm::u8vec4 color{255, 255, 255, 0};  // rgb, and alpha = share of the renderer's tint
  lw::Surface surface = lw::Surface::Lit;
  bool textured = false;  // the mesh's texture applies to these faces
};

// The same paint with the mesh's texture on it.
Paint Textured(Paint paint);

// Colours are given 0..1.
Paint Fixed(float r, float g, float b);               // keeps its colour
Paint Tinted(float r = 1, float g = 1, float b = 1);  // multiplied by the renderer's tint
Paint Glow(float r, float g, float b);                // emissive
Paint Glass(float r = 0.12f, float g = 0.16f, float b = 0.2f);
Paint Flashing(float r, float g, float b);                          // a beacon's light
Paint GroundPaint(float shade = 1);                                 // the look's ground colour
Paint DashedPaint(float r, float g, float b);                       // lane-mark gaps
Paint FacadePaint(float r, float g, float b, bool tinted = false);  // windows (texture "facade")

class MeshBuilder {
 public:
  // Later shapes are placed through this transform (combined with the one set before).
  void Push(const glm::mat4& transform);
  void Pop();

  // A triangle / quad; the winding is fixed so the face looks along `outward` (or the
  // quad's own normal when outward is zero). UVs default to the corners.
  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const Paint& paint,
                glm::vec3 outward = glm::vec3(0));
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const Paint& paint,
            glm::vec3 outward = glm::vec3(0), glm::vec2 uvScale = glm::vec2(1));
  // Axis-aligned box by centre and size (in the current transform).
  void Box(glm::vec3 centre, glm::vec3 size, const Paint& paint);
  // A box whose top face is `topScale` (x, z) of its bottom, shifted by `topShift` in z.
  void TaperedBox(glm::vec3 centre, glm::vec3 size, glm::vec2 topScale, float topShift,
                  const Paint& sides, const Paint& top);
  // A cylinder from `a` to `b` (capped), with `segments` sides; rTop for a cone.
  void Cylinder(glm::vec3 a, glm::vec3 b, float radius, int segments, const Paint& paint,
                float rTop = -1, const Paint* caps = nullptr);
  // A side profile (points in the z-y plane, counter-clockwise seen from +x, roughly
  // star-shaped about their centre) extruded from x = -width/2 to +width/2. The top of
  // the outline narrows by `taper` (share of the width at the highest point).
  void Extrude(const std::vector<glm::vec2>& zy, float width, const Paint& sides,
               const std::vector<Paint>& edges, float taper = 0, float centreX = 0);
  // A lumpy ball (an icosahedron split once, corners pushed in or out by `lumps`).
  void Blob(glm::vec3 centre, glm::vec3 radii, const Paint& paint, float lumps, std::uint32_t seed);
  // A tyre and hub on the x axis at `centre`.
  void Wheel(glm::vec3 centre, float radius, float width, const Paint& tyre, const Paint& hub,
             int segments = 12);
  // Another mesh placed through `transform`.
  void Append(const lw::MeshData& mesh, const glm::mat4& transform);

  // The mesh as made; `fitUnitCube` scales and moves it to fill the cube of side 1 about
  // the origin (props sized by their object's scale).
  lw::MeshData Build(bool fitUnitCube = false, const std::string& texture = {}) const;
  std::size_t TriangleCount() const { return vertices_.size() / 3; }

 private:
  void Emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
            const Paint& paint, glm::vec3 outward);

  std::vector<lw::Vertex> vertices_;
  std::vector<glm::mat4> stack_{glm::mat4(1.0f)};
};

// A coarse stand-in for `mesh` (for where it is a few pixels on screen): its corners
// snapped together in a grid of `cells` over its bounds (each to the mean of those in its
// cell); faces that collapse, turn over or repeat another are dropped, the rest keep their
// paint. The result lies within the mesh's bounds.
lw::MeshData ClusteredStandIn(const lw::MeshData& mesh, glm::ivec3 cells);

// Transforms for Push.
glm::mat4 At(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0),
             glm::vec3 scale = glm::vec3(1));

}  // namespace art
