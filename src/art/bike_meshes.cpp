// Bikes and riders: the six styles' proportions and bodywork, the wheels, bars and rider
// parts, the part tree, and the whole bikes (tree flattened into one mesh each).
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "art/art_internal.h"
#include "art/bike_layout.h"
#include "art/bike_visual.h"

namespace art {
namespace {

const Paint kMetal = Fixed(0.6f, 0.61f, 0.64f);
const Paint kChrome = Fixed(0.85f, 0.86f, 0.9f);
const Paint kBlack = Fixed(0.07f, 0.07f, 0.08f);
const Paint kEngine = Fixed(0.22f, 0.22f, 0.24f);
const Paint kHead = Glow(1.0f, 0.96f, 0.85f);
const Paint kTail = Glow(0.9f, 0.05f, 0.05f);

// Each style starts from the BikeStyle defaults and lists where it differs: the sport bike keeps
// the 1.42 wheelbase and 0.31 radii. The position in the vector is the index callers use. Names
// are compared in Running, Frame, Bars and RegisterBikeMeshes and also prefix the part meshes'
// names, so a renamed style must be changed there too.
std::vector<BikeStyle> MakeStyles() {
  std::vector<BikeStyle> s(kBikeStyleCount);
  // Sport: full fairing, clip-ons, rear-set pegs, the rider tucked in.
  s[0].name = "bike_sport";
  // Pairs are (z, y) with z forward from midway between the axles: this seat is 0.24 behind the
  // middle and 0.86 above the ground.
  s[0].seat = {-0.24f, 0.86f};
  s[0].head = {0.52f, 0.92f};
  s[0].grips = {0.5f, 0.9f};
  s[0].barWidth = 0.56f;
  s[0].pegs = {-0.24f, 0.42f};
  s[0].torsoPitch = 52;
  s[0].paint = {0.85f, 0.08f, 0.08f};
  s[0].accent = {0.95f, 0.95f, 0.95f};
  s[0].jacket = {0.12f, 0.12f, 0.14f};
  s[0].helmet = {0.95f, 0.2f, 0.15f};
  // Naked: round lamp, wide bars, sitting up.
  s[1].name = "bike_naked";
  s[1].wheelbase = 1.44f;
  s[1].seat = {-0.22f, 0.84f};
  s[1].head = {0.5f, 0.98f};
  s[1].grips = {0.44f, 1.08f};
  s[1].barWidth = 0.74f;
  s[1].pegs = {-0.12f, 0.38f};
  s[1].torsoPitch = 22;
  s[1].paint = {0.95f, 0.75f, 0.1f};
  s[1].accent = {0.2f, 0.2f, 0.22f};
  s[1].jacket = {0.35f, 0.22f, 0.12f};
  s[1].helmet = {0.1f, 0.1f, 0.12f};
  // Cruiser: long and low, raked fork, feet forward, leaning back.
  s[2].name = "bike_cruiser";
  s[2].wheelbase = 1.66f;
  s[2].frontRadius = 0.34f;
  s[2].rearRadius = 0.33f;
  s[2].frontWidth = 0.13f;
  s[2].rearWidth = 0.24f;
  s[2].seat = {-0.32f, 0.7f};
  s[2].head = {0.6f, 0.98f};
  s[2].grips = {0.34f, 1.18f};
  s[2].barWidth = 0.9f;
  s[2].pegs = {0.38f, 0.36f};
  // A negative pitch leans the rider back, since BikeTree turns the torso about +x, which takes up
  // towards forward.
  s[2].torsoPitch = -6;
  s[2].paint = {0.08f, 0.08f, 0.1f};
  s[2].accent = {0.85f, 0.86f, 0.9f};
  s[2].jacket = {0.1f, 0.08f, 0.07f};
  s[2].helmet = {0.15f, 0.15f, 0.15f};
  // Dirt: tall, thin knobbly tyres, high fender, upright.
  s[3].name = "bike_dirt";
  s[3].wheelbase = 1.48f;
  s[3].frontRadius = 0.37f;
  s[3].rearRadius = 0.35f;
  s[3].frontWidth = 0.09f;
  s[3].rearWidth = 0.12f;
  s[3].seat = {-0.2f, 1.0f};
  s[3].head = {0.5f, 1.1f};
  s[3].grips = {0.42f, 1.24f};
  s[3].barWidth = 0.8f;
  s[3].pegs = {-0.05f, 0.46f};
  s[3].torsoPitch = 18;
  s[3].paint = {0.2f, 0.7f, 0.15f};
  s[3].accent = {0.95f, 0.95f, 0.95f};
  s[3].jacket = {0.9f, 0.9f, 0.92f};
  s[3].helmet = {0.2f, 0.75f, 0.15f};
  // Scooter: small wheels, step-through shell, feet on the floor.
  s[4].name = "bike_scooter";
  s[4].wheelbase = 1.3f;
  s[4].frontRadius = 0.22f;
  s[4].rearRadius = 0.22f;
  s[4].frontWidth = 0.12f;
  s[4].rearWidth = 0.13f;
  s[4].seat = {-0.3f, 0.8f};
  s[4].head = {0.5f, 0.98f};
  s[4].grips = {0.4f, 1.02f};
  s[4].barWidth = 0.66f;
  s[4].pegs = {0.2f, 0.33f};
  s[4].torsoPitch = 6;
  s[4].paint = {0.45f, 0.85f, 0.8f};
  s[4].accent = {0.95f, 0.95f, 0.9f};
  s[4].jacket = {0.2f, 0.3f, 0.6f};
  s[4].helmet = {0.95f, 0.95f, 0.92f};
  // Touring: big fairing and screen, cases, a relaxed seat.
  s[5].name = "bike_touring";
  s[5].wheelbase = 1.62f;
  s[5].frontRadius = 0.33f;
  s[5].rearRadius = 0.33f;
  s[5].rearWidth = 0.2f;
  s[5].seat = {-0.3f, 0.84f};
  s[5].head = {0.58f, 1.0f};
  s[5].grips = {0.44f, 1.06f};
  s[5].barWidth = 0.72f;
  s[5].pegs = {0.0f, 0.38f};
  s[5].torsoPitch = 12;
  s[5].paint = {0.2f, 0.35f, 0.6f};
  s[5].accent = {0.8f, 0.8f, 0.82f};
  s[5].jacket = {0.25f, 0.25f, 0.28f};
  s[5].helmet = {0.8f, 0.8f, 0.82f};
  return s;
}

// Built on the first call and never changed afterwards, so the references StyleOf hands out stay
// valid.
const std::vector<BikeStyle>& Styles() {
  static const std::vector<BikeStyle> styles = MakeStyles();
  return styles;
}

// A node carries one colour and the frame's is the paint, so the accent has to be in the mesh
// itself.
Paint Accent(const BikeStyle& s) { return Fixed(s.accent.x, s.accent.y, s.accent.z); }

// A mudguard: a strip bent round a wheel (centre in z, y) between two angles measured
// from straight behind the axle, upwards.
void Fender(MeshBuilder& b, glm::vec2 centre, float radius, float width, float from, float to,
            const Paint& paint) {
  // The arc is cut into flat strips: the cruiser's rear one, from -15 to 150 degrees, gets seven
  // of about 23.6 degrees each.
  constexpr int kSteps = 7;
  auto at = [&](int i, float x) {
    // At 0 degrees the point is straight behind the axle, at 90 above it and at 180 in front,
    // hence the minus on the cosine.
    const float a = glm::radians(from + (to - from) * static_cast<float>(i) / kSteps);
    return glm::vec3(x, centre.y + std::sin(a) * radius, centre.x - std::cos(a) * radius);
  };
  for (int i = 0; i < kSteps; ++i) {
    const glm::vec3 mid = (at(i, 0) + at(i + 1, 0)) * 0.5f;
    // Points from the axle to the middle of the strip. The same corners are added once facing this
    // way and once facing back, so that the thin guard shows from outside and from below.
    const glm::vec3 out = mid - glm::vec3(0, centre.y, centre.x);
    b.Quad(at(i, -width / 2), at(i, width / 2), at(i + 1, width / 2), at(i + 1, -width / 2), paint,
           out);
    b.Quad(at(i, -width / 2), at(i, width / 2), at(i + 1, width / 2), at(i + 1, -width / 2), paint,
           -out);
  }
}

// Fork, swingarm, engine and exhaust: what most bikes share.
void Running(MeshBuilder& b, const BikeStyle& s, bool engine = true) {
  // The axles lie at z = f and z = -f, so the parts placed from f follow the wheelbase.
  const float f = s.wheelbase / 2;
  for (float x : {-0.09f, 0.09f}) {
    b.Cylinder({x, s.head.y, s.head.x}, {x, s.frontRadius, f}, 0.03f, 6,
               s.name == "bike_cruiser" ? kChrome : kMetal);
  }
  for (float x : {-0.1f, 0.1f}) {
    b.Cylinder({x, s.rearRadius + 0.08f, -0.1f}, {x, s.rearRadius, -f}, 0.035f, 5, kEngine);
  }
  // The cruiser passes false because Frame gives it its own engine and pipes; it still gets the
  // fork, swingarm and tail lamp.
  if (engine) {
    b.Box({0, 0.45f, 0.05f}, {0.32f, 0.34f, 0.42f}, kEngine);
    // The fins are 0.36 wide on a 0.32 block, so 0.02 shows on either side.
    for (float y : {0.52f, 0.58f, 0.64f}) b.Box({0, y, 0.2f}, {0.36f, 0.02f, 0.16f}, kMetal);
    b.Cylinder({0.17f, 0.32f, 0.1f}, {0.19f, 0.42f, -f - 0.05f}, 0.05f, 8, kChrome);
  }
  b.Box({0, s.rearRadius + 0.42f, -f - 0.12f}, {0.14f, 0.05f, 0.04f}, kTail);
}

// Builds the body in chassis space: x across, y up from the ground, z forward. Wheels and bars are
// left out because they are nodes of their own in BikeTree. The style is picked by name, and a
// name that matches no branch gets the touring body.
lw::MeshData Frame(const BikeStyle& s) {
  MeshBuilder b;
  const float f = s.wheelbase / 2;
  // The style's paint is not read here; it arrives as the colour BikeTree puts on the Frame node.
  const Paint paint = Tinted();
  const Paint seat = kBlack;
  const Paint accent = Accent(s);
  if (s.name == "bike_sport") {
    Running(b, s);
    // The outline is in (z, y), and the paint list runs beside it, twelve points and twelve
    // paints. The two seat paints fall on the stretch from z = 0.08 to -0.38, where the rider
    // sits. A point added to the outline needs its paint added at the same place, or the colours
    // shift along the body.
    b.Extrude({{0.5f, 0.36f},
               {0.82f, 0.55f},
               {0.86f, 0.78f},
               {0.68f, 1.0f},
               {0.36f, 0.98f},
               {0.08f, 0.98f},
               {-0.12f, 0.88f},
               {-0.38f, 0.92f},
               {-0.74f, 1.04f},
               {-0.74f, 0.94f},
               {-0.32f, 0.72f},
               {0.0f, 0.4f}},
              0.46f, paint,
              {accent, paint, paint, paint, paint, seat, seat, paint, paint, paint, accent, accent},
              0.35f);
    b.TaperedBox({0, 1.06f, 0.62f}, {0.3f, 0.16f, 0.16f}, {0.7f, 0.5f}, -0.05f, Glass(), Glass());
    for (float x : {-0.08f, 0.08f}) b.Box({x, 0.76f, 0.86f}, {0.09f, 0.06f, 0.03f}, kHead);
    b.Box({0, 1.0f, -0.7f}, {0.14f, 0.04f, 0.08f}, kTail);
  } else if (s.name == "bike_naked") {
    Running(b, s);
    b.TaperedBox({0, 0.9f, 0.14f}, {0.38f, 0.24f, 0.6f}, {0.72f, 0.82f}, -0.04f, paint, paint);
    b.Box({0, 0.84f, -0.28f}, {0.28f, 0.09f, 0.5f}, seat);
    b.TaperedBox({0, 0.88f, -0.62f}, {0.2f, 0.12f, 0.26f}, {0.6f, 0.6f}, -0.04f, paint, paint);
    for (float x : {-0.13f, 0.13f})
      b.Cylinder({x, 0.62f, 0.42f}, {x, 0.5f, -0.3f}, 0.025f, 5, accent);
    b.Cylinder({0, 0.95f, 0.62f}, {0, 0.95f, 0.7f}, 0.1f, 10, kChrome);
    // The lit disc is smaller than the lamp shell (0.085 against 0.1), which leaves a chrome rim,
    // and it sits in front of the shell's end so the two faces don't coincide.
    b.Cylinder({0, 0.95f, 0.7f}, {0, 0.95f, 0.71f}, 0.085f, 10, kHead);
    b.TaperedBox({0, s.frontRadius + 0.1f, f - 0.02f}, {0.14f, 0.04f, 0.4f}, {1, 1}, 0, paint,
                 paint);
  } else if (s.name == "bike_cruiser") {
    Running(b, s, false);
    // A V-twin in chrome, a teardrop tank, a deep rear fender, a low seat with a backrest.
    b.Box({0, 0.36f, 0.05f}, {0.28f, 0.22f, 0.5f}, kEngine);
    b.Cylinder({0, 0.45f, 0.02f}, {0, 0.82f, -0.16f}, 0.1f, 10, kChrome);
    b.Cylinder({0, 0.45f, 0.1f}, {0, 0.82f, 0.3f}, 0.1f, 10, kChrome);
    for (float y : {0.28f, 0.36f})
      b.Cylinder({0.17f, y, 0.2f}, {0.2f, y + 0.1f, -f - 0.2f}, 0.045f, 8, kChrome);
    b.Blob({0, 0.94f, 0.18f}, {0.17f, 0.12f, 0.32f}, paint, 0, 1);
    b.Box({0, 0.68f, -0.32f}, {0.36f, 0.1f, 0.45f}, seat);
    b.Cylinder({0, 0.72f, -0.56f}, {0, 1.05f, -0.62f}, 0.025f, 5, kChrome);
    b.Box({0, 1.02f, -0.63f}, {0.26f, 0.16f, 0.05f}, seat);
    // The guards clear the tyre by 0.05 and are wider than it: 0.3 over a 0.24 tyre leaves 0.03
    // each side. Both stop 30 degrees short of straight ahead.
    Fender(b, {-f, s.rearRadius}, s.rearRadius + 0.05f, 0.3f, -15, 150, paint);
    Fender(b, {f, s.frontRadius}, s.frontRadius + 0.05f, 0.18f, 20, 150, paint);
    b.Cylinder({0, 1.0f, 0.7f}, {0, 1.0f, 0.8f}, 0.12f, 12, kChrome);
    b.Cylinder({0, 1.0f, 0.8f}, {0, 1.0f, 0.81f}, 0.1f, 12, kHead);
  } else if (s.name == "bike_dirt") {
    Running(b, s);
    b.TaperedBox({0, 0.98f, 0.2f}, {0.3f, 0.2f, 0.36f}, {0.8f, 0.8f}, 0, paint, paint);
    b.Box({0, 0.98f, -0.22f}, {0.22f, 0.06f, 0.8f}, seat);
    for (float x : {-0.14f, 0.14f}) {
      b.TaperedBox({x, 0.84f, -0.35f}, {0.04f, 0.22f, 0.5f}, {1, 0.7f}, -0.1f, paint, paint);
    }
    b.TaperedBox({0, 0.98f, -0.78f}, {0.16f, 0.04f, 0.4f}, {1, 1}, -0.05f, paint, paint);
    // The front tyre's top is at 2 x 0.37 = 0.74, so this guard rides 0.08 above it.
    b.TaperedBox({0, 0.82f, 0.78f}, {0.14f, 0.03f, 0.5f}, {1, 1}, 0.05f, paint, paint);
    b.Box({0, 1.02f, 0.6f}, {0.22f, 0.2f, 0.03f}, accent);
    b.Box({0, 1.0f, 0.62f}, {0.1f, 0.06f, 0.02f}, kHead);
  } else if (s.name == "bike_scooter") {
    // A shell over the rear wheel and engine, a floorboard, an apron up to the bars.
    b.Extrude({{-0.74f, 0.34f},
               {0.02f, 0.3f},
               {0.02f, 0.5f},
               {-0.05f, 0.74f},
               {-0.52f, 0.8f},
               {-0.74f, 0.66f}},
              0.38f, paint, {kEngine, paint, paint, seat, paint, paint}, 0.25f);
    b.Box({0.22f, 0.28f, 0.22f}, {0.34f, 0.05f, 0.44f}, kEngine);
    b.TaperedBox({0, 0.66f, 0.5f}, {0.42f, 0.72f, 0.16f}, {0.7f, 1}, -0.08f, paint, paint);
    b.Box({0, 0.84f, -0.3f}, {0.3f, 0.08f, 0.5f}, seat);
    b.TaperedBox({0, s.frontRadius + 0.12f, f}, {0.16f, 0.06f, 0.34f}, {1, 1}, 0, paint, paint);
    // The scooter doesn't call Running, so its tail lamp and pipe have to be added here.
    b.Box({0, 0.66f, -0.76f}, {0.2f, 0.06f, 0.03f}, kTail);
    b.Cylinder({0.12f, 0.22f, -0.3f}, {0.13f, 0.26f, -0.8f}, 0.04f, 6, kMetal);
  } else {
    // Touring: fairing with a tall screen, cases either side, a top box.
    Running(b, s);
    b.Extrude({{0.3f, 0.4f},
               {0.82f, 0.6f},
               {0.86f, 0.86f},
               {0.66f, 1.1f},
               {0.3f, 1.02f},
               {0.05f, 0.98f},
               {-0.1f, 0.86f},
               {-0.5f, 0.9f},
               {-0.72f, 0.92f},
               {-0.72f, 0.8f},
               {-0.2f, 0.6f}},
              0.62f, paint,
              {accent, paint, paint, paint, paint, seat, seat, seat, paint, paint, accent}, 0.3f);
    b.TaperedBox({0, 1.28f, 0.62f}, {0.46f, 0.4f, 0.08f}, {0.8f, 1}, -0.16f,
                 Glass(0.5f, 0.55f, 0.6f), Glass(0.5f, 0.55f, 0.6f));
    // The cases span x = 0.24 to 0.44 and the body reaches 0.31, so they overlap it and no gap
    // shows.
    for (float x : {-0.34f, 0.34f}) b.Box({x, 0.64f, -0.52f}, {0.2f, 0.38f, 0.56f}, paint);
    b.Box({0, 1.06f, -0.84f}, {0.44f, 0.3f, 0.38f}, paint);
    for (float x : {-0.12f, 0.12f}) b.Box({x, 0.8f, 0.86f}, {0.12f, 0.07f, 0.03f}, kHead);
    // The top box ends at z = -1.03, so half of this lamp's 0.02 depth stands out behind it.
    b.Box({0, 0.96f, -1.03f}, {0.3f, 0.06f, 0.02f}, kTail);
  }
  return b.Build(false);
}

// Centred on the origin with the axle along x, so turning the node about x rolls the wheel in
// place.
lw::MeshData WheelMesh(float radius, float width, bool front, bool knobbly) {
  MeshBuilder b;
  b.Wheel({0, 0, 0}, radius, width, kBlack, kMetal, knobbly ? 10 : 16);
  // Spokes, so a turning wheel shows that it turns.
  for (int i = 0; i < 3; ++i) {
    // Each bar runs right through the hub, so three of them at 0, 60 and 120 degrees look like six
    // spokes. The push and pop keep each turn to its own bar and off the brake disc.
    b.Push(At({0, 0, 0}, {60.0f * static_cast<float>(i), 0, 0}));
    b.Box({0, 0, 0}, {width * 0.6f, radius * 1.5f, 0.03f}, kChrome);
    b.Pop();
  }
  // The disc lies just outside the tyre's left side: for a 0.12 wide wheel, from x = -0.066 to
  // -0.06.
  if (front) b.Cylinder({-width * 0.55f, 0, 0}, {-width * 0.5f, 0, 0}, radius * 0.62f, 12, kChrome);
  return b.Build(false);
}

lw::MeshData Bars(const BikeStyle& s) {
  MeshBuilder b;
  // The mesh's origin is the steering head, where BikeTree places the Handlebar node, so turning
  // that node steers the bars. The naked bike's grips come out 0.1 above and 0.06 behind it.
  const glm::vec3 grip(0, s.grips.y - s.head.y, s.grips.x - s.head.x);
  const float h = s.barWidth / 2;
  b.Cylinder({0, 0, 0}, {0, grip.y * 0.6f, grip.z * 0.6f}, 0.025f, 6, kMetal);
  b.Cylinder(grip + glm::vec3(-h * 0.8f, 0, 0), grip + glm::vec3(h * 0.8f, 0, 0), 0.018f, 6,
             kMetal);
  for (float side : {-1.0f, 1.0f}) {
    // The grips start at 0.78 of the half width while the tube ends at 0.8, so they overlap it
    // slightly.
    b.Cylinder(grip + glm::vec3(side * h * 0.78f, 0, 0), grip + glm::vec3(side * h, 0, 0), 0.026f,
               6, kBlack);
    b.Cylinder(grip + glm::vec3(side * h * 0.6f, 0, 0.0f),
               grip + glm::vec3(side * h * 0.7f, 0.2f, -0.05f), 0.01f, 4, kMetal);
    b.Box(grip + glm::vec3(side * h * 0.72f, 0.22f, -0.06f), {0.1f, 0.06f, 0.02f}, kBlack);
  }
  // The scooter's headlamp belongs to the bars so that it turns with them; Frame gives it none.
  if (s.name == "bike_scooter") {
    b.TaperedBox(glm::vec3(0, grip.y + 0.02f, grip.z + 0.06f), {0.3f, 0.12f, 0.16f}, {0.8f, 0.8f},
                 0, Tinted(), Tinted());
    b.Box(glm::vec3(0, grip.y + 0.02f, grip.z + 0.15f), {0.14f, 0.07f, 0.02f}, kHead);
  }
  return b.Build(false);
}

// The origin is at the hips. The top widens to 0.36 x 1.15 = 0.414, which puts its sides about
// where BikeTree hangs the arms, at x = 0.21 either way.
lw::MeshData Torso() {
  MeshBuilder b;
  b.TaperedBox({0, 0.3f, 0}, {0.36f, 0.6f, 0.24f}, {1.15f, 0.95f}, 0, Tinted(), Tinted());
  b.Box({0, 0.64f, 0.0f}, {0.1f, 0.08f, 0.1f}, Tinted(0.8f, 0.8f, 0.8f));
  b.Box({0, 0.0f, 0}, {0.34f, 0.14f, 0.24f}, Fixed(0.1f, 0.1f, 0.14f));
  return b.Build(false);
}

// Centred on the head. BikeTree sets it 0.78 up the torso, so its lowest point, at 0.63, covers
// the top of the neck at 0.68.
lw::MeshData Helmet() {
  MeshBuilder b;
  b.Blob({0, 0, 0}, {0.14f, 0.15f, 0.16f}, Tinted(), 0.0f, 2);
  b.TaperedBox({0, -0.01f, 0.12f}, {0.2f, 0.08f, 0.06f}, {1, 0.6f}, 0, Glass(0.05f, 0.05f, 0.07f),
               Glass(0.05f, 0.05f, 0.07f));
  return b.Build(false);
}

// One unit long from z = 0 to 1, so a scale of (thick, thick, length) stretches it away from the
// joint at the origin. Arms, thighs and shins share it.
lw::MeshData Limb() {
  MeshBuilder b;
  b.TaperedBox({0, 0, 0.5f}, {1, 1, 1}, {1, 1}, 0, Tinted(), Tinted());
  return b.Build(false);
}

lw::MeshData Hand() {
  MeshBuilder b;
  b.Box({0, 0, 0}, {0.09f, 0.08f, 0.1f}, kBlack);
  return b.Build(false);
}

// The origin is the ankle: the sole is 0.07 below it, and the toe reaches 0.17 forward against
// 0.07 for the heel.
lw::MeshData Boot() {
  MeshBuilder b;
  b.Box({0, -0.02f, 0.05f}, {0.11f, 0.1f, 0.24f}, kBlack);
  return b.Build(false);
}

// The shortest turn that takes +z, the way limbs point, to `dir`. Any length will do except zero,
// which cannot be normalized.
glm::quat Towards(const glm::vec3& dir) {
  return glm::rotation(glm::vec3(0, 0, 1), glm::normalize(dir));
}

PartNode Node(std::string name, glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
  PartNode n;
  n.name = std::move(name);
  n.position = position;
  n.rotation = rotation;
  return n;
}

// The rotation stays identity; BikeTree sets it afterwards for hands and boots.
PartNode MeshNode(std::string name, std::string mesh, glm::vec3 color,
                  glm::vec3 position = glm::vec3(0), glm::vec3 scale = glm::vec3(1)) {
  PartNode n = Node(std::move(name), position);
  n.mesh = std::move(mesh);
  n.color = glm::vec4(color, 1);
  n.scale = scale;
  return n;
}

// A limb from its pivot towards `dir` (pivot space), `length` long and `thick` across.
PartNode Limb(const std::string& name, glm::vec3 at, glm::quat rotation, float length, float thick,
              glm::vec3 color) {
  PartNode n = Node(name, at, rotation);
  // The scaled mesh is a child of the pivot, not the pivot itself, because a node's scale passes
  // to its children: a hand hung on an arm scaled to 0.1 across would shrink with it.
  n.children.push_back(
      MeshNode(name + "Mesh", "rider_limb", color, glm::vec3(0), {thick, thick, length}));
  return n;
}

}  // namespace

const BikeStyle& StyleOf(int index) {
  const auto& s = Styles();
  const int n = static_cast<int>(s.size());
  // Wraps any index into range. The remainder of a negative number is negative in C++, so n is
  // added before the second remainder: with six styles, -1 gives 5 and 7 gives 1.
  return s[static_cast<std::size_t>(((index % n) + n) % n)];
}

std::string BikeStyleName(int index) { return StyleOf(index).name; }

// Returns (length, height with the rider), worked out from the proportions and not measured on the
// meshes. For the sport bike the length is 1.42 + 0.31 + 0.31 = 2.04, and the height is 0.86 +
// 0.72 x cos 52 + 0.15, about 1.45.
glm::vec2 BikeSize(int index) {
  const BikeStyle& s = StyleOf(index);
  const float head = s.seat.y + 0.72f * std::cos(glm::radians(s.torsoPitch)) + 0.15f;
  return {s.wheelbase + s.frontRadius + s.rearRadius, head};
}

PartNode BikeTree(int index) {
  const BikeStyle& s = StyleOf(index);
  const float f = s.wheelbase / 2;
  PartNode root = Node("BikeVisual", {0, 0, 0});
  // The pivot stands on the ground below the rear axle and the chassis shifts forward again by the
  // same f. At rest the two cancel, so chassis space equals root space, and pitching the pivot
  // lifts the front while the rear stays down.
  PartNode pivot = Node("WheeliePivot", {0, 0, -f});
  PartNode chassis = Node("Chassis", {0, 0, f});
  chassis.children.push_back(MeshNode("Frame", s.name + "_frame", s.paint));
  // Each wheel is raised by its own radius so the tyre touches y = 0. White leaves the mesh's own
  // colours as they are.
  chassis.children.push_back(
      MeshNode("FrontWheel", s.name + "_wheel_front", glm::vec3(1), {0, s.frontRadius, f}));
  chassis.children.push_back(
      MeshNode("RearWheel", s.name + "_wheel_rear", glm::vec3(1), {0, s.rearRadius, -f}));
  chassis.children.push_back(
      MeshNode("Handlebar", s.name + "_bars", s.paint, {0, s.head.y, s.head.x}));

  // The rider: torso leaning to the bars, arms reaching the grips, legs to the pegs.
  const glm::vec3 seat(0, s.seat.y, s.seat.x);
  // From here on, positions are relative to the seat, which is why s.seat is subtracted from grips
  // and pegs.
  PartNode rider = Node("Rider", seat);
  const glm::quat torsoRot = glm::angleAxis(glm::radians(s.torsoPitch), glm::vec3(1, 0, 0));
  PartNode torso = Node("Torso", {0, 0.05f, 0}, torsoRot);
  torso.children.push_back(MeshNode("TorsoMesh", "rider_torso", s.jacket));
  torso.children.push_back(MeshNode("Head", "rider_helmet", s.helmet, {0, 0.78f, 0.03f}));
  for (float side : {-1.0f, 1.0f}) {
    const std::string prefix = side < 0 ? "Left" : "Right";
    const glm::vec3 shoulderLocal(side * 0.21f, 0.55f, 0);
    // The arm hangs from the torso and needs the torso-space shoulder, but the grip is known in
    // rider space, so the shoulder is worked out there too.
    const glm::vec3 shoulder = glm::vec3(0, 0.05f, 0) + torsoRot * shoulderLocal;  // rider space
    const glm::vec3 grip(side * s.barWidth * 0.42f, s.grips.y - s.seat.y, s.grips.x - s.seat.x);
    // Turned back into torso space because the arm inherits the torso's lean; without this the
    // arms would miss the bars by that angle. The arm is one straight piece stretched to this
    // distance, so it reaches the grip on each style.
    const glm::vec3 reach = glm::inverse(torsoRot) * (grip - shoulder);
    const glm::quat armRot = Towards(reach);
    PartNode arm = Limb(prefix + "Arm", shoulderLocal, armRot, glm::length(reach), 0.1f, s.jacket);
    PartNode hand =
        MeshNode(prefix + "Hand", "rider_hand", glm::vec3(1), {0, 0, glm::length(reach)});
    // The hand inherits torsoRot * armRot, and this is the inverse of that product, so the order
    // of the two factors matters.
    hand.rotation = glm::inverse(armRot) * glm::inverse(torsoRot);  // level with the bike
    arm.children.push_back(hand);
    torso.children.push_back(arm);

    // Two-bone legs, knees forward.
    const glm::vec3 hip(side * 0.13f, 0.04f, 0.02f);
    // Hip and foot are in rider space: the legs hang from the rider and not the torso, so the lean
    // doesn't move them.
    const glm::vec3 foot(side * 0.19f, s.pegs.y - s.seat.y, s.pegs.x - s.seat.x);
    const float a = 0.46f, b = 0.48f;
    glm::vec3 toFoot = foot - hip;
    // Thigh, shin and this distance must form a triangle, so it is held between 0.03 and 0.93. For
    // a peg further off, the leg ends short of it on the same line.
    const float d = std::clamp(glm::length(toFoot), std::abs(a - b) + 0.01f, a + b - 0.01f);
    const glm::vec3 u = glm::normalize(toFoot);
    const glm::vec3 w(0, 0.35f, 1);
    // The part of `w` along the leg is taken away, leaving the direction square to it that points
    // most nearly forward. It can't vanish: the foot is 0.06 further out than the hip, while `w`
    // has no sideways part.
    const glm::vec3 bend = glm::normalize(w - glm::dot(w, u) * u);
    // Law of cosines: how far along the hip-to-foot line the knee lies. The sport bike has d of
    // about 0.484, giving 0.223 along the line and then a knee 0.402 out from it.
    const float along = (a * a - b * b + d * d) / (2 * d);
    const glm::vec3 knee =
        hip + u * along + bend * std::sqrt(std::max(0.0f, a * a - along * along));
    const glm::quat thighRot = Towards(knee - hip);
    PartNode thigh =
        Limb(prefix + "Thigh", hip, thighRot, a, 0.15f, glm::vec3(0.12f, 0.12f, 0.16f));
    // Aims at the clamped end point, not at `foot`, so that the shin keeps its length b. The
    // inverse removes the thigh's turn, which the shin inherits.
    const glm::quat shinRot = glm::inverse(thighRot) * Towards(hip + u * d - knee);
    PartNode shin =
        Limb(prefix + "Shin", {0, 0, a}, shinRot, b, 0.12f, glm::vec3(0.12f, 0.12f, 0.16f));
    PartNode boot = MeshNode(prefix + "Boot", "rider_boot", glm::vec3(1), {0, 0, b});
    boot.rotation = glm::inverse(shinRot) * glm::inverse(thighRot);
    // push_back copies the node, so each part must be complete before it is attached: boot to
    // shin, shin to thigh, thigh to rider.
    shin.children.push_back(boot);
    thigh.children.push_back(shin);
    rider.children.push_back(thigh);
  }
  // Attached after the loop because the copy has to include both arms.
  rider.children.push_back(torso);
  chassis.children.push_back(rider);
  pivot.children.push_back(chassis);
  root.children.push_back(pivot);
  return root;
}

namespace {

// Walks the tree depth first, adding each mesh in root space. Scale applies first, then rotation,
// then position, and children inherit all three. A pivot without a mesh just passes its transform
// on.
void Flatten(MeshBuilder& out, const PartNode& node, const glm::mat4& parent) {
  const glm::mat4 m = parent * glm::translate(glm::mat4(1), node.position) *
                      glm::mat4_cast(node.rotation) * glm::scale(glm::mat4(1), node.scale);
  if (!node.mesh.empty()) {
    // A mesh that isn't registered is skipped silently, so the parts have to be in the library
    // beforehand.
    if (const lw::MeshData* mesh = lw::MeshLibrary::Find(node.mesh)) {
      // The part's tint is baked in, since the whole bike is one mesh.
      lw::MeshData baked = *mesh;
      // Works on a copy, so the library's mesh keeps its tint weights for the other bikes that use
      // it.
      for (lw::Vertex& v : baked.vertices) {
        // The fourth colour byte is the tint's weight: 0 keeps the vertex colour, 255 multiplies
        // it fully by the node's. At full weight, a channel of 200 under a tint of 0.5 becomes
        // 100.
        const float k = static_cast<float>(v.color.w) / 255.0f;
        const glm::vec3 c = glm::vec3(v.color) / 255.0f;
        const glm::vec3 tinted = glm::mix(c, c * glm::vec3(node.color), k);
        // The weight is stored as 0 because the tint is now in the colour and must not count
        // twice. The clamp keeps a channel from exceeding a byte.
        v.color = glm::u8vec4(glm::vec4(glm::clamp(tinted, 0.0f, 1.0f) * 255.0f, 0));
      }
      out.Append(baked, m);
    }
  }
  for (const PartNode& child : node.children) Flatten(out, child, m);
}

}  // namespace

// Parts are registered before the whole bikes, since Flatten looks them up by name. They bypass
// Add, so `names` receives just the whole bikes.
void RegisterBikeMeshes(std::vector<std::string>& names) {
  lw::MeshLibrary::Register("rider_torso", Torso());
  lw::MeshLibrary::Register("rider_helmet", Helmet());
  lw::MeshLibrary::Register("rider_limb", Limb());
  lw::MeshLibrary::Register("rider_hand", Hand());
  lw::MeshLibrary::Register("rider_boot", Boot());
  for (int i = 0; i < kBikeStyleCount; ++i) {
    const BikeStyle& s = StyleOf(i);
    const bool knobbly = s.name == "bike_dirt";
    lw::MeshLibrary::Register(s.name + "_frame", Frame(s));
    lw::MeshLibrary::Register(s.name + "_wheel_front",
                              WheelMesh(s.frontRadius, s.frontWidth, true, knobbly));
    lw::MeshLibrary::Register(s.name + "_wheel_rear",
                              WheelMesh(s.rearRadius, s.rearWidth, false, knobbly));
    lw::MeshLibrary::Register(s.name + "_bars", Bars(s));
    // A new builder for each style, or a bike would also contain the ones before it.
    MeshBuilder whole;
    Flatten(whole, BikeTree(i), glm::mat4(1));
    Add(names, s.name, whole.Build(true));
  }
}

}  // namespace art
