// Roadside scenery and obstacles, built in metres at the size the road prefabs give them
// and fitted to the unit cube. Their main colour comes from the renderer's tint, so one
// mesh serves every location's palette.
#include <cmath>

#include "art/art_internal.h"

namespace art {
namespace {

// Each builder function fills its own MeshBuilder with overlapping simple solids and returns the
// finished mesh, which RegisterSceneryMeshes stores under a name. Build(true) fits the bounds of
// everything added, so only proportions survive: one part that sticks out further shrinks all the
// others. Parts meant to be seen on a surface stand a few centimetres proud of it, since faces in
// the same plane would flicker. The paints below are shared by the builders and set by function
// calls at start-up, so registration must not run from another file's static initialiser.
const Paint kDark = Fixed(0.15f, 0.15f, 0.16f);
const Paint kMetal = Fixed(0.55f, 0.56f, 0.58f);
const Paint kWood = Fixed(0.45f, 0.32f, 0.2f);
const Paint kBark = Fixed(0.35f, 0.25f, 0.17f);
const Paint kWhite = Fixed(0.92f, 0.92f, 0.9f);
const Paint kRed = Fixed(0.8f, 0.1f, 0.08f);

// Four walls with the facade's windows, one window every 3 m.
void Walls(MeshBuilder& b, glm::vec3 c, glm::vec3 s, const Paint& paint) {
  const glm::vec3 h = s * 0.5f;
  // One texture repeat spans 12 m, which at 3 m a window is four windows. A 14 m wall gets 14 / 12
  // = 1.17 repeats.
  const glm::vec2 front(s.x / 12, s.y / 12), side(s.z / 12, s.y / 12);
  const float y0 = c.y - h.y, y1 = c.y + h.y;
  // x and z are offsets from the centre, but y is absolute: y0 and y1 already contain c.y, and
  // adding it here would count it twice.
  auto p = [&](float x, float y, float z) { return glm::vec3(c.x + x, y, c.z + z); };
  // All four quads list the two bottom corners first, then the top two, so the first UV scale
  // always runs along the wall and the second up it.
  b.Quad(p(-h.x, y0, -h.z), p(h.x, y0, -h.z), p(h.x, y1, -h.z), p(-h.x, y1, -h.z), paint,
         {0, 0, -1}, front);
  b.Quad(p(h.x, y0, h.z), p(-h.x, y0, h.z), p(-h.x, y1, h.z), p(h.x, y1, h.z), paint, {0, 0, 1},
         front);
  b.Quad(p(h.x, y0, -h.z), p(h.x, y0, h.z), p(h.x, y1, h.z), p(h.x, y1, -h.z), paint, {1, 0, 0},
         side);
  b.Quad(p(-h.x, y0, h.z), p(-h.x, y0, -h.z), p(-h.x, y1, -h.z), p(-h.x, y1, h.z), paint,
         {-1, 0, 0}, side);
}

lw::MeshData House() {
  MeshBuilder b;
  // The walls span y = 1 to 6, between the plinth's top and the foot of the roof.
  Walls(b, {0, 3.5f, 0}, {12, 5, 14}, FacadePaint(1, 1, 1, true));
  // A pitched roof over the long side, overhanging a little; a chimney and a door.
  b.Push(At({0, 6, 0}, {0, 90, 0}));
  // Extrude runs along x, so the quarter turn lays the ridge along the 14 m side. The 13.6 m
  // profile then overhangs the 12 m width by 0.8 m a side, and the 14.6 m length overhangs each
  // gable by 0.3 m.
  b.Extrude({{-6.8f, 0}, {6.8f, 0}, {0, 3.2f}}, 14.6f, Fixed(0.55f, 0.22f, 0.16f), {}, 0);
  b.Pop();
  // Spans y = 6.75 to 9.25: the foot is buried in the slope (about 7.8 high at x = 3) and the top
  // just clears the ridge at 9.2.
  b.Box({3, 8, 3}, {1, 2.5f, 1}, Fixed(0.5f, 0.3f, 0.25f));
  b.Box({-6.02f, 2.1f, 2}, {0.1f, 2.2f, 1.2f}, kWood);
  b.Box({0, 0.5f, 0}, {12.2f, 1, 14.2f}, Fixed(0.45f, 0.43f, 0.4f));
  return b.Build(true, "facade");
}

lw::MeshData Shed() {
  MeshBuilder b;
  b.Box({0, 1.7f, 0}, {8, 3.4f, 10}, Tinted());
  // A top scale of 1 with no shift gives straight sides, so this is a plain slab with 0.3 m eaves.
  b.TaperedBox({0, 3.7f, 0}, {8.6f, 0.6f, 10.6f}, {1, 1}, 0, Fixed(0.5f, 0.52f, 0.55f),
               Fixed(0.5f, 0.52f, 0.55f));
  b.Box({-4.02f, 1.3f, 0}, {0.1f, 2.6f, 3.5f}, kWood);
  return b.Build(true);
}

lw::MeshData Kiosk() {
  MeshBuilder b;
  b.Box({0, 1.6f, 0}, {5, 3.2f, 6}, Tinted());
  b.Box({-2.52f, 1.6f, 0}, {0.05f, 1.2f, 4.4f}, Glass(0.2f, 0.25f, 0.3f));
  // A striped awning over the counter.
  for (int i = 0; i < 6; ++i) {
    b.TaperedBox({-2.9f, 3.0f, -2.5f + static_cast<float>(i) + 0.5f}, {1.0f, 0.15f, 1.0f}, {1, 1},
                 0, i % 2 ? kWhite : kRed, i % 2 ? kWhite : kRed);
  }
  b.Box({0, 3.6f, 0}, {5.2f, 0.8f, 6.2f}, kWhite);
  b.Box({0, 3.6f, -3.12f}, {3, 0.5f, 0.05f}, Glow(1.0f, 0.85f, 0.3f));
  return b.Build(true);
}

lw::MeshData Fence() {
  MeshBuilder b;
  // Nine posts, from -10 to 10. The 0.01 of slack keeps the last one if the spacing is changed to
  // a step that floats can't hold exactly.
  for (float z = -10; z <= 10.01f; z += 2.5f)
    b.Box({0, 0.75f, z}, {0.3f, 1.5f, 0.2f}, Tinted(0.8f, 0.8f, 0.8f));
  for (float y : {0.45f, 1.15f}) b.Box({0, y, 0}, {0.12f, 0.18f, 20}, Tinted());
  return b.Build(true);
}

lw::MeshData LampPost() {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, {0, 7.6f, 0}, 0.09f, 8, Tinted());
  b.Cylinder({0, 0, 0}, {0, 0.6f, 0}, 0.16f, 8, Tinted());
  b.Box({0, 7.75f, 0}, {0.4f, 0.2f, 0.4f}, Tinted(0.7f, 0.7f, 0.7f));
  // Hangs from y = 7.65 down to 7.55, under the housing and narrower than it, so the light shows
  // below the head.
  b.Box({0, 7.6f, 0}, {0.34f, 0.1f, 0.34f}, Glow(1.0f, 0.88f, 0.6f));
  return b.Build(true);
}

// `seed` shapes only the broad-leaved tree; the conifer ignores it.
lw::MeshData Tree(bool tall, std::uint32_t seed) {
  MeshBuilder b;
  if (tall) {
    // A conifer: three stacked cones on a short trunk.
    b.Cylinder({0, 0, 0}, {0, 3, 0}, 0.35f, 7, kBark);
    float y = 2.2f, r = 2.5f;
    for (int i = 0; i < 3; ++i) {
      // A top radius of 0 makes a cone. The cones span y = 2.2 to 7.2, 5.4 to 9.4 and 8.1 to 11.1,
      // each starting below the tip of the last so that no gap shows.
      b.Cylinder({0, y, 0}, {0, y + 5.0f - static_cast<float>(i), 0}, r, 9, Tinted(), 0);
      y += 3.2f - 0.5f * static_cast<float>(i);
      r *= 0.72f;
    }
  } else {
    b.Cylinder({0, 0, 0}, {0, 4, 0}, 0.3f, 7, kBark);
    // The trunk ends at y = 4, inside this crown, whose underside is near 3.4. The blobs take
    // different seeds so their lumps don't match.
    b.Blob({0, 5.6f, 0}, {1.9f, 2.2f, 1.9f}, Tinted(), 0.18f, seed);
    b.Blob({0.7f, 4.6f, 0.4f}, {1.2f, 1.1f, 1.2f}, Tinted(0.9f, 0.9f, 0.9f), 0.15f, seed + 1);
    b.Blob({-0.6f, 4.9f, -0.5f}, {1.1f, 1.1f, 1.1f}, Tinted(1.05f, 1.05f, 1.05f), 0.15f, seed + 2);
  }
  return b.Build(true);
}

lw::MeshData SnowPine() {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, {0, 2.5f, 0}, 0.3f, 7, kBark);
  float y = 1.8f, r = 2.2f;
  for (int i = 0; i < 3; ++i) {
    b.Cylinder({0, y, 0}, {0, y + 4.2f - static_cast<float>(i), 0}, r, 9, Tinted(), 0);
    // The snow must stay wider than the green cone it covers. On the first tier it starts at y =
    // 4.2 with radius 1.1, where the green has narrowed to about 0.94, and its tip ends 0.1
    // higher. Check this again when changing either slope.
    b.Cylinder({0, y + 2.4f - static_cast<float>(i) * 0.5f, 0},
               {0, y + 4.3f - static_cast<float>(i), 0}, r * 0.5f, 9, Fixed(0.95f, 0.97f, 1.0f), 0);
    y += 2.8f - 0.5f * static_cast<float>(i);
    r *= 0.72f;
  }
  return b.Build(true);
}

