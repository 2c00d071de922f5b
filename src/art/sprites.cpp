// Code-made UI pictures: each is a coverage function drawn with 4 x 4 samples a pixel.
#include "art/sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <utility>

#include "platform/ui/sprite_registry.h"

namespace art {
namespace {

constexpr float kPi = 3.14159265358979f;

// Colour at a point in picture units (0..size, y up), alpha 0 outside the shape.
using Shader = std::function<glm::vec4(glm::vec2)>;

// Runs the shader at 16 points in each pixel and averages them, which smooths the edges. The
// result is RGBA rows from the top down with colour not multiplied by alpha. The same border width
// is set on all four sides.
lw::SpritePicture PaintRect(int width, int height, const Shader& shade, int border = 0) {
  lw::SpritePicture p;
  p.width = width;
  p.height = height;
  p.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      glm::vec4 sum(0.0f);
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          // Row 0 is the top of the picture.
          const glm::vec2 at{x + (sx + 0.5f) / 4, height - y - (sy + 0.5f) / 4};
          const glm::vec4 c = shade(at);
          // Weighting by alpha keeps the colour of empty samples out of the edge. With 8 gold
          // samples and 8 of kNone, the sum is half gold at alpha 0.5, and the division below
          // gives pure gold again. A plain average would mix in kNone's white.
          sum += glm::vec4(glm::vec3(c) * c.w, c.w);  // premultiplied while averaging
        }
      }
      sum /= 16.0f;
      // A pixel with no coverage would divide by zero, so it becomes transparent black.
      const glm::vec3 rgb = sum.w > 0 ? glm::vec3(sum) / sum.w : glm::vec3(0.0f);
      std::uint8_t* out = &p.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      for (int i = 0; i < 3; ++i)
        out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255));
      out[3] = static_cast<std::uint8_t>(std::lround(std::clamp(sum.w, 0.0f, 1.0f) * 255));
    }
  }
  std::fill(p.border, p.border + 4, border);
  return p;
}

lw::SpritePicture Paint(int size, const Shader& shade, int border = 0) {
  return PaintRect(size, size, shade, border);
}

// A promotion card for one of the studio's other games: sky, a landscape line and a road
// running into it, in that game's colours (2.5 : 1, the banner's shape).
struct CardColours {
  glm::vec3 skyTop, skyLow, land, road, sun;
  float hills;  // how high the landscape line swings
};

// Works from the horizon outwards: points above it are sun or sky, points below it road or land.
// Testing the horizon first means the land hides the sun where they overlap. Each branch returns
// alpha 1, so the card has no transparent pixels.
lw::SpritePicture PromoCard(const CardColours& k) {
  const float w = 160, h = 64;
  return PaintRect(160, 64, [k, w, h](glm::vec2 p) {
    // The line swings around 28.8 by at most the hills value, so 9 keeps it between 19.8 and 37.8
    // of the 64 units.
    const float horizon = h * 0.45f + k.hills * std::sin(p.x * 0.09f) * std::cos(p.x * 0.031f);
    if (p.y > horizon) {
      const float t = (p.y - horizon) / (h - horizon);
      if (glm::length(p - glm::vec2(w * 0.72f, h * 0.72f)) < 9) return glm::vec4(k.sun, 1);
      return glm::vec4(glm::mix(k.skyLow, k.skyTop, t), 1.0f);
    }
    // The road narrows to a point on the horizon in the middle of the card.
    const float depth = (horizon - p.y) / std::max(horizon, 1.0f);
    // Depth is 0 at the horizon and 1 at the bottom edge, so the half width goes from 4 to 48 and
    // the road fills 96 of the 160 units at the bottom. The centre dashes widen with the same
    // depth, 4 units on and 4 off.
    const float half = 4 + depth * 44;
    const float dx = std::abs(p.x - w * 0.5f);
    if (dx < half) {
      const bool mark = dx < 0.6f + depth && std::fmod(p.y, 8.0f) < 4.0f;
      return glm::vec4(mark ? glm::vec3(0.95f) : k.road, 1.0f);
    }
    // Land is at 75 percent brightness on the horizon and full at the bottom edge.
    return glm::vec4(k.land * (0.75f + 0.25f * depth), 1.0f);
  });
}

