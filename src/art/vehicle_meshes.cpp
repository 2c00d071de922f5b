// Traffic: cars, a pickup, a van, a truck and a bus, built in metres from side profiles
// and then fitted to the unit cube (the traffic prefabs scale them to their body boxes).
// The paint takes the renderer's tint; glass, tyres, lights and trim keep their colours.
#include "art/art_internal.h"

namespace art {
namespace {

const Paint kTyre = Fixed(0.08f, 0.08f, 0.09f);
const Paint kHub = Fixed(0.62f, 0.63f, 0.66f);
const Paint kTrim = Fixed(0.12f, 0.12f, 0.13f);
const Paint kHeadlight = Glow(1.0f, 0.96f, 0.82f);
const Paint kTaillight = Glow(0.85f, 0.04f, 0.04f);
const Paint kShadow = Glow(0.03f, 0.03f, 0.035f);

// Far off a vehicle is a few pixels: its stand-in keeps a body, a glass band, lights and
// wheels at this grid (across, up, along).
constexpr glm::ivec3 kFarCells{3, 4, 6};

void Shadow(MeshBuilder& b, float width, float length) {
  const float w = width * 0.5f, l = length * 0.5f;
  b.Quad({-w, 0.01f, -l}, {w, 0.01f, -l}, {w, 0.01f, l}, {-w, 0.01f, l}, kShadow, {0, 1, 0});
}

void Wheels(MeshBuilder& b, float width, const std::vector<float>& axles, float radius,
            float tread = 0.26f) {
  for (float z : axles) {
    for (float side : {-1.0f, 1.0f}) {
      b.Wheel({side * (width * 0.5f - tread * 0.5f), radius, z}, radius, tread, kTyre, kHub);
    }
  }
}

void Lights(MeshBuilder& b, float width, float length, float frontY, float rearY,
            float inset = 0.25f) {
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (width * 0.5f - inset);
    b.Box({x, frontY, length * 0.5f - 0.02f}, {0.34f, 0.12f, 0.06f}, kHeadlight);
    b.Box({x, rearY, -length * 0.5f + 0.02f}, {0.3f, 0.14f, 0.06f}, kTaillight);
  }
}

struct CarShape {
  float length = 4.5f, width = 1.9f, height = 1.45f;
  float hood = 1.25f;   // front overhang to the windscreen's foot
  float trunk = 0.95f;  // rear to the rear window's foot (small for a hatchback)
  float belt = 0.88f;   // top of the doors
  float wheel = 0.33f;
  bool bed = false;  // a pickup's open bed behind the cab
};

lw::MeshData Car(const CarShape& s) {
  MeshBuilder b;
  const float L = s.length, l = L * 0.5f, W = s.width * 0.97f;
  const Paint paint = Tinted();
  const float bodyBottom = s.wheel * 0.75f;
  // Lower body: bumpers, bonnet and boot lids.
  b.Extrude({{-l, bodyBottom},
             {l, bodyBottom},
             {l, 0.55f},
             {l - 0.18f, s.belt - 0.08f},
             {l - s.hood, s.belt},
             {-l + s.trunk, s.belt + 0.02f},
             {-l + 0.06f, s.belt - 0.04f},
             {-l, 0.62f}},
            W, paint, {}, 0.04f);
  // Cabin: glass all round under a painted roof.
  const float roofFront = l - s.hood - 0.8f;
  const float roofRear = s.bed ? roofFront - 0.7f : -l + s.trunk + (s.trunk < 0.4f ? 0.15f : 0.5f);
  const float cabinRear = s.bed ? roofRear - 0.12f : -l + s.trunk;
  b.Extrude(
      {{l - s.hood, s.belt}, {roofFront, s.height}, {roofRear, s.height}, {cabinRear, s.belt}},
      W * 0.9f, Glass(), {Glass(), paint, Glass(), paint}, 0.18f);
  // Pillars between the side windows.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * W * 0.43f;
    b.Box({x, (s.belt + s.height) * 0.5f, (roofFront + roofRear) * 0.5f},
          {0.06f, s.height - s.belt, 0.12f}, paint);
  }
  if (s.bed) {
    const float z0 = -l + 0.05f, z1 = cabinRear - 0.05f;
    b.Box({0, s.belt - 0.1f, (z0 + z1) * 0.5f}, {W * 0.92f, 0.04f, z1 - z0}, kTrim);
    for (float side : {-1.0f, 1.0f}) {
      b.Box({side * W * 0.46f, s.belt + 0.1f, (z0 + z1) * 0.5f}, {0.07f, 0.2f, z1 - z0}, paint);
    }
    b.Box({0, s.belt + 0.1f, z0}, {W * 0.92f, 0.2f, 0.07f}, paint);
  }
  // Bumpers, grille, lights, wheels and the dark patch of shade underneath.
  b.Box({0, bodyBottom + 0.1f, l - 0.04f}, {W * 0.98f, 0.2f, 0.1f}, kTrim);
  b.Box({0, bodyBottom + 0.1f, -l + 0.04f}, {W * 0.98f, 0.2f, 0.1f}, kTrim);
  b.Box({0, 0.56f, l - 0.01f}, {W * 0.4f, 0.16f, 0.04f}, kTrim);
  Lights(b, W, L, 0.62f, 0.7f);
  Wheels(b, s.width, {l - 0.85f, -l + 0.85f}, s.wheel);
  Shadow(b, s.width, L);
  return b.Build(true);
}