lw::MeshData Cactus() {
  MeshBuilder b;
  const Paint green = Tinted();
  b.Cylinder({0, 0, 0}, {0, 6, 0}, 0.45f, 8, green, 0.38f);
  // Arms start on the stem's axis, which buries their inner end. Each upright part begins 0.1 m
  // below the end of its arm to fill the elbow.
  b.Cylinder({0, 2.2f, 0}, {1.3f, 2.4f, 0}, 0.3f, 7, green);
  b.Cylinder({1.3f, 2.3f, 0}, {1.3f, 4.4f, 0}, 0.3f, 7, green, 0.25f);
  b.Cylinder({0, 3.2f, 0}, {-1.1f, 3.4f, 0}, 0.28f, 7, green);
  b.Cylinder({-1.1f, 3.3f, 0}, {-1.1f, 5.0f, 0}, 0.28f, 7, green, 0.22f);
  return b.Build(true);
}

lw::MeshData Bush(std::uint32_t seed) {
  MeshBuilder b;
  b.Blob({0, 1, 0}, {1.5f, 1, 1.5f}, Tinted(), 0.2f, seed);
  return b.Build(true);
}

lw::MeshData Rock(std::uint32_t seed) {
  MeshBuilder b;
  b.Blob({0, 1.2f, 0}, {2, 1.5f, 2}, Tinted(), 0.28f, seed);
  b.Blob({1.2f, 0.6f, 0.8f}, {0.9f, 0.7f, 0.9f}, Tinted(0.9f, 0.9f, 0.9f), 0.25f, seed + 5);
  return b.Build(true);
}

