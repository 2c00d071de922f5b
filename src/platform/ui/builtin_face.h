// The face texts are drawn in when no font file can be read (an install without its
// assets): stb_easy_font's ASCII strokes, rasterised at any size, so every text stays
// readable, if plain. Other characters draw as '?'. Measured in font units as a TrueType
// face is (kUnitsPerEm to the em, y up), with boxes and bitmaps in pixels as
// stb_truetype gives them (y down from the baseline). Depends on stb_easy_font.
#pragma once

#include <cstdint>

namespace lw::builtin_face {

inline constexpr float kUnitsPerEm = 10;
inline constexpr int kAscent = 8, kDescent = -3, kLineGap = 1;

inline float ScaleFor(int px) { return static_cast<float>(px) / kUnitsPerEm; }
// Advance of a character in font units.
float Advance(std::uint32_t cp);
// The character's pixel box at `scale` from the pen on the baseline (y down).
void Box(std::uint32_t cp, float scale, int& x0, int& y0, int& x1, int& y1);
// Its coverage, w x h bytes (rows of `stride`), for the box Box gives.
void Rasterise(std::uint32_t cp, float scale, unsigned char* out, int w, int h, int stride);

}  // namespace lw::builtin_face
