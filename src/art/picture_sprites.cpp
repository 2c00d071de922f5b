// The UI pictures with colours of their own: the promotion cards of the studio's other
// games, a side view of each bike and a view of each location (the video break's cards
// and the product settings name them). Painted from the bikes' own proportions and the
// locations' own colours, so a picture matches what the ride shows.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "art/bike_layout.h"
#include "art/bike_visual.h"
#include "art/sprite_paint.h"

namespace art::paint {
namespace {

// 16 : 9, the shape of the video break's picture window.
constexpr int kPictureWidth = 192;
constexpr int kPictureHeight = 108;

float Hash(float n) {
  const float s = std::sin(n * 12.9898f) * 43758.5453f;
  return s - std::floor(s);
}

glm::vec4 Opaque(glm::vec3 c) { return {c, 1}; }

// The picture's frame: rounded corners, so a picture reads as a card on any panel.
bool InFrame(glm::vec2 p, float w, float h) {
  return RoundedBox(p, {w / 2, h / 2}, {w / 2 - 0.5f, h / 2 - 0.5f}, 8) < 0;
}

// A road running from the bottom of the picture to a point on the horizon, with its
// dashed middle line; nothing off the road.
std::optional<glm::vec3> Road(glm::vec2 p, float w, float horizon, glm::vec3 asphalt,
                              glm::vec3 line, float spread = 70) {
  if (p.y > horizon) return std::nullopt;
  const float depth = (horizon - p.y) / std::max(horizon, 1.0f);
  const float half = 2 + depth * spread;
  const float dx = std::abs(p.x - w * 0.5f);
  if (dx >= half) return std::nullopt;
  // Dashes grow towards the viewer, as they would in perspective.
  const float along = std::log(std::max(horizon - p.y, 0.5f)) * 4.0f;
  const bool dash = dx < 0.4f + depth * 1.6f && std::fmod(along, 2.0f) < 1.0f;
  const bool edge = std::abs(dx - half * 0.92f) < 0.3f + depth * 1.2f;
  return dash || edge ? line : asphalt * (0.8f + 0.2f * depth);
}

struct CardColours {
  glm::vec3 skyTop, skyLow, land, road, sun;
  float hills;  // how high the landscape line swings
};

lw::SpritePicture PromoCard(const CardColours& k) {
  const float w = 160, h = 64;
  return PaintRect(160, 64, [k, w, h](glm::vec2 p) {
    const float horizon = h * 0.45f + k.hills * std::sin(p.x * 0.09f) * std::cos(p.x * 0.031f);
    if (p.y > horizon) {
      const float t = (p.y - horizon) / (h - horizon);
      if (glm::length(p - glm::vec2(w * 0.72f, h * 0.72f)) < 9) return glm::vec4(k.sun, 1);
      return glm::vec4(glm::mix(k.skyLow, k.skyTop, t), 1.0f);
    }
    // The road narrows to a point on the horizon in the middle of the card.
    const float depth = (horizon - p.y) / std::max(horizon, 1.0f);
    const float half = 4 + depth * 44;
    const float dx = std::abs(p.x - w * 0.5f);
    if (dx < half) {
      const bool mark = dx < 0.6f + depth && std::fmod(p.y, 8.0f) < 4.0f;
      return glm::vec4(mark ? glm::vec3(0.95f) : k.road, 1.0f);
    }
    return glm::vec4(k.land * (0.75f + 0.25f * depth), 1.0f);
  });
}

// --- Bikes ---------------------------------------------------------------------------

// The bike from its left side, the rider on it, on a road at dusk. Shapes are worked out
// in metres along the bike (x forward, y up) from the same proportions as its meshes.
lw::SpritePicture BikePicture(const BikeStyle& s) {
  const float w = kPictureWidth, h = kPictureHeight, ground = 14;
  const float f = s.wheelbase / 2;
  const float length = s.wheelbase + s.frontRadius + s.rearRadius;
  const float lean = glm::radians(s.torsoPitch);
  const glm::vec2 up{std::sin(lean), std::cos(lean)};  // the torso's direction
  const glm::vec2 hip{s.seat.x, s.seat.y + 0.05f};
  const float top = hip.y + up.y * 0.78f + 0.14f;
  const float scale = std::min((w - 28) / length, (h - ground - 8) / top);
  const float middle = (f + s.frontRadius - f - s.rearRadius) / 2;
  const glm::vec2 origin{w / 2 - middle * scale, ground};

  const glm::vec2 rear{-f, s.rearRadius}, front{f, s.frontRadius};
  const glm::vec2 head = s.head, grips = s.grips, peg = s.pegs;
  const glm::vec2 shoulder = hip + up * 0.55f, helmet = hip + up * 0.78f;
  // Two-bone leg, the knee forward and up (as the meshes bend it).
  const float a = 0.46f, b = 0.48f;
  const glm::vec2 toFoot = peg - hip;
  const float d = std::clamp(glm::length(toFoot), std::abs(a - b) + 0.01f, a + b - 0.01f);
  const glm::vec2 u = toFoot / std::max(glm::length(toFoot), 1e-3f);
  const float along = (a * a - b * b + d * d) / (2 * d);
  const glm::vec2 knee =
      hip + u * along + glm::vec2(-u.y, u.x) * std::sqrt(std::max(0.0f, a * a - along * along));
  const float wheelTop = std::max(s.rearRadius, s.frontRadius);
  const bool faired = s.name == "bike_sport" || s.name == "bike_touring";
  const bool scooter = s.name == "bike_scooter";
  const bool knobbly = s.name == "bike_dirt";
  // The bodywork: tail, seat, tank and (faired bikes) the nose down to the engine.
  std::vector<glm::vec2> body = {{-f - 0.08f, s.seat.y + 0.1f},
                                 {s.seat.x - 0.1f, s.seat.y + 0.01f},
                                 {s.seat.x + 0.22f, s.seat.y + 0.04f},
                                 {head.x - 0.14f, head.y + 0.03f},
                                 {head.x + 0.03f, head.y - 0.04f}};
  if (faired) {
    body.push_back({head.x + 0.2f, head.y - 0.24f});
    body.push_back({head.x - 0.02f, wheelTop + 0.12f});
  } else {
    body.push_back({head.x - 0.1f, head.y - 0.22f});
  }
  if (scooter) {
    // The step-through: a floor low between the wheels, the shell up under the seat.
    body.push_back({head.x - 0.12f, 0.3f});
    body.push_back({s.seat.x + 0.12f, 0.3f});
    body.push_back({s.seat.x + 0.02f, s.seat.y - 0.22f});
    body.push_back({-f + 0.02f, wheelTop + 0.22f});
  } else {
    body.push_back({0.12f, wheelTop + 0.18f});
    body.push_back({-f + 0.3f, s.rearRadius + 0.26f});
  }
  const glm::vec3 trousers{0.12f, 0.12f, 0.16f}, tyre{0.07f, 0.07f, 0.08f};
  const glm::vec3 metal{0.72f, 0.73f, 0.76f}, dark{0.22f, 0.22f, 0.25f};

  return PaintRect(kPictureWidth, kPictureHeight, [=](glm::vec2 p) {
    if (!InFrame(p, w, h)) return kNone;
    const glm::vec2 q = (p - origin) / scale;  // metres
    // The rider, front to back.
    const glm::vec2 toHelmet = q - helmet;
    if (glm::length(toHelmet) < 0.13f) {
      const bool visor = glm::dot(toHelmet, up) > -0.03f && glm::dot(toHelmet, up) < 0.05f &&
                         glm::dot(toHelmet, glm::vec2(up.y, -up.x)) > 0.02f;
      return Opaque(visor ? glm::vec3(0.08f, 0.09f, 0.14f) : s.helmet);
    }
    if (glm::length(q - grips) < 0.04f) return Opaque(glm::vec3(0.1f));
    if (Segment(q, shoulder, grips) < 0.045f) return Opaque(s.jacket * 0.85f);
    if (Segment(q, hip, hip + up * 0.6f) < 0.11f) return Opaque(s.jacket);
    if (glm::length(q - peg) < 0.055f) return Opaque(glm::vec3(0.06f));
    if (Segment(q, hip, knee) < 0.075f || Segment(q, knee, peg) < 0.06f) return Opaque(trousers);
    // The bike.
    if (Segment(q, {s.seat.x - 0.16f, s.seat.y + 0.05f}, {s.seat.x + 0.12f, s.seat.y + 0.04f}) <
        0.045f)
      return Opaque(glm::vec3(0.1f));
    if (faired &&
        Segment(q, {head.x + 0.04f, head.y + 0.02f}, {head.x - 0.08f, head.y + 0.24f}) < 0.025f)
      return Opaque(glm::vec3(0.55f, 0.7f, 0.85f));
    if (glm::length(q - glm::vec2(head.x + (faired ? 0.14f : 0.07f), head.y - 0.12f)) < 0.05f)
      return Opaque(glm::vec3(1.0f, 0.95f, 0.7f));
    if (InPolygon(q, body)) {
      // A stripe of the accent colour along the tank.
      const bool stripe = std::abs(q.y - (s.seat.y + 0.06f + 0.12f * (q.x - s.seat.x))) < 0.025f;
      return Opaque(stripe ? s.accent : s.paint);
    }
    if (Segment(q, head, front) < 0.035f) return Opaque(metal);
    if (!scooter && RoundedBox(q, {0.02f, wheelTop + 0.06f}, {0.2f, 0.12f}, 0.04f) < 0)
      return Opaque(dark);
    if (Segment(q, {0.0f, wheelTop - 0.02f}, {-f - 0.02f, s.rearRadius + 0.06f}) < 0.035f)
      return Opaque(metal * 0.85f);
    if (Segment(q, rear, {0.0f, wheelTop}) < 0.035f) return Opaque(dark);
    for (const auto& [axle, r] : {std::pair{rear, s.rearRadius}, std::pair{front, s.frontRadius}}) {
      const glm::vec2 v = q - axle;
      const float dist = glm::length(v);
      const float knob = knobbly && std::sin(std::atan2(v.y, v.x) * 14) > 0 ? 0.03f : 0.0f;
      if (dist < r + knob) {
        if (dist > r * 0.72f) return Opaque(tyre);
        if (dist > r * 0.62f || dist < r * 0.14f) return Opaque(metal);
        return Opaque(glm::vec3(0.16f));
      }
    }
    // The backdrop: a road at dusk.
    if (p.y < ground) {
      const bool line = std::abs(p.y - ground * 0.45f) < 0.8f && std::fmod(p.x, 24.0f) < 12.0f;
      return Opaque(line ? glm::vec3(0.85f) : glm::vec3(0.16f, 0.16f, 0.19f));
    }
    const float t = (p.y - ground) / (h - ground);
    return Opaque(glm::mix(glm::vec3(0.62f, 0.42f, 0.45f), glm::vec3(0.1f, 0.13f, 0.26f), t));
  });
}

// --- Locations -----------------------------------------------------------------------

// Rainy City at dusk: towers with lit windows, a wet road, rain.
glm::vec4 RainyCity(glm::vec2 p) {
  const float w = kPictureWidth, h = kPictureHeight, horizon = h * 0.42f;
  glm::vec3 c;
  if (auto road =
          Road(p, w, horizon, glm::vec3(0.17f, 0.18f, 0.22f), glm::vec3(0.9f, 0.85f, 0.6f))) {
    c = *road;
    // The towers' lights in the wet asphalt.
    if (Hash(std::floor(p.x / 3)) > 0.8f) c = glm::mix(c, glm::vec3(0.9f, 0.6f, 0.3f), 0.15f);
  } else if (p.y <= horizon) {
    c = glm::vec3(0.12f, 0.13f, 0.15f);  // pavements
  } else {
    const float band = std::floor(p.x / 13);
    const float tower = horizon + 14 + Hash(band) * 38;
    if (p.y < tower && std::abs(p.x - w / 2) > 10) {
      const bool window = std::fmod(p.x, 13.0f) > 2 && std::fmod(p.x, 4.0f) < 2 &&
                          std::fmod(p.y, 5.0f) < 2.5f &&
                          Hash(std::floor(p.x / 4) * 7.1f + std::floor(p.y / 5)) > 0.45f;
      c = window ? glm::vec3(1.0f, 0.82f, 0.45f) : glm::vec3(0.07f, 0.08f, 0.12f);
    } else {
      const float t = (p.y - horizon) / (h - horizon);
      c = glm::mix(glm::vec3(0.7f, 0.42f, 0.4f), glm::vec3(0.12f, 0.14f, 0.26f), t);
    }
  }
  // Slanting rain over everything.
  const float streak = std::fmod(p.x + p.y * 0.35f, 9.0f);
  if (streak < 0.5f && Hash(std::floor((p.x + p.y * 0.35f) / 9) + std::floor(p.y / 14)) > 0.5f)
    c = glm::mix(c, glm::vec3(0.75f, 0.8f, 0.9f), 0.45f);
  return Opaque(c);
}

// Desert Road: mesas under a warm sky, the sun low, sand on both sides.
glm::vec4 DesertRoad(glm::vec2 p) {
  const float w = kPictureWidth, h = kPictureHeight, horizon = h * 0.4f;
  if (auto road = Road(p, w, horizon, glm::vec3(0.3f, 0.27f, 0.25f), glm::vec3(0.95f, 0.85f, 0.3f)))
    return Opaque(*road);
  if (p.y <= horizon) {
    const float depth = (horizon - p.y) / horizon;
    const bool ripple = std::sin(p.x * 0.35f + p.y * 1.3f) > 0.93f;
    return Opaque(glm::vec3(0.92f, 0.7f, 0.42f) * (0.82f + 0.18f * depth) * (ripple ? 0.9f : 1.0f));
  }
  // Flat-topped mesas, steep sides.
  const float mesa =
      std::max({0.0f, 22 - std::abs(p.x - 40) * 0.9f, 16 - std::abs(p.x - 150) * 0.7f});
  if (p.y < horizon + std::min(mesa, 14.0f)) return Opaque(glm::vec3(0.72f, 0.4f, 0.24f));
  if (glm::length(p - glm::vec2(112, horizon + 26)) < 11)
    return Opaque(glm::vec3(1.0f, 0.93f, 0.65f));
  const float t = (p.y - horizon) / (h - horizon);
  return Opaque(glm::mix(glm::vec3(0.98f, 0.78f, 0.52f), glm::vec3(0.3f, 0.55f, 0.85f), t));
}

// Snow Pass: white peaks, pines at the roadside, snow falling.
glm::vec4 SnowPass(glm::vec2 p) {
  const float w = kPictureWidth, h = kPictureHeight, horizon = h * 0.42f;
  glm::vec3 c;
  if (auto road = Road(p, w, horizon, glm::vec3(0.35f, 0.37f, 0.42f), glm::vec3(0.95f))) {
    c = *road;
  } else {
    // Pines on both sides, larger nearer.
    bool pine = false;
    for (float x : {18.0f, 40.0f, 152.0f, 176.0f}) {
      const float base = horizon - 20 + std::abs(x - w / 2) * 0.05f;
      const float height = 34 - std::abs(x - w / 2) * 0.05f;
      const float t = (p.y - base) / height;
      pine = pine || (t > 0 && t < 1 && std::abs(p.x - x) < (1 - t) * 9) ||
             (std::abs(p.x - x) < 1.2f && p.y > base - 4 && p.y <= base);
    }
    if (pine) {
      c = glm::vec3(0.1f, 0.25f, 0.18f);
    } else if (p.y <= horizon) {
      c = glm::vec3(0.93f, 0.95f, 1.0f) * (0.88f + 0.12f * (horizon - p.y) / horizon);
    } else {
      // Peaks: a ridge line of triangles, snow above their middle.
      const float ridge =
          horizon + std::max({30 - std::abs(p.x - 60) * 0.8f, 38 - std::abs(p.x - 118) * 0.9f,
                              22 - std::abs(p.x - 170) * 0.7f, 6.0f});
      if (p.y < ridge) {
        c = p.y > horizon + (ridge - horizon) * 0.55f ? glm::vec3(0.96f, 0.97f, 1.0f)
                                                      : glm::vec3(0.45f, 0.52f, 0.62f);
      } else {
        const float t = (p.y - horizon) / (h - horizon);
        c = glm::mix(glm::vec3(0.85f, 0.92f, 1.0f), glm::vec3(0.35f, 0.55f, 0.85f), t);
      }
    }
  }
  const glm::vec2 cell = glm::floor(p / 7.0f);
  const glm::vec2 flake =
      cell * 7.0f + glm::vec2(Hash(cell.x * 3.7f + cell.y), Hash(cell.y * 5.3f - cell.x)) * 7.0f;
  if (glm::length(p - flake) < 0.8f) c = glm::vec3(1.0f);
  return Opaque(c);
}

// Night Highway: stars and a moon, far city lights, street lamps along the road.
glm::vec4 NightHighway(glm::vec2 p) {
  const float w = kPictureWidth, h = kPictureHeight, horizon = h * 0.42f;
  // Lamps on tall posts along both sides, shrinking towards the horizon.
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < 4; ++i) {
      const float depth = 1.0f - i * 0.27f;
      const glm::vec2 foot{w / 2 + side * (4 + depth * 78), horizon - depth * horizon};
      const float height = 6 + depth * 70;
      const glm::vec2 lamp = foot + glm::vec2(-side * depth * 6, height);
      if (glm::length(p - lamp) < 1 + depth * 2.2f) return Opaque(glm::vec3(1.0f, 0.8f, 0.45f));
      if (std::abs(p.x - foot.x) < 0.3f + depth * 0.8f && p.y > foot.y && p.y < lamp.y)
        return Opaque(glm::vec3(0.2f, 0.2f, 0.24f));
    }
  }
  if (auto road = Road(p, w, horizon, glm::vec3(0.1f, 0.1f, 0.13f), glm::vec3(0.95f, 0.9f, 0.7f))) {
    // Pools of lamp light on the asphalt.
    const float glow = 0.5f + 0.5f * std::sin(std::log(std::max(horizon - p.y, 0.5f)) * 5);
    return Opaque(glm::mix(*road, glm::vec3(0.45f, 0.32f, 0.2f), glow * 0.25f));
  }
  if (p.y <= horizon) return Opaque(glm::vec3(0.04f, 0.05f, 0.08f));
  if (p.y < horizon + 4 && Hash(std::floor(p.x / 2)) > 0.6f)
    return Opaque(Hash(std::floor(p.x / 2) + 1) > 0.5f ? glm::vec3(1.0f, 0.75f, 0.4f)
                                                       : glm::vec3(0.6f, 0.75f, 1.0f));
  if (glm::length(p - glm::vec2(150, 86)) < 8 && glm::length(p - glm::vec2(154, 89)) > 7)
    return Opaque(glm::vec3(0.95f, 0.95f, 0.85f));
  const glm::vec2 cell = glm::floor(p / 6.0f);
  if (Hash(cell.x * 11.3f + cell.y * 3.1f) > 0.86f &&
      glm::length(p - (cell * 6.0f + glm::vec2(3))) < 0.7f)
    return Opaque(glm::vec3(0.9f, 0.9f, 1.0f));
  const float t = (p.y - horizon) / (h - horizon);
  return Opaque(glm::mix(glm::vec3(0.12f, 0.1f, 0.25f), glm::vec3(0.01f, 0.01f, 0.06f), t));
}