lw::MeshData Mountain(std::uint32_t seed) {
  MeshBuilder b;
  // A whole ellipsoid, not a dome: its widest part lies near the middle of the fitted cube, not at
  // its base.
  b.Blob({0, 0, 0}, {50, 40, 50}, Tinted(), 0.22f, seed);
  // Mostly buried in the mountain. Before lumps its top is at y = 42 against 40, so only the
  // summit turns white; the fixed colour keeps it so under any tint.
  b.Blob({0, 26, 0}, {22, 16, 22}, Fixed(0.95f, 0.96f, 1.0f), 0.2f, seed + 1);
  return b.Build(true);
}

lw::MeshData Tower() {
  MeshBuilder b;
  Walls(b, {0, 19, 0}, {16, 38, 16}, FacadePaint(1, 1, 1, true));
  b.Box({0, 38.3f, 0}, {16.4f, 0.6f, 16.4f}, Fixed(0.4f, 0.42f, 0.45f));
  b.Box({2, 39.4f, -2}, {5, 1.6f, 4}, kMetal);
  b.Cylinder({-4, 38.6f, 4}, {-4, 40, 4}, 0.1f, 5, kMetal);
  b.Box({-4, 40, 4}, {0.3f, 0.3f, 0.3f}, Glow(1, 0.1f, 0.1f));
  return b.Build(true, "facade");
}

