// The road: segments (by size, in world units), lane marks, edges and the pickups on it.
#include <charconv>
#include <cmath>
#include <optional>

#include "art/art_internal.h"

namespace art {
namespace {

constexpr float kVergeWidth = 160;  // ground beyond each road edge, to the fog
constexpr float kSlabDepth = 1;

// "road_segment_1420x120000": 14.2 wide and 1200 long.
std::optional<lw::MeshData> RoadSegment(const std::string& name) {
  const std::string size = name.substr(std::string("road_segment_").size());
  const auto x = size.find('x');
  if (x == std::string::npos) return std::nullopt;
  int w = 0, l = 0;
  const char* s = size.data();
  // Both numbers whole: "road_segment_600x5000_far" names no segment.
  const auto width = std::from_chars(s, s + x, w);
  const auto length = std::from_chars(s + x + 1, s + size.size(), l);
  if (width.ec != std::errc() || width.ptr != s + x || length.ec != std::errc() ||
      length.ptr != s + size.size() || w <= 0 || l <= 0) {
    return std::nullopt;
  }
  const float W = static_cast<float>(w) / 100, L = static_cast<float>(l) / 100, h = W / 2;
  const float tile = 6;  // texture repeat, world units

  MeshBuilder b;
  b.Quad({-h, 0, 0}, {h, 0, 0}, {h, 0, L}, {-h, 0, L}, Textured(Tinted()), {0, 1, 0},
         {W / tile, L / tile});
  for (float side : {-1.0f, 1.0f}) {
    // The slab's side, the solid line of the shoulder, then gravel and ground out to the fog.
    b.Quad({side * h, -kSlabDepth, 0}, {side * h, 0, 0}, {side * h, 0, L},
           {side * h, -kSlabDepth, L}, Tinted(0.8f, 0.8f, 0.8f), {side, 0, 0});
    const float line = side * (h - 2.1f);
    b.Quad({line - 0.1f, 0.012f, 0}, {line + 0.1f, 0.012f, 0}, {line + 0.1f, 0.012f, L},
           {line - 0.1f, 0.012f, L}, Fixed(0.9f, 0.9f, 0.86f), {0, 1, 0}, {0.1f, L / tile});
    const float g0 = side * h, g1 = side * (h + 3), g2 = side * (h + kVergeWidth);
    b.Quad({g0, -0.04f, 0}, {g1, -0.04f, 0}, {g1, -0.04f, L}, {g0, -0.04f, L},
           Textured(GroundPaint(0.72f)), {0, 1, 0}, {3 / tile, L / tile});
    b.Quad({g1, -0.05f, 0}, {g2, -0.05f, 0}, {g2, -0.05f, L}, {g1, -0.05f, L},
           Textured(GroundPaint(1)), {0, 1, 0}, {kVergeWidth / tile, L / tile});
  }
  return b.Build(false, "asphalt");
}

lw::MeshData Coin() {
  MeshBuilder b;
  const Paint gold = Tinted();
  const Paint face = Tinted(0.9f, 0.85f, 0.7f);
  b.Cylinder({0, 0, -0.15f}, {0, 0, 0.15f}, 0.5f, 18, gold, -1, &face);
  // A raised star-less centre on both faces, a shade darker, so the spin shows.
  const Paint inner = Tinted(0.8f, 0.7f, 0.45f);
  b.Cylinder({0, 0, -0.17f}, {0, 0, 0.17f}, 0.32f, 18, gold, -1, &inner);
  return b.Build(true);
}

// The coin as a few pixels on screen: one eight-sided disc in the face colour.
lw::MeshData CoinFar() {
  MeshBuilder b;
  const Paint face = Tinted(0.9f, 0.85f, 0.7f);
  b.Cylinder({0, 0, -0.15f}, {0, 0, 0.15f}, 0.5f, 8, face, -1, &face);
  return b.Build(true);
}

lw::MeshData Magnet() {
  MeshBuilder b;
  const Paint red = Tinted();
  const Paint steel = Fixed(0.85f, 0.86f, 0.9f);
  // A horseshoe: two legs and a bend of short blocks, silver tips.
  for (float side : {-1.0f, 1.0f}) {
    b.Box({side * 0.35f, 0.1f, 0}, {0.3f, 0.6f, 0.3f}, red);
    b.Box({side * 0.35f, 0.5f, 0}, {0.3f, 0.2f, 0.3f}, steel);
  }
  for (int i = 0; i <= 6; ++i) {
    const float a = 3.14159265f * static_cast<float>(i) / 6.0f;
    b.Push(
        At({0.35f * std::cos(a), -0.2f - 0.35f * std::sin(a), 0}, {0, 0, glm::degrees(a) + 90.0f}));
    b.Box({0, 0, 0}, {0.3f, 0.22f, 0.3f}, red);
    b.Pop();
  }
  return b.Build(true);
}

lw::MeshData LaneMark() {
  MeshBuilder b;
  b.Box({0, 0, 0}, {1, 1, 1}, DashedPaint(0.95f, 0.95f, 0.9f));
  return b.Build(true);
}

lw::MeshData RoadEdge() {
  // A concrete safety barrier (the usual sloped profile), a painted band along its top.
  MeshBuilder b;
  b.Push(At({0, 0, 0}, {0, 90, 0}));
  const std::vector<glm::vec2> profile = {
      {-0.5f, 0},    {0.5f, 0},      {0.48f, 0.1f},   {0.26f, 0.3f},  {0.16f, 0.92f},
      {0.15f, 1.0f}, {-0.15f, 1.0f}, {-0.16f, 0.92f}, {-0.26f, 0.3f}, {-0.48f, 0.1f}};
  const Paint concrete = Tinted();
  const Paint band = Fixed(0.95f, 0.78f, 0.15f);
  b.Extrude(
      profile, 1, concrete,
      {concrete, concrete, concrete, concrete, band, band, band, concrete, concrete, concrete});
  b.Pop();
  return b.Build(true);
}

}  // namespace

void RegisterRoadMeshes(std::vector<std::string>& names) {
  lw::MeshLibrary::RegisterFamily("road_segment_", RoadSegment);
  Add(names, "lane_mark", LaneMark());
  Add(names, "road_edge", RoadEdge());
  Add(names, "coin", Coin());
  AddStandIn("coin", CoinFar());
  Add(names, "magnet", Magnet());
}

}  // namespace art