// Signed distance to a rounded box centred at c with half size h and corner radius r.
float RoundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 h, float r) {
  const glm::vec2 q = glm::abs(p - c) - h + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Distance from p to the nearest point of the segment a to b. Comparing it with a number draws a
// stroke twice that wide with round ends. The two points must differ, as the squared length is a
// divisor.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// Counts the edges crossed by a ray to the right; an odd count means inside. Winding direction
// does not matter and concave outlines such as the star work. An empty outline gives false.
bool InPolygon(glm::vec2 p, const std::vector<glm::vec2>& poly) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2 a = poly[i], b = poly[j];
    // One end must be above p and the other not. This counts a corner shared by two edges
    // correctly and skips level edges, so the division cannot be by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

const glm::vec4 kWhite{1, 1, 1, 1};
// White with alpha 0, so PaintRect gives it no weight in the colour and it only lowers the
// coverage.
const glm::vec4 kNone{1, 1, 1, 0};

glm::vec4 If(bool inside, glm::vec4 colour = kWhite) { return inside ? colour : kNone; }

void Register(const std::string& name, lw::SpritePicture picture) {
  lw::SpriteRegistry::Register(name, std::move(picture));
}

}  // namespace

// Kept by hand in step with RegisterSprites, aliases included: a picture added there must be named
// here as well.
std::vector<std::string> SpriteNames() {
  return {"panel",          "button",        "button_round", "circle",   "ring",
          "coin",           "arrow",         "arrow_right",  "lock",     "star",
          "tick",           "heart",         "clock",        "throttle", "brake",
          "steer",          "Control_On",    "Control_Off",  "SoundOn",  "SoundOff",
          "MusicOn",        "MusicOff",      "Panel",        "Button",   "PromoHarborDrift",
          "PromoSnowTrail", "PromoDuneRally"};
}

