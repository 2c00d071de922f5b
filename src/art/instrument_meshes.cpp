// The bike's instruments: a round dial with its scale marks and a needle, as props that
// fill the unit cube (the dial's face looks along -z, toward the rider).
#include <cmath>

#include "art/art_internal.h"

namespace art {
namespace {

lw::MeshData Dial() {
  MeshBuilder b;
  const Paint face = Fixed(0.06f, 0.06f, 0.07f);
  const Paint rim = Fixed(0.7f, 0.71f, 0.74f);
  const Paint mark = Glow(0.95f, 0.95f, 0.9f);
  const Paint red = Glow(0.95f, 0.15f, 0.1f);
  b.Cylinder({0, 0, 0.05f}, {0, 0, -0.05f}, 1.0f, 20, rim);
  b.Cylinder({0, 0, -0.05f}, {0, 0, -0.07f}, 0.9f, 20, face);
  // Marks over half a turn, clockwise from the top (where a needle at rest points) as the
  // rider sees it; the last ones red.
  for (int i = 0; i <= 10; ++i) {
    const float a = glm::radians(90.0f - 18.0f * static_cast<float>(i));
    const glm::vec3 at(0.72f * std::cos(a), 0.72f * std::sin(a), -0.08f);
    b.Push(At(at, {0, 0, glm::degrees(a) - 90}));
    b.Box({0, 0, 0}, {0.06f, 0.22f, 0.02f}, i >= 9 ? red : mark);
    b.Pop();
  }
  return b.Build(true);
}

lw::MeshData NeedleMesh() {
  MeshBuilder b;
  const Paint glow = Glow(1.0f, 0.35f, 0.1f);
  b.TaperedBox({0, 0.5f, 0}, {0.12f, 1.0f, 0.05f}, {0.35f, 1}, 0, glow, glow);
  return b.Build(true);
}

}  // namespace

void RegisterInstrumentMeshes(std::vector<std::string>& names) {
  Add(names, "gauge_dial", Dial());
  Add(names, "gauge_needle", NeedleMesh());
}

}  // namespace art
