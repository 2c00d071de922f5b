// Procedural textures: value noise and simple patterns, tiling.
#include <algorithm>
#include <cmath>

#include "art/art_internal.h"

namespace art {
namespace {

// Unsigned arithmetic wraps by definition, so negative coordinates are fine. The low 24 bits
// divided by 2^24 - 1 give 0 to 1 inclusive, and the same inputs give the same value on every run.
float Hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffffu) / 16777215.0f;
}

// Tiling value noise with `cells` cells across the texture.
float Noise(float u, float v, int cells, std::uint32_t seed) {
  const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto at = [&](int i, int j) {
    // Wraps the lattice indices so that the last column blends into column 0 and the noise tiles.
    // Adding cells handles negative indices, whose remainder is negative in C++: with 8 cells, 8
    // becomes 0 and -1 becomes 7.
    return Hash2(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
  };
  // This easing is flat at both ends of a cell, which avoids creases along the lattice lines.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// Calls pixel at texel centres, so at size 32 the first u is 0.5/32 and u never reaches 0 or 1.
// The clamp keeps the byte casts in range; they truncate, so 0.5 is stored as 127.
lw::TextureData Make(int size,
                     const std::function<glm::vec4(float u, float v, int x, int y)>& pixel) {
  lw::TextureData t;
  t.width = t.height = size;
  t.rgba.resize(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const glm::vec4 c =
          glm::clamp(pixel((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                           (static_cast<float>(y) + 0.5f) / static_cast<float>(size), x, y),
                     0.0f, 1.0f);
      const std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
      t.rgba[i] = static_cast<std::uint8_t>(c.x * 255);
      t.rgba[i + 1] = static_cast<std::uint8_t>(c.y * 255);
      t.rgba[i + 2] = static_cast<std::uint8_t>(c.z * 255);
      t.rgba[i + 3] = static_cast<std::uint8_t>(c.w * 255);
    }
  }
  return t;
}

}  // namespace

void RegisterTextures() {
  // Grain of asphalt and soil: mostly light so the face colour shows, with darker flecks.
  lw::TextureLibrary::Register("asphalt", Make(128, [](float u, float v, int x, int y) {
                                 // The weights add up to 1, so n stays within 0 to 1, and each
                                 // layer has its own seed so the patterns don't coincide.
                                 const float n = 0.55f * Noise(u, v, 8, 1) +
                                                 0.3f * Noise(u, v, 32, 2) + 0.15f * Hash2(x, y, 3);
                                 const float fleck = Hash2(x, y, 4) > 0.97f ? 0.25f : 0.0f;
                                 // Can reach 1.08, which Make clamps to 1; a fleck, on about 3% of
                                 // the texels, lowers it by 0.25.
                                 const float g = 0.78f + 0.3f * n - fleck;
                                 return glm::vec4(g, g, g * 0.98f, 1);
                               }));

  // Four by four windows on a wall; alpha 0 marks glass.
  lw::TextureLibrary::Register(
      "facade", Make(64, [](float u, float v, int, int) {
        const float cu = u * 4 - std::floor(u * 4), cv = v * 4 - std::floor(v * 4);
        const bool glass = cu > 0.2f && cu < 0.8f && cv > 0.25f && cv < 0.8f;
        if (glass) return glm::vec4(0.35f, 0.42f, 0.5f, 0);
        // In a 16-texel window cell this band catches a single row, right next to the glass, and
        // runs one texel past it on each side.
        const float sill = (cv > 0.18f && cv < 0.25f && cu > 0.15f && cu < 0.85f) ? 0.85f : 1.0f;
        const float n = 0.92f + 0.08f * Noise(u, v, 16, 7);
        return glm::vec4(n * sill, n * sill, n * sill, 1);
      }));

  lw::TextureLibrary::Register("crate_wood", Make(32, [](float u, float v, int, int) {
                                 const float plank = v * 4 - std::floor(v * 4);
                                 const float gap = plank < 0.08f ? 0.55f : 1.0f;
                                 const float border =
                                     (u < 0.1f || u > 0.9f || v < 0.1f || v > 0.9f) ? 0.8f : 1.0f;
                                 // Scaling u by 0.3 spreads 2.4 noise cells across the width
                                 // against 8 along v, so the grain is stretched along the planks.
                                 const float grain = 0.85f + 0.15f * Noise(u * 0.3f, v, 8, 9);
                                 const float g = gap * border * grain;
                                 return glm::vec4(g, g * 0.95f, g * 0.9f, 1);
                               }));

  lw::TextureLibrary::Register("corrugated", Make(32, [](float u, float, int, int) {
                                 // Eight whole waves let the pattern tile. Each spans 4 texels,
                                 // sampled at about 0.94, 0.94, 0.66 and 0.66.
                                 const float g = 0.8f + 0.2f * std::sin(u * 6.2831853f * 8.0f);
                                 return glm::vec4(g, g, g, 1);
                               }));
}

}  // namespace art