// Paints the pictures and puts them in the registry. The shaders capture locals by reference,
// which works because Paint runs them before it returns.
void RegisterSprites() {
  // "panel" is the first name registered and "Button" the last, so finding both means an earlier
  // run got to the end. Keep them first and last if the order changes.
  if (lw::SpriteRegistry::Has("panel") && lw::SpriteRegistry::Has("Button")) return;
  const int n = 64;
  const glm::vec2 c(n / 2.0f);

  // The box is inset by 1 and its corners have radius 16, so the curves end 17 units in, within
  // the border of 20. The button below has the same relation, 15 within 18.
  Register("panel",
           Paint(
               n, [&](glm::vec2 p) { return If(RoundedBox(p, c, c - 1.0f, 16) < 0); }, 20));
  Register("button", Paint(
                         n,
                         [&](glm::vec2 p) {
                           if (RoundedBox(p, c, c - 1.0f, 14) >= 0) return kNone;
                           // A little darker towards the bottom edge, so a button reads as raised.
                           const float shade = p.y < 8 ? 0.8f + 0.025f * p.y : 1.0f;
                           return glm::vec4(shade, shade, shade, 1);
                         },
                         18));
  Register("button_round", Paint(n, [&](glm::vec2 p) {
             if (glm::length(p - c) >= n / 2.0f - 1) return kNone;
             const float shade = p.y < 10 ? 0.8f + 0.02f * p.y : 1.0f;
             return glm::vec4(shade, shade, shade, 1);
           }));
  // A radius of 31 in a 64-unit picture leaves one clear unit all round, so the smoothed edge is
  // not cut off by the picture's side.
  Register("circle", Paint(n, [&](glm::vec2 p) { return If(glm::length(p - c) < n / 2.0f - 1); }));
  Register("ring", Paint(n, [&](glm::vec2 p) {
             const float d = glm::length(p - c);
             return If(d < n / 2.0f - 1 && d > n / 2.0f - 9);
           }));
  Register("coin", Paint(n, [&](glm::vec2 p) {
             const float d = glm::length(p - c);
             if (d >= n / 2.0f - 1) return kNone;
             const glm::vec4 gold{1.0f, 0.78f, 0.15f, 1}, rim{0.8f, 0.55f, 0.05f, 1},
                 shine{1.0f, 0.92f, 0.5f, 1};
             // The tests go from the outside in and rely on that order: rim beyond 26, bright ring
             // from 22 to 26, then the slightly darker face with its highlight.
             if (d > n / 2.0f - 6) return rim;
             // A raised inner disc with a highlight at its upper left.
             if (d > n / 2.0f - 10) return gold;
             return glm::length(p - (c + glm::vec2(-7, 7))) < 7
                        ? shine
                        : gold * glm::vec4(0.95f, 0.95f, 0.95f, 1);
           }));
  Register("arrow", Paint(n, [&](glm::vec2 p) {
             return If(InPolygon(
                 p, {{6, 24}, {34, 24}, {34, 10}, {58, 32}, {34, 54}, {34, 40}, {6, 40}}));
           }));
  Register("lock", Paint(n, [&](glm::vec2 p) {
             const bool body = RoundedBox(p, {32, 20}, {20, 16}, 4) < 0;
             const float d = glm::length(p - glm::vec2(32, 36));
             // The upper half of a ring 7 units thick. It starts at 35, one unit below the top of
             // the body at 36, so no gap shows between them.
             const bool shackle = p.y > 36 - 1 && d < 15 && d > 8;
             const bool sides = (std::abs(p.x - 20.5f) < 3.5f || std::abs(p.x - 43.5f) < 3.5f) &&
                                p.y > 30 && p.y <= 36;
             const bool keyhole = glm::length(p - glm::vec2(32, 22)) < 4 ||
                                  (std::abs(p.x - 32) < 1.5f && p.y > 12 && p.y < 22);
             // The keyhole is cut from the body alone, before the other parts are added.
             return If((body && !keyhole) || shackle || sides);
           }));
  Register("star", Paint(n, [&](glm::vec2 p) {
             std::vector<glm::vec2> poly;
             // Ten corners, 36 degrees apart, alternate between radius 30 and 12. The first is at
             // 90 degrees, which puts a tip straight up at (32, 62).
             for (int i = 0; i < 10; ++i) {
               const float a = kPi / 2 + i * kPi / 5;
               const float r = i % 2 == 0 ? 30.0f : 12.0f;
               poly.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
             }
             return If(InPolygon(p, poly));
           }));
  Register("tick", Paint(n, [&](glm::vec2 p) {
             // Both strokes share the point (26, 14), and their round ends make a smooth joint
             // there.
             return If(Segment(p, {10, 32}, {26, 14}) < 5 || Segment(p, {26, 14}, {55, 50}) < 5);
           }));
  Register("heart", Paint(n, [&](glm::vec2 p) {
             const glm::vec2 q = (p - glm::vec2(32, 30)) / 24.0f;
             const float a = q.x * q.x + q.y * q.y - 1;
             // The implicit heart curve (x² + y² - 1)³ = x²y³, negative inside. With y up, the tip
             // is at the bottom, at height 6, and the notch at height 54 on the middle line.
             return If(a * a * a - q.x * q.x * q.y * q.y * q.y < 0);
           }));
  Register("clock", Paint(n, [&](glm::vec2 p) {
             const float d = glm::length(p - c);
             const bool rim = d < 30 && d > 25;
             const bool hands = Segment(p, c, {32, 50}) < 2.5f || Segment(p, c, {44, 32}) < 2.5f;
             return If(rim || hands || d < 3.5f);
           }));
  // Settings switches: a frame, with a tick when on; a speaker and a note, crossed when off.
  const auto frame = [&](glm::vec2 p) {
    const float d = RoundedBox(p, c, c - 2.0f, 12);
    // Keeps the outer 6 units of the box and leaves the middle open for the tick, whose strokes
    // stay clear of the band.
    return d < 0 && d > -6;
  };
  Register("Control_Off", Paint(n, [&](glm::vec2 p) { return If(frame(p)); }));
  Register("Control_On", Paint(n, [&](glm::vec2 p) {
             return If(frame(p) || Segment(p, {18, 32}, {28, 21}) < 4 ||
                       Segment(p, {28, 21}, {47, 44}) < 4);
           }));
  // The speaker stops at x = 32, which leaves the right half for either the sound waves or the
  // cross.
  const auto speaker = [&](glm::vec2 p) {
    return InPolygon(p, {{8, 24}, {18, 24}, {32, 12}, {32, 52}, {18, 40}, {8, 40}});
  };
  const auto cross = [&](glm::vec2 p) {
    return Segment(p, {40, 22}, {56, 42}) < 3 || Segment(p, {40, 42}, {56, 22}) < 3;
  };
  Register("SoundOn", Paint(n, [&](glm::vec2 p) {
             const glm::vec2 q = p - glm::vec2(32, 32);
             const float d = glm::length(q);
             // Two arcs 4 units thick, centred on the mouth of the speaker. The slope limit of 1.2
             // trims them to a wedge of about 50 degrees above and below level.
             const bool waves =
                 q.x > 0 && std::abs(q.y) < q.x * 1.2f && ((d > 9 && d < 13) || (d > 17 && d < 21));
             return If(speaker(p) || waves);
           }));
  Register("SoundOff", Paint(n, [&](glm::vec2 p) { return If(speaker(p) || cross(p)); }));
  const auto note = [&](glm::vec2 p) {
    // Stretching y by 1.3 before measuring flattens the circle into an ellipse with half width 8
    // and half height about 6.
    const bool head = glm::length((p - glm::vec2(22, 16)) * glm::vec2(1, 1.3f)) < 8;
    const bool stem = p.x > 27 && p.x < 31 && p.y > 16 && p.y < 54;
    const bool flag = Segment(p, {29, 52}, {42, 40}) < 3;
    return head || stem || flag;
  };
  Register("MusicOn", Paint(n, [&](glm::vec2 p) { return If(note(p)); }));
  Register("MusicOff", Paint(n, [&](glm::vec2 p) {
             return If(note(p) || Segment(p, {8, 8}, {56, 56}) < 3);
           }));

  // The ride controls: a pedal with chevrons (throttle), a pedal with a bar (brake), a
  // steering wheel.
  Register("throttle", Paint(n, [&](glm::vec2 p) {
             const bool pedal = RoundedBox(p, c, {22, 28}, 6) < 0;
             const bool chevron =
                 Segment(p, {20, 26}, {32, 38}) < 3 || Segment(p, {32, 38}, {44, 26}) < 3 ||
                 Segment(p, {20, 14}, {32, 26}) < 3 || Segment(p, {32, 26}, {44, 14}) < 3;
             // The chevrons are holes through the pedal, not a second colour, so whatever lies
             // behind the picture shows through them. The brake's bar is cut in the same way.
             return If(pedal && !chevron);
           }));
  Register("brake", Paint(n, [&](glm::vec2 p) {
             const bool pedal = RoundedBox(p, c, {24, 20}, 6) < 0;
             const bool bar = RoundedBox(p, c, {14, 3}, 1) < 0;
             return If(pedal && !bar);
           }));
  Register("steer", Paint(n, [&](glm::vec2 p) {
             const float d = glm::length(p - c);
             const bool rim = d < 30 && d > 23;
             const bool hub = d < 7;
             const bool spokes = Segment(p, c, {9, 36}) < 3 || Segment(p, c, {55, 36}) < 3 ||
                                 Segment(p, c, {32, 4}) < 3;
             // Without the limit of 24, the round end of the lower spoke would stick out past the
             // rim at 30. The rim begins at 23, so the spokes still overlap it by one unit.
             return If(rim || hub || (spokes && d < 24));
           }));
  // The cross-promotion cards named by the product settings.
  Register("PromoHarborDrift", PromoCard({{0.10f, 0.25f, 0.55f},
                                          {0.95f, 0.55f, 0.35f},
                                          {0.10f, 0.35f, 0.50f},
                                          {0.18f, 0.18f, 0.22f},
                                          {1.0f, 0.85f, 0.45f},
                                          1.5f}));
  Register("PromoSnowTrail", PromoCard({{0.35f, 0.55f, 0.85f},
                                        {0.85f, 0.92f, 1.0f},
                                        {0.92f, 0.95f, 1.0f},
                                        {0.35f, 0.38f, 0.45f},
                                        {1.0f, 1.0f, 0.95f},
                                        9.0f}));
  Register("PromoDuneRally", PromoCard({{0.30f, 0.60f, 0.90f},
                                        {0.98f, 0.85f, 0.60f},
                                        {0.90f, 0.68f, 0.38f},
                                        {0.30f, 0.26f, 0.24f},
                                        {1.0f, 0.95f, 0.70f},
                                        5.0f}));
  // Other names scenes use for the same pictures.
  const std::pair<const char*, const char*> aliases[] = {
      {"arrow_right", "arrow"}, {"Panel", "panel"}, {"Button", "button"}};
  for (const auto& [alias, name] : aliases) {
    if (const lw::SpritePicture* picture = lw::SpriteRegistry::Find(name))
      Register(alias, *picture);
  }
}

}  // namespace art