lw::MeshData Van() {
  MeshBuilder b;
  const float L = 5.3f, l = L / 2, W = 2.05f, H = 2.3f;
  const Paint paint = Tinted();
  b.Extrude({{-l, 0.35f}, {l, 0.35f}, {l, 0.95f}, {l - 0.55f, 1.2f}, {l - 1.1f, H}, {-l, H}}, W,
            paint, {paint, paint, paint, Glass(), paint, paint}, 0.05f);
  // Side windows of the cab and a sliding door line.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (W * 0.5f + 0.004f);
    b.Quad({x, 1.3f, l - 1.05f}, {x, 1.3f, l - 1.9f}, {x, 2.05f, l - 1.9f}, {x, 2.05f, l - 1.2f},
           Glass(), {side, 0, 0});
    b.Box({side * W * 0.5f, 1.2f, l - 2.6f}, {0.02f, 1.5f, 0.03f}, kTrim);
  }
  b.Box({0, 0.45f, l - 0.03f}, {W, 0.22f, 0.1f}, kTrim);
  b.Box({0, 0.45f, -l + 0.03f}, {W, 0.22f, 0.1f}, kTrim);
  Lights(b, W, L, 0.85f, 1.0f, 0.2f);
  Wheels(b, W, {l - 0.9f, -l + 1.0f}, 0.36f);
  Shadow(b, W, L);
  return b.Build(true);
}

lw::MeshData Truck() {
  MeshBuilder b;
  const float L = 9.0f, l = L / 2, W = 2.5f;
  const Paint paint = Tinted();
  const Paint cargo = Fixed(0.86f, 0.86f, 0.83f);
  const float cabLength = 2.3f;
  // The cab: a tall box with a sloped windscreen.
  b.Extrude({{l - cabLength, 0.6f}, {l, 0.6f}, {l, 1.6f}, {l - 0.25f, 2.9f}, {l - cabLength, 3.0f}},
            W * 0.96f, paint, {paint, paint, Glass(), paint, paint}, 0.04f);
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (W * 0.48f + 0.004f);
    b.Quad({x, 1.8f, l - 0.3f}, {x, 1.8f, l - 1.2f}, {x, 2.7f, l - 1.2f}, {x, 2.7f, l - 0.4f},
           Glass(), {side, 0, 0});
  }
  // The box behind it, with ribs; the chassis rails under it.
  const float boxFront = l - cabLength - 0.15f, boxRear = -l;
  b.Box({0, 2.0f, (boxFront + boxRear) / 2}, {W, 2.8f, boxFront - boxRear}, cargo);
  for (float z = boxRear + 0.6f; z < boxFront; z += 1.2f) {
    for (float side : {-1.0f, 1.0f})
      b.Box({side * W * 0.5f, 2.0f, z}, {0.03f, 2.8f, 0.08f}, Fixed(0.7f, 0.7f, 0.68f));
  }
  b.Box({0, 0.55f, 0}, {W * 0.7f, 0.25f, L * 0.98f}, kTrim);
  b.Box({0, 0.7f, l - 0.04f}, {W * 0.9f, 0.3f, 0.1f}, Fixed(0.7f, 0.7f, 0.72f));
  Lights(b, W, L, 1.05f, 0.8f, 0.3f);
  Wheels(b, W, {l - 1.0f, -l + 2.2f, -l + 1.1f}, 0.5f, 0.32f);
  Shadow(b, W, L);
  return b.Build(true);
}