lw::MeshData Block() {
  MeshBuilder b;
  Walls(b, {0, 9, 0}, {20, 18, 24}, FacadePaint(1, 1, 1, true));
  // The upper storeys stand on the lower block at y = 18, set back 5 m at the -z front but only 1
  // m behind.
  Walls(b, {0, 21.5f, 2}, {16, 7, 18}, FacadePaint(0.95f, 0.95f, 0.95f, true));
  // Closes the open top of the lower walls, starting 0.05 m below their edge so no slit is left.
  b.Box({0, 18.1f, 0}, {20.2f, 0.3f, 24.2f}, Fixed(0.4f, 0.4f, 0.42f));
  b.Box({0, 25.1f, 2}, {16.2f, 0.3f, 18.2f}, Fixed(0.4f, 0.4f, 0.42f));
  b.Box({0, 1.4f, -12.1f}, {8, 2.8f, 0.2f}, Glass(0.15f, 0.2f, 0.25f));
  return b.Build(true, "facade");
}

lw::MeshData Warehouse() {
  MeshBuilder b;
  const Paint wall = Textured(Tinted());
  b.Box({0, 4, 0}, {24, 8, 30}, wall);
  // A saw-tooth roof and two roller doors.
  for (int i = 0; i < 5; ++i) {
    // Centres at -12, -6, 0, 6 and 12: five teeth 6 m wide cover the 30 m length exactly.
    const float z = -15 + 3 + static_cast<float>(i) * 6;
    b.Push(At({0, 8, z}, {0, 0, 0}));
    // Edge paints follow the outline's points in order, so the glass goes on the second edge, the
    // upright from (3, 0) to (3, 2).
    b.Extrude({{-3, 0}, {3, 0}, {3, 2}}, 24, Fixed(0.5f, 0.5f, 0.52f),
              {Fixed(0.5f, 0.5f, 0.52f), Glass(0.5f, 0.6f, 0.7f), Fixed(0.5f, 0.5f, 0.52f)});
    b.Pop();
  }
  for (float z : {-6.0f, 6.0f}) b.Box({-12.05f, 2.5f, z}, {0.1f, 5, 5}, Fixed(0.62f, 0.6f, 0.55f));
  return b.Build(true, "corrugated");
}

lw::MeshData Silo() {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, {0, 16, 0}, 4, 14, Tinted());
  b.Cylinder({0, 16, 0}, {0, 20, 0}, 4, 14, Tinted(0.85f, 0.85f, 0.85f), 0.6f);
  // The bands need the silo's own 14 sides. They are only 0.05 m larger in radius, so with another
  // count their flats would cut inside the wall's corners.
  for (float y : {4.0f, 8.0f, 12.0f}) b.Cylinder({0, y, 0}, {0, y + 0.3f, 0}, 4.05f, 14, kMetal);
  return b.Build(true);
}

lw::MeshData Barrier() {
  MeshBuilder b;
  for (float x : {-2.6f, 2.6f}) b.Box({x, 0.5f, 0}, {0.2f, 1.0f, 0.8f}, kWhite);
  for (int i = 0; i < 6; ++i) {
    // The red is multiplied by the tint, unlike the white, so a tint other than white shifts it.
    b.Box({-2.5f + static_cast<float>(i) + 0.5f, 0.95f, 0}, {1.0f, 0.5f, 0.15f},
          i % 2 ? kWhite : Tinted(1, 0.15f, 0.1f));
  }
  b.Box({2.6f, 1.15f, 0}, {0.3f, 0.1f, 0.3f}, Glow(1.0f, 0.6f, 0.1f));
  return b.Build(true);
}

