// stb_easy_font's quads, scaled and filled with their exact pixel coverage.
#include "platform/ui/builtin_face.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <vector>

namespace lw::builtin_face {
namespace {

// stb_easy_font draws capitals from y 0 down to its baseline at y 7.
constexpr float kBaseline = 7;

struct Quad {
  float x0, y0, x1, y1;  // font units, y down, the baseline at 0
};

// Codes outside 32 to 126 become '?'. Both the width and the shape go through here, so they agree
// on the glyph drawn.
char Printable(std::uint32_t cp) { return cp >= 32 && cp < 127 ? static_cast<char>(cp) : '?'; }

// The static buffer is overwritten by the next call, so the quads are copied out, and calls must
// not overlap between threads.
std::vector<Quad> QuadsOf(std::uint32_t cp) {
  char text[2] = {Printable(cp), 0};
  static char buffer[4096];  // about 270 bytes a character
  const int quads = stb_easy_font_print(0, 0, text, nullptr, buffer, sizeof buffer);
  std::vector<Quad> out;
  for (int q = 0; q < quads; ++q) {
    // A vertex is 16 bytes (x, y, z as floats, then four colour bytes), so a quad takes 64.
    const float* v = reinterpret_cast<const float*>(buffer + q * 64);
    Quad r{v[0], v[1], v[0], v[1]};
    for (int k = 1; k < 4; ++k) {
      const float* p = reinterpret_cast<const float*>(buffer + q * 64 + k * 16);
      r = {std::min(r.x0, p[0]), std::min(r.y0, p[1]), std::max(r.x1, p[0]), std::max(r.y1, p[1])};
    }
    // Moves the baseline to 0: a capital's top goes from 0 to -7.
    out.push_back({r.x0, r.y0 - kBaseline, r.x1, r.y1 - kBaseline});
  }
  return out;
}

}  // namespace

float Advance(std::uint32_t cp) {
  char text[2] = {Printable(cp), 0};
  return static_cast<float>(stb_easy_font_width(text));
}

// Rounds outward so partly covered edge pixels stay inside: at scale 1.5 a top of -7 gives -10.5,
// hence -11. A glyph without quads, such as a space, gets an all-zero box.
void Box(std::uint32_t cp, float scale, int& x0, int& y0, int& x1, int& y1) {
  x0 = y0 = x1 = y1 = 0;
  const std::vector<Quad> quads = QuadsOf(cp);
  if (quads.empty()) return;
  float a = 1e9f, b = 1e9f, c = -1e9f, d = -1e9f;
  for (const Quad& q : quads) {
    a = std::min(a, q.x0);
    b = std::min(b, q.y0);
    c = std::max(c, q.x1);
    d = std::max(d, q.y1);
  }
  x0 = static_cast<int>(std::floor(a * scale));
  y0 = static_cast<int>(std::floor(b * scale));
  x1 = static_cast<int>(std::ceil(c * scale));
  y1 = static_cast<int>(std::ceil(d * scale));
}

// Pixel (0, 0) is the corner Box gives for the same scale; whatever falls beyond w or h is cut
// off. Bytes between w and stride are left alone.
void Rasterise(std::uint32_t cp, float scale, unsigned char* out, int w, int h, int stride) {
  int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
  Box(cp, scale, bx0, by0, bx1, by1);
  std::vector<float> cover(static_cast<std::size_t>(w) * h, 0.0f);
  for (const Quad& q : QuadsOf(cp)) {
    const float qx0 = q.x0 * scale - bx0, qx1 = q.x1 * scale - bx0;
    const float qy0 = q.y0 * scale - by0, qy1 = q.y1 * scale - by0;
    for (int y = std::max(0, static_cast<int>(qy0)); y < h && y < qy1; ++y) {
      // Overlap of the quad with this row: a top at -10.5 in a box from -11 starts at 0.5, so row
      // 0 gets 0.5.
      const float dy = std::min(qy1, y + 1.0f) - std::max(qy0, static_cast<float>(y));
      for (int x = std::max(0, static_cast<int>(qx0)); x < w && x < qx1; ++x) {
        const float dx = std::min(qx1, x + 1.0f) - std::max(qx0, static_cast<float>(x));
        if (dx > 0 && dy > 0) cover[static_cast<std::size_t>(y) * w + x] += dx * dy;
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Overlapping quads can add up to more than 1, which would not fit a byte.
      const float c = std::min(1.0f, cover[static_cast<std::size_t>(y) * w + x]);
      out[y * stride + x] = static_cast<unsigned char>(std::lround(c * 255));
    }
  }
}

}  // namespace lw::builtin_face