lw::MeshData Bus() {
  MeshBuilder b;
  const float L = 12.0f, l = L / 2, W = 2.6f, H = 3.2f;
  const Paint paint = Tinted();
  b.Extrude({{-l, 0.4f},
             {l, 0.4f},
             {l, 2.2f},
             {l - 0.15f, H - 0.1f},
             {l - 0.4f, H},
             {-l + 0.3f, H},
             {-l, H - 0.2f}},
            W, paint, {paint, paint, Glass(), paint, paint, paint, paint}, 0.03f);
  // A band of windows along both sides, the door, a lit destination sign.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (W * 0.5f + 0.004f);
    b.Quad({x, 1.55f, l - 1.4f}, {x, 1.55f, -l + 0.5f}, {x, 2.7f, -l + 0.5f}, {x, 2.7f, l - 1.4f},
           Glass(), {side, 0, 0});
    for (float z = l - 1.4f; z > -l + 0.5f; z -= 1.6f) {
      b.Box({side * W * 0.5f, 2.12f, z}, {0.03f, 1.2f, 0.09f}, paint);
    }
  }
  b.Quad({W * 0.5f + 0.005f, 0.5f, l - 0.3f}, {W * 0.5f + 0.005f, 0.5f, l - 1.3f},
         {W * 0.5f + 0.005f, 2.6f, l - 1.3f}, {W * 0.5f + 0.005f, 2.6f, l - 0.3f},
         Glass(0.1f, 0.12f, 0.14f), {1, 0, 0});
  b.Box({0, H - 0.35f, l - 0.06f}, {W * 0.6f, 0.25f, 0.1f}, Glow(1.0f, 0.7f, 0.15f));
  b.Box({0, 0.5f, l - 0.04f}, {W, 0.3f, 0.1f}, kTrim);
  b.Box({0, 0.5f, -l + 0.04f}, {W, 0.3f, 0.1f}, kTrim);
  Lights(b, W, L, 0.8f, 0.9f, 0.3f);
  Wheels(b, W, {l - 2.4f, -l + 2.8f}, 0.5f, 0.32f);
  Shadow(b, W, L);
  return b.Build(true);
}

}  // namespace

void RegisterVehicleMeshes(std::vector<std::string>& names) {
  AddWithStandIn(names, "car_sedan", Car({}), kFarCells);
  AddWithStandIn(names, "car", Car({}), kFarCells);
  CarShape hatch;
  hatch.length = 4.0f;
  hatch.width = 1.8f;
  hatch.height = 1.5f;
  hatch.hood = 1.05f;
  hatch.trunk = 0.12f;
  AddWithStandIn(names, "car_hatchback", Car(hatch), kFarCells);
  CarShape pickup;
  pickup.length = 5.2f;
  pickup.width = 2.0f;
  pickup.height = 1.8f;
  pickup.hood = 1.45f;
  pickup.belt = 1.0f;
  pickup.wheel = 0.4f;
  pickup.bed = true;
  AddWithStandIn(names, "pickup", Car(pickup), kFarCells);
  AddWithStandIn(names, "van", Van(), kFarCells);
  AddWithStandIn(names, "truck", Truck(), kFarCells);
  AddWithStandIn(names, "bus", Bus(), kFarCells);
}

}  // namespace art