// In the order of the garage's location cards (Location_0 is the first ride, Level1).
constexpr glm::vec4 (*kLocations[])(glm::vec2) = {RainyCity, DesertRoad, SnowPass, NightHighway};

// Painted when first shown: only the video break and the banner show these.
void Painted(const std::string& name, std::function<lw::SpritePicture()> paint) {
  lw::SpriteRegistry::RegisterPainted(name, std::move(paint));
}

}  // namespace

void RegisterPromotionCards() {
  // The cross-promotion cards named by the product settings.
  Painted("PromoHarborDrift", [] {
    return PromoCard({{0.10f, 0.25f, 0.55f},
                      {0.95f, 0.55f, 0.35f},
                      {0.10f, 0.35f, 0.50f},
                      {0.18f, 0.18f, 0.22f},
                      {1.0f, 0.85f, 0.45f},
                      1.5f});
  });
  Painted("PromoSnowTrail", [] {
    return PromoCard({{0.35f, 0.55f, 0.85f},
                      {0.85f, 0.92f, 1.0f},
                      {0.92f, 0.95f, 1.0f},
                      {0.35f, 0.38f, 0.45f},
                      {1.0f, 1.0f, 0.95f},
                      9.0f});
  });
  Painted("PromoDuneRally", [] {
    return PromoCard({{0.30f, 0.60f, 0.90f},
                      {0.98f, 0.85f, 0.60f},
                      {0.90f, 0.68f, 0.38f},
                      {0.30f, 0.26f, 0.24f},
                      {1.0f, 0.95f, 0.70f},
                      5.0f});
  });
}

void RegisterBikePictures() {
  for (int i = 0; i < kBikeStyleCount; ++i) {
    Painted(StyleOf(i).name, [i] { return BikePicture(StyleOf(i)); });
  }
}

void RegisterLocationPictures() {
  for (std::size_t i = 0; i < std::size(kLocations); ++i) {
    const auto shade = kLocations[i];
    Painted("Location_" + std::to_string(i), [shade] {
      return PaintRect(kPictureWidth, kPictureHeight, [shade](glm::vec2 p) {
        return InFrame(p, kPictureWidth, kPictureHeight) ? shade(p) : kNone;
      });
    });
  }
}

std::vector<std::string> PictureNames() {
  std::vector<std::string> names = {"PromoHarborDrift", "PromoSnowTrail", "PromoDuneRally"};
  for (int i = 0; i < kBikeStyleCount; ++i) names.push_back(StyleOf(i).name);
  for (std::size_t i = 0; i < std::size(kLocations); ++i)
    names.push_back("Location_" + std::to_string(i));
  return names;
}

}  // namespace art::paint
