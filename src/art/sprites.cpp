// Code-made UI pictures: each is a coverage function drawn with up to 4 x 4 samples a pixel.
#include "art/sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>

#include "art/sprite_paint.h"
#include "platform/ui/sprite_registry.h"

namespace art {
namespace paint {
namespace {

// Corner samples this close are one flat or smoothly shaded part (a gradient averages
// the same from four samples as from sixteen); an edge differs by far more.
bool Close(const glm::vec4& a, const glm::vec4& b) {
  // Alpha must agree within 0.001 and each colour channel within 0.02. A fully clear a skips the
  // colour test, since clear samples carry no weight in the average: clear white and clear black
  // count as the same.
  const glm::vec4 d = glm::abs(a - b);
  return d.w < 1e-3f && (a.w == 0 || std::max({d.x, d.y, d.z}) < 0.02f);
}

}  // namespace

// The result is straight-alpha RGBA, 8 bits a channel, with row 0 at the top although the shader's
// y points up. The shader runs 4 to 16 times a pixel and corner results are reused, so it must
// depend on the point alone. A detail narrower than the 0.75 px between corner samples can slip
// between them, so strokes need to be wider.
lw::SpritePicture PaintRect(int width, int height, const Shader& shade, int border) {
  lw::SpritePicture p;
  p.width = width;
  p.height = height;
  // The cast comes first so that the whole product is computed in size_t, not int.
  p.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Row 0 is the top of the picture.
      const auto at = [&](int sx, int sy) {
        // Samples sit at the centres of a 4 x 4 grid, at offsets 0.125, 0.375, 0.625 and 0.875.
        // For height 64, y 0 and sy 0 the point's y is 63.875, just under the top edge.
        return glm::vec2{x + (sx + 0.5f) / 4, height - y - (sy + 0.5f) / 4};
      };
      // Scaling colour by alpha keeps clear samples out of the mix; otherwise the white in kNone
      // would bleed into every coloured edge.
      const auto weighted = [](glm::vec4 c) { return glm::vec4(glm::vec3(c) * c.w, c.w); };
      // The four corner samples first: where they agree the pixel is inside one flat
      // part of the shape, and the other twelve would only repeat them.
      const glm::vec4 corners[4] = {shade(at(0, 0)), shade(at(3, 0)), shade(at(0, 3)),
                                    shade(at(3, 3))};
      glm::vec4 sum(0.0f);
      // All three are compared with corner 0, so two of the others may differ from each other by
      // up to twice the tolerance.
      if (Close(corners[0], corners[1]) && Close(corners[0], corners[2]) &&
          Close(corners[0], corners[3])) {
        for (const glm::vec4& c : corners) sum += weighted(c) / 4.0f;
      } else {
        for (int sy = 0; sy < 4; ++sy) {
          for (int sx = 0; sx < 4; ++sx) {
            const bool corner = (sx == 0 || sx == 3) && (sy == 0 || sy == 3);
            // The index follows the order of the corners array: the right column adds 1 and the
            // lower row adds 2, so sample (3, 3) is corners[3].
            const glm::vec4 c =
                corner ? corners[(sx == 3 ? 1 : 0) + (sy == 3 ? 2 : 0)] : shade(at(sx, sy));
            sum += weighted(c) / 16.0f;  // premultiplied while averaging
          }
        }
      }
      // Dividing by the summed alpha turns the average back to straight alpha. With 8 of 16
      // samples gold and the rest clear, alpha is 0.5 and the colour is still full gold. A wholly
      // clear pixel becomes black at alpha 0 instead of dividing by zero.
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

// Negative inside, zero on the edge. For centre (32, 32), half size 31 and radius 16, the middle
// gives q = -15 and so -15 - 16 = -31, the distance to the nearest side. The radius must not
// exceed the smaller half size; when equal to it, the short ends become half circles.
float RoundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 h, float r) {
  const glm::vec2 q = glm::abs(p - c) - h + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Clamping t to the segment makes points past an end measure to that end point, so a stroke drawn
// as "distance < w" is 2w wide with round caps. The two ends must differ, because their squared
// distance is the divisor.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// Counts the edges crossed by a ray going right from p; an odd count means inside, whichever way
// the points run round.
bool InPolygon(glm::vec2 p, const std::vector<glm::vec2>& poly) {
  bool inside = false;
  // j trails i by one, starting at the last point, which closes the outline. For an empty list the
  // wrapped index is never used, as the loop does not run.
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2 a = poly[i], b = poly[j];
    // The first test puts a point level with p on one fixed side, so a shared corner is not
    // counted twice. It also skips horizontal edges, which would otherwise divide by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

void Register(const std::string& name, lw::SpritePicture picture) {
  lw::SpriteRegistry::Register(name, std::move(picture));
}

}  // namespace paint

using namespace paint;

// The list is kept by hand apart from the Register calls, so registering a new picture does not
// add its name here.
std::vector<std::string> SpriteNames() {
  std::vector<std::string> names = {
      "panel",   "button",       "button_round",  "circle",   "ring",       "coin",
      "arrow",   "arrow_right",  "lock",          "star",     "tick",       "heart",
      "clock",   "throttle",     "brake",         "steer",    "Control_On", "Control_Off",
      "SoundOn", "SoundOff",     "MusicOn",       "MusicOff", "Panel",      "Button",
      "Tick",    "ui_panel",     "ui_button",     "ui_bar",   "ui_lock",    "ui_tick",
      "ui_btn",  "ui_round",     "ui_box",        "ui_card",  "ui_ring",    "ui_screen",
      "ui_knob", "ui_switch_on", "ui_switch_off", "ui_rim",   "keys"};
  // PictureNames returns its vector by value, so the strings can be moved out of the temporary.
  for (std::string& name : PictureNames()) names.push_back(std::move(name));
  names.insert(names.end(), {"logo_emblem", "menu_shade"});
  return names;
}

void RegisterSprites() {
  // "panel" is the first name registered below and "Button" the last alias, so finding both means
  // a full run has finished. Keep them first and last if the order changes.
  if (lw::SpriteRegistry::Has("panel") && lw::SpriteRegistry::Has("Button")) return;
  const int n = 64;
  const glm::vec2 c(n / 2.0f);

  // The shaders here capture locals by reference, which holds because Paint finishes sampling
  // before it returns. Taking 1 off the half size leaves a clear margin for the smoothed edge, and
  // the border of 20 holds the whole corner (1 + 16), so stretching never bends it.
  Register("panel",
           Paint(
               n, [&](glm::vec2 p) { return If(RoundedBox(p, c, c - 1.0f, 16) < 0); }, 20));
  Register("button", Paint(
                         n,
                         [&](glm::vec2 p) {
                           // The edge test comes first, so the shading below applies only within
                           // the shape.
                           if (RoundedBox(p, c, c - 1.0f, 14) >= 0) return kNone;
                           // A little darker towards the bottom edge, so a button reads as raised.
                           const float shade = p.y < 8 ? 0.8f + 0.025f * p.y : 1.0f;
                           // The shade runs from 0.8 at y 0 to exactly 1 at y 8, so no step shows.
                           // Those 8 rows lie inside the 18 px border and keep their height when
                           // the button is stretched.
                           return glm::vec4(shade, shade, shade, 1);
                         },
                         18));
  // Without a nine-slice border the whole picture scales, so it stays round only in a square
  // rectangle.
  Register("button_round", Paint(n, [&](glm::vec2 p) {
             if (glm::length(p - c) >= n / 2.0f - 1) return kNone;
             const float shade = p.y < 10 ? 0.8f + 0.02f * p.y : 1.0f;
             return glm::vec4(shade, shade, shade, 1);
           }));
  Register("circle", Paint(n, [&](glm::vec2 p) { return If(glm::length(p - c) < n / 2.0f - 1); }));
  // The band runs from radius 23 to 31, a stroke of 8 px.
  Register("ring", Paint(n, [&](glm::vec2 p) {
             const float d = glm::length(p - c);
             return If(d < n / 2.0f - 1 && d > n / 2.0f - 9);
           }));
  Register("coin", Paint(n, [&](glm::vec2 p) {
             const float d = glm::length(p - c);
             if (d >= n / 2.0f - 1) return kNone;
             const glm::vec4 gold{1.0f, 0.78f, 0.15f, 1}, rim{0.8f, 0.55f, 0.05f, 1},
                 shine{1.0f, 0.92f, 0.5f, 1};
             // The bands are tested from the outside in, so each needs only its lower bound: rim
             // from 26 to 31, gold from 22 to 26, and the disc within.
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
             // The half ring spans radii 8 to 15 about (32, 36), so its left foot covers x 17 to
             // 24, the same span as the left leg below (20.5 ± 3.5); the right one mirrors it.
             const bool shackle = p.y > 36 - 1 && d < 15 && d > 8;
             const bool sides = (std::abs(p.x - 20.5f) < 3.5f || std::abs(p.x - 43.5f) < 3.5f) &&
                                p.y > 30 && p.y <= 36;
             const bool keyhole = glm::length(p - glm::vec2(32, 22)) < 4 ||
                                  (std::abs(p.x - 32) < 1.5f && p.y > 12 && p.y < 22);
             return If((body && !keyhole) || shackle || sides);
           }));
  Register("star", Paint(n, [&](glm::vec2 p) {
             std::vector<glm::vec2> poly;
             for (int i = 0; i < 10; ++i) {
               // Starting at a quarter turn puts one point straight up; steps of 36 degrees then
               // alternate outer and inner corners.
               const float a = kPi / 2 + i * kPi / 5;
               const float r = i % 2 == 0 ? 30.0f : 12.0f;
               poly.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
             }
             return If(InPolygon(p, poly));
           }));
  // Five stars in a row (the rating panel fills it up to the chosen one).
  std::vector<glm::vec2> starPoints;
  // These points are centred on the origin so that one outline serves all five cells; the reach of
  // 15 stays within a cell's half width of 16.
  for (int i = 0; i < 10; ++i) {
    const float a = kPi / 2 + i * kPi / 5;
    starPoints.push_back((i % 2 == 0 ? 15.0f : 6.0f) * glm::vec2(std::cos(a), std::sin(a)));
  }
  Register("stars", PaintRect(5 * 32, 32, [&](glm::vec2 p) {
             // At x = 70 the cell is 2 and its centre 80, so the star is tested at -10 from its
             // own middle.
             const float cell = std::floor(p.x / 32);
             return If(InPolygon(p - glm::vec2(cell * 32 + 16, 16), starPoints));
           }));
  Register("tick", Paint(n, [&](glm::vec2 p) {
             return If(Segment(p, {10, 32}, {26, 14}) < 5 || Segment(p, {26, 14}, {55, 50}) < 5);
           }));
  Register("heart", Paint(n, [&](glm::vec2 p) {
             // Inside is where (x² + y² - 1)³ < x²y³, with one unit scaled to 24 px. The notch
             // between the lobes falls at (0, 1), which is (32, 54) in the picture.
             const glm::vec2 q = (p - glm::vec2(32, 30)) / 24.0f;
             const float a = q.x * q.x + q.y * q.y - 1;
             return If(a * a * a - q.x * q.x * q.y * q.y * q.y < 0);
           }));
  Register("clock", Paint(n, [&](glm::vec2 p) {
             const float d = glm::length(p - c);
             const bool rim = d < 30 && d > 25;
             const bool hands = Segment(p, c, {32, 50}) < 2.5f || Segment(p, c, {44, 32}) < 2.5f;
             return If(rim || hands || d < 3.5f);
           }));
  // Settings icons: a speaker and a note, crossed when off.
  const auto speaker = [&](glm::vec2 p) {
    return InPolygon(p, {{8, 24}, {18, 24}, {32, 12}, {32, 52}, {18, 40}, {8, 40}});
  };
  // The cross takes the space right of the speaker where the sound waves would be.
  const auto cross = [&](glm::vec2 p) {
    return Segment(p, {40, 22}, {56, 42}) < 3 || Segment(p, {40, 42}, {56, 22}) < 3;
  };
  Register("SoundOn", Paint(n, [&](glm::vec2 p) {
             const glm::vec2 q = p - glm::vec2(32, 32);
             const float d = glm::length(q);
             // The wedge opens about 50 degrees to either side of the x axis and cuts two arcs out
             // of full rings.
             const bool waves =
                 q.x > 0 && std::abs(q.y) < q.x * 1.2f && ((d > 9 && d < 13) || (d > 17 && d < 21));
             return If(speaker(p) || waves);
           }));
  Register("SoundOff", Paint(n, [&](glm::vec2 p) { return If(speaker(p) || cross(p)); }));
  const auto note = [&](glm::vec2 p) {
    // Stretching y by 1.3 before measuring flattens the head to about 8 px by 6 px in half size.
    // Its right edge at x 30 overlaps the stem, so the two join.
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
             // The chevrons are cut out rather than coloured, so what lies behind the icon shows
             // through them.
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
             // The lower spoke's round cap would reach radius 31, past the rim's 30. Clipping at
             // 24 ends the spokes just inside the rim, which starts at 23.
             return If(rim || hub || (spokes && d < 24));
           }));
  // The garage panels' bars (scroll bars, sliders, the loading bar): a capsule at any
  // length, its ends kept round by the nine slices.
  Register("ui_bar", Paint(
                         36,
                         [](glm::vec2 p) {
                           return If(RoundedBox(p, {18, 18}, {17, 17}, 17) < 0);
                         },
                         17));
  // A locked card's veil (the card puts a padlock and "LOCKED" over it).
  Register("ui_lock",
           Paint(
               n, [&](glm::vec2 p) { return If(RoundedBox(p, c, c - 1.0f, 12) < 0); }, 16));
  RegisterStyleSprites();
  RegisterPromotionCards();
  RegisterBikePictures();
  RegisterLocationPictures();
  RegisterLogoSprites();
  // Other names scenes use for the same pictures.
  const std::pair<const char*, const char*> aliases[] = {
      {"arrow_right", "arrow"}, {"Tick", "tick"},   {"ui_panel", "panel"}, {"ui_button", "button"},
      {"ui_tick", "tick"},      {"Panel", "panel"}, {"Button", "button"}};
  // Aliases come last because each one looks up a picture registered above; a name that is not
  // found is skipped.
  for (const auto& [alias, name] : aliases) {
    // Register takes its picture by value, so the copy is complete before the registry is changed
    // and the found pointer is not needed afterwards.
    if (const lw::SpritePicture* picture = lw::SpriteRegistry::Find(name))
      Register(alias, *picture);
  }
}

}  // namespace art