lw::MeshData Billboard() {
  MeshBuilder b;
  for (float x : {-3.5f, 3.5f}) b.Box({x, 1.8f, 0}, {0.3f, 3.6f, 0.3f}, kMetal);
  b.Box({0, 4.6f, 0}, {10, 2.8f, 0.3f}, Tinted());
  // The poster: bands of lit colour facing the road (both ways).
  const Paint bands[3] = {Glow(0.95f, 0.85f, 0.2f), Glow(0.95f, 0.35f, 0.2f),
                          Glow(0.2f, 0.6f, 0.95f)};
  for (int i = 0; i < 3; ++i) {
    for (float z : {-0.16f, 0.16f}) {
      // The boards fill z = 0.15 to 0.17 on either side, just outside the panel's face. At 3 m
      // wide and 3.2 m apart, they leave 0.2 m of panel showing between them.
      b.Box({-3.2f + static_cast<float>(i) * 3.2f, 4.6f, z}, {3.0f, 2.4f, 0.02f}, bands[i]);
    }
  }
  return b.Build(true);
}

lw::MeshData ConeRow() {
  MeshBuilder b;
  // Seven cones. Steps of 1.8 are not exact in floats, so the limit sits a little past 5.4 to keep
  // the last one.
  for (float z = -5.4f; z <= 5.41f; z += 1.8f) {
    b.Box({0, 0.03f, z}, {0.6f, 0.06f, 0.6f}, kDark);
    b.Cylinder({0, 0.06f, z}, {0, 0.8f, z}, 0.22f, 8, Tinted(), 0.04f);
    // The band follows the cone's slope just outside it: the cone's radius is about 0.137 at y =
    // 0.4 and 0.108 at 0.52, against 0.14 and 0.115 here.
    b.Cylinder({0, 0.4f, z}, {0, 0.52f, z}, 0.14f, 8, kWhite, 0.115f);
  }
  return b.Build(true);
}

lw::MeshData Crate() {
  MeshBuilder b;
  b.Box({0, 1, 0}, {2, 2, 2}, Textured(Tinted()));
  return b.Build(true, "crate_wood");
}

lw::MeshData Sign() {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, {0, 2.6f, 0}, 0.07f, 6, kMetal);
  b.Box({0, 3.1f, 0}, {2, 1.6f, 0.1f}, Tinted());
  // An arrow, white on the panel, both faces.
  for (float z : {-0.06f, 0.06f}) {
    b.Box({-0.15f, 3.1f, z}, {1.0f, 0.22f, 0.02f}, kWhite);
    b.Push(At({0.45f, 3.1f, z}));
    b.Extrude({{-0.35f, 0}, {0.35f, 0}, {0, 0.5f}}, 0.02f, kWhite, {}, 0);
    b.Pop();
  }
  return b.Build(true);
}

lw::MeshData Container() {
  MeshBuilder b;
  b.Box({0, 3, 0}, {6, 6, 12}, Textured(Tinted()));
  for (float z : {-5.9f, 5.9f})
    b.Box({0, 3, z}, {6.05f, 6.05f, 0.2f}, Textured(Tinted(0.8f, 0.8f, 0.8f)));
  return b.Build(true, "corrugated");
}

