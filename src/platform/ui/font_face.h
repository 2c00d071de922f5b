// The UI's font faces, read once a process from the assets (core/assets.h) and shared by
// text measuring and the GL UI pass, so that a text is measured on the face it is drawn
// with. A face that cannot be read falls back (UiFaceFallback in text_metrics.h); the
// regular face falls back to the built-in one (builtin_face.h), logged once. Main thread
// only. Depends on stb_truetype.
#pragma once

#include <stb_truetype.h>

#include <cstdint>
#include <vector>

namespace lw {

struct FontFace {
  int index = 0;  // kUiFaceRegular, kUiFaceBold or kUiFaceDisplay
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool builtin = false;  // no file could be read: builtin_face.h
  int ascent = 0, descent = 0, lineGap = 0;

  float Scale(int px) const;
  // The advance of `cp` at `scale`, without kerning.
  float Advance(std::uint32_t cp, float scale) const;
  // The kerning between `cp` and `next` at `scale` (0 for the built-in face or no `next`).
  float Kerning(std::uint32_t cp, std::uint32_t next, float scale) const;
};

// The face that draws `face`: itself, or the one it falls back to; null for an index that
// names no face.
const FontFace* UiFontFace(int face);

}  // namespace lw
