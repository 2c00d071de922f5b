// The UI style's pictures (art/ui_style.h names them): raised buttons lit from above,
// boxes and cards with their own gradient, rim and soft shadow, the selection ring, the
// screens' backdrop, slider knob, switches and the choice marks. The shadows are inside
// each picture's margin, so a box needs no second object that could outlive it.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "art/sprite_paint.h"

namespace art::paint {
namespace {

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// `over` on top of `under`, straight alpha.
glm::vec4 Over(glm::vec4 over, glm::vec4 under) {
  const float a = over.w + under.w * (1 - over.w);
  if (a <= 0) return kNone;
  const glm::vec3 rgb = (glm::vec3(over) * over.w + glm::vec3(under) * under.w * (1 - over.w)) / a;
  return {rgb, a};
}

// A soft black shadow of a rounded box (signed distance d of the box moved down).
glm::vec4 Shadow(float d, float softness, float strength) {
  return {0, 0, 0, strength * (1 - Smooth(-softness * 0.3f, softness, d))};
}

struct BoxLook {
  glm::vec3 top, bottom, rimTop, rimBottom;
  float alpha = 1;
};

// A box filling a w x h picture less its shadow margin: gradient face, a one-pixel rim
// lighter at the top, and the shadow under it.
lw::SpritePicture PaintBox(int w, int h, float radius, int border, const BoxLook& k) {
  const glm::vec2 c{w / 2.0f, h / 2.0f + 2.5f};
  const glm::vec2 half{w / 2.0f - 5, h / 2.0f - 7.5f};
  return PaintRect(
      w, h,
      [=](glm::vec2 p) {
        const float d = RoundedBox(p, c, half, radius);
        const glm::vec4 shadow = Shadow(RoundedBox(p, c - glm::vec2(0, 3), half, radius), 5, 0.5f);
        if (d >= 0) return shadow;
        const float t = std::clamp((p.y - (c.y - half.y)) / (2 * half.y), 0.0f, 1.0f);
        glm::vec3 face = glm::mix(k.bottom, k.top, t);
        if (d > -1.6f) face = glm::mix(k.rimBottom, k.rimTop, t);
        return Over({face, k.alpha}, shadow);
      },
      border);
}

}  // namespace

void RegisterStyleSprites() {
  // Buttons: white, tinted by the tone; darker towards the lower lip, a light rim on top.
  {
    const glm::vec2 c{32, 34}, half{30, 27};
    Register("ui_btn", Paint(
                           64,
                           [=](glm::vec2 p) {
                             const float d = RoundedBox(p, c, half, 16);
                             const glm::vec4 shadow =
                                 Shadow(RoundedBox(p, c - glm::vec2(0, 3), half, 16), 3, 0.45f);
                             if (d >= 0) return shadow;
                             const float t = (p.y - (c.y - half.y)) / (2 * half.y);
                             float shade = 0.76f + 0.24f * std::clamp(t, 0.0f, 1.0f);
                             if (p.y < c.y - half.y + 5) shade *= 0.8f;  // the lip
                             if (d > -2 && p.y > c.y) shade = std::min(1.0f, shade + 0.18f);
                             return Over({shade, shade, shade, 1}, shadow);
                           },
                           22));
  }
  Register("ui_round", Paint(128, [](glm::vec2 p) {
             const glm::vec2 c{64, 66};
             const float r = 58;
             const float d = glm::length(p - c) - r;
             const glm::vec4 shadow = Shadow(glm::length(p - c + glm::vec2(0, 4)) - r, 4, 0.4f);
             if (d >= 0) return shadow;
             const float t = (p.y - (c.y - r)) / (2 * r);
             float shade = 0.8f + 0.2f * t;
             if (d > -3) shade = std::min(1.0f, shade + 0.25f);  // a bright rim reads on the road
             return Over({shade, shade, shade, 1}, shadow);
           }));
  Register("ui_box", PaintBox(96, 96, 20, 32,
                              {{0.16f, 0.19f, 0.28f},
                               {0.08f, 0.10f, 0.16f},
                               {0.36f, 0.42f, 0.56f},
                               {0.16f, 0.19f, 0.27f},
                               1.0f}));  // a dialog hides what lies under it
  Register("ui_card", PaintBox(96, 96, 16, 30,
                               {{0.22f, 0.26f, 0.37f},
                                {0.12f, 0.14f, 0.21f},
                                {0.42f, 0.48f, 0.62f},
                                {0.18f, 0.21f, 0.30f},
                                1.0f}));
  // The chosen option's ring: a stroke with a soft glow outside it.
  Register("ui_ring", Paint(
                          64,
                          [](glm::vec2 p) {
                            const float d = RoundedBox(p, {32, 32}, {26, 26}, 18);
                            if (d < -4) return kNone;
                            if (d < 0) return kWhite;
                            return glm::vec4(1, 1, 1, 0.55f * (1 - Smooth(0, 5, d)));
                          },
                          26));
  // A thin frame with small corners, laid 3 px out over a square window (a camera's
  // picture) so the window's corners stay under its stroke.
  Register("ui_rim", Paint(
                         32,
                         [](glm::vec2 p) {
                           const float d = RoundedBox(p, {16, 16}, {14, 14}, 4);
                           const float outside = std::clamp(d + 0.5f, 0.0f, 1.0f);
                           const float inside = std::clamp(-d - 2.5f, 0.0f, 1.0f);
                           return glm::vec4(1, 1, 1, 1 - std::max(outside, inside));
                         },
                         12));
  // The screens' backdrop: deep blue at the top to near black, a warm glow low down
  // where a horizon would be.
  Register("ui_screen", PaintRect(16, 256, [](glm::vec2 p) {
             const float t = p.y / 256;
             glm::vec3 c =
                 glm::mix(glm::vec3(0.02f, 0.03f, 0.06f), glm::vec3(0.09f, 0.12f, 0.22f), t);
             const float glow = std::exp(-std::pow((t - 0.3f) / 0.12f, 2.0f));
             c += glm::vec3(0.16f, 0.07f, 0.03f) * glow;
             return glm::vec4(c, 1);
           }));
  Register("ui_knob", Paint(64, [](glm::vec2 p) {
             const glm::vec2 c{32, 33};
             const float d = glm::length(p - c) - 26;
             const glm::vec4 shadow = Shadow(glm::length(p - c + glm::vec2(0, 3)) - 26, 4, 0.5f);
             if (d >= 0) return shadow;
             const float shade = 0.86f + 0.14f * (p.y - 7) / 52;
             return Over({shade, shade, shade, 1}, shadow);
           }));
  // Switches, twice their 88 x 44 size: the knob left on a slate track (off), right on
  // the primary colour (on).
  for (const bool on : {false, true}) {
    const glm::vec3 track = on ? glm::vec3(1.0f, 0.55f, 0.12f) : glm::vec3(0.20f, 0.23f, 0.32f);
    Register(on ? "ui_switch_on" : "ui_switch_off", PaintRect(176, 88, [=](glm::vec2 p) {
               const float d = RoundedBox(p, {88, 44}, {84, 38}, 38);
               const glm::vec2 knob{on ? 132.0f : 44.0f, 45};
               const float k = glm::length(p - knob) - 32;
               if (k < 0) {
                 const float shade = 0.88f + 0.12f * (p.y - 13) / 64;
                 return glm::vec4(shade, shade, shade, 1);
               }
               if (d >= 0) return kNone;
               // An inner shadow along the top makes the track read as sunk.
               const float inner = Smooth(-10, 0, d) * (p.y > 44 ? 0.35f : 0.1f);
               return glm::vec4(track * (1 - inner), 1);
             }));
  }
  // A keyboard: a rounded frame with two rows of keys and a space bar.
  Register("keys", Paint(64, [](glm::vec2 p) {
             const float frame = RoundedBox(p, {32, 32}, {28, 18}, 5);
             if (frame >= 0) return kNone;
             if (frame > -3) return kWhite;
             for (int row = 0; row < 2; ++row) {
               for (int k = 0; k < 5; ++k) {
                 const glm::vec2 c{12.0f + 10.0f * static_cast<float>(k), 38.0f - 9.0f * row};
                 if (RoundedBox(p, c, {3.2f, 2.8f}, 1) < 0) return kWhite;
               }
             }
             return If(RoundedBox(p, {32, 21}, {14, 2.6f}, 1) < 0);
           }));
  // The choice marks (in a choice's corner): an empty ring when off, a gold badge with a
  // dark tick when on.
  Register("Control_Off", Paint(64, [](glm::vec2 p) {
             const float d = glm::length(p - glm::vec2(32, 32));
             if (d >= 29) return kNone;
             if (d > 24) return glm::vec4(0.85f, 0.88f, 0.95f, 1);
             return glm::vec4(0.05f, 0.06f, 0.1f, 0.55f);
           }));
  Register(
      "Control_On", Paint(64, [](glm::vec2 p) {
        const float d = glm::length(p - glm::vec2(32, 32));
        if (d >= 29) return kNone;
        const bool tick = Segment(p, {19, 32}, {28, 22}) < 4 || Segment(p, {28, 22}, {45, 43}) < 4;
        if (tick) return glm::vec4(0.12f, 0.09f, 0.05f, 1);
        const float shade = 0.85f + 0.15f * p.y / 64;
        return glm::vec4(1.0f * shade, 0.80f * shade, 0.22f * shade, 1);
      }));
}

}  // namespace art::paint