lw::MeshData Digger() {
  MeshBuilder b;
  const Paint yellow = Tinted();
  for (float x : {-2.2f, 2.2f}) b.Box({x, 0.6f, 0}, {1.4f, 1.2f, 6.5f}, kDark);
  b.Box({0, 1.6f, -0.5f}, {4.2f, 1.0f, 4.5f}, yellow);
  b.Box({1.0f, 3.0f, -0.8f}, {1.8f, 1.9f, 2.0f}, Glass(0.2f, 0.25f, 0.28f));
  b.Box({1.0f, 4.0f, -0.8f}, {1.9f, 0.12f, 2.1f}, yellow);
  b.Box({-1.0f, 2.6f, -1.6f}, {2.0f, 1.2f, 2.5f}, yellow);
  // The boom, the stick and the bucket, reaching forward.
  b.Push(At({-0.6f, 2.3f, 1.0f}, {-35, 0, 0}));
  // The box runs from -0.1 to 3.7 along z, so it turns about its near end, not its middle. Tilted
  // by -35 degrees it rises to about y = 4.4, z = 4.
  b.Box({0, 0, 1.8f}, {0.6f, 0.6f, 3.8f}, yellow);
  b.Pop();
  b.Push(At({-0.6f, 4.4f, 3.3f}, {60, 0, 0}));
  // Turned the other way, the stick drops from the boom's upper end to about y = 1.7, z = 4.9,
  // inside the bucket. Move the pivot, angle or bucket together.
  b.Box({0, 0, 1.5f}, {0.45f, 0.45f, 3.2f}, yellow);
  b.Pop();
  b.Box({-0.6f, 1.3f, 4.6f}, {1.6f, 1.0f, 1.0f}, kDark);
  return b.Build(true);
}

// A warning light on a short post, for road works and the night highway.
lw::MeshData Beacon() {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, {0, 0.9f, 0}, 0.05f, 6, Fixed(0.2f, 0.2f, 0.22f));
  b.Box({0, 0.95f, 0}, {0.22f, 0.1f, 0.22f}, Fixed(0.15f, 0.15f, 0.15f));
  b.Cylinder({0, 1.0f, 0}, {0, 1.22f, 0}, 0.1f, 8, Flashing(1.0f, 0.55f, 0.05f), 0.06f);
  return b.Build(true);
}

lw::MeshData Wreck() {
  MeshBuilder b;
  const Paint body = Tinted();
  // The profile lies in z-y, so the car is 9 m long on z and 5 m wide on x. The taper narrows it
  // by 15%, to 4.25 m, at the roof's highest point.
  b.Extrude({{-4.5f, 0.2f},
             {4.5f, 0.2f},
             {4.3f, 0.9f},
             {3.0f, 1.1f},
             {1.2f, 1.9f},
             {-1.8f, 1.7f},
             {-3.6f, 1.2f},
             {-4.5f, 0.8f}},
            5, body, {}, 0.15f);
  for (float z : {-3.0f, 3.0f}) {
    // The 70 degree roll stands the axle nearly upright, so the wheels lie almost flat, poking out
    // about 0.17 m past the +x side.
    b.Push(At({2.2f, 0.45f, z}, {0, 0, 70}));
    b.Wheel({0, 0, 0}, 0.45f, 0.3f, Fixed(0.08f, 0.08f, 0.09f), kMetal);
    b.Pop();
  }
  b.Blob({-1.5f, 0.6f, 1.0f}, {1.0f, 0.5f, 1.2f}, Fixed(0.15f, 0.14f, 0.13f), 0.3f, 11);
  return b.Build(true);
}

}  // namespace

// Builds every mesh at once, at the time of the call. The seeds are fixed numbers; changing one
// reshapes that prop wherever it is used.
void RegisterSceneryMeshes(std::vector<std::string>& names) {
  Add(names, "house", House());
  Add(names, "shed", Shed());
  Add(names, "kiosk", Kiosk());
  Add(names, "fence", Fence());
  Add(names, "lamp_post", LampPost());
  Add(names, "tree", Tree(false, 3));
  Add(names, "tree_tall", Tree(true, 4));
  Add(names, "bush", Bush(5));
  Add(names, "snow_pine", SnowPine());
  Add(names, "cactus", Cactus());
  Add(names, "mountain", Mountain(8));
  Add(names, "tower", Tower());
  Add(names, "block", Block());
  Add(names, "warehouse", Warehouse());
  Add(names, "silo", Silo());
  Add(names, "barrier", Barrier());
  Add(names, "rock", Rock(6));
  Add(names, "billboard", Billboard());
  Add(names, "cone_row", ConeRow());
  Add(names, "crate", Crate());
  Add(names, "sign", Sign());
  Add(names, "container", Container());
  Add(names, "wreck", Wreck());
  Add(names, "digger", Digger());
  Add(names, "beacon", Beacon());
}

}  // namespace art
