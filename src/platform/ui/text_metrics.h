// Text measuring on the UI's three faces (DejaVu Sans, DejaVu Sans Bold and the display
// face for titles and numbers, League Spartan Bold), without a GL context: the line breaking the UI
// pass draws with, the size of a text block, and the largest size at which a text fits its rect
// (the UI's shrink-to-fit). Sizes are whole pixels, as the UI pass rasterises them. Without the
// font files every call measures nothing (zero sizes), so nothing shrinks; a missing display face
// is logged once and measured (and drawn) as DejaVu Sans Bold. Main thread only. Depends on
// stb_truetype.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace lw {

// The faces by index: regular, bold, display (fonts-league-spartan); asset names
// (core/assets.h).
inline constexpr int kUiFaceRegular = 0, kUiFaceBold = 1, kUiFaceDisplay = 2;
inline constexpr const char* kUiFontFiles[3] = {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf",
                                                "fonts/LeagueSpartan-Bold.otf"};
// The face a missing one is drawn with: display falls back to bold, bold to regular.
inline constexpr int UiFaceFallback(int face) { return face > 0 ? face - 1 : -1; }

// UTF-8 to code points; a bad sequence reads as U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(const std::string& s);

// Lines of a text: at '\n' (a '\r' is dropped), and when `wrap` at spaces where a word
// would pass `width`. `advance(cp, next)` is a character's advance with kerning.
using AdvanceFn = std::function<float(std::uint32_t cp, std::uint32_t next)>;
std::vector<std::vector<std::uint32_t>> BreakLines(const std::vector<std::uint32_t>& cps,
                                                   const AdvanceFn& advance, bool wrap,
                                                   float width);

struct TextStyle {
  int px = 24;  // font size in pixels
  bool bold = false;
  bool wrap = true;
  float lineSpacing = 1.0f;
  bool display = false;  // the display face (wins over bold)
  int face() const { return display ? kUiFaceDisplay : bold ? kUiFaceBold : kUiFaceRegular; }
};

class TextMetrics {
 public:
  static bool available();  // the regular face could be read
  // Advance of `cp` followed by `next` (0: none) at `px`, kerning included.
  static float Advance(bool bold, int px, std::uint32_t cp, std::uint32_t next);
  static float AdvanceOn(int face, int px, std::uint32_t cp, std::uint32_t next);
  // The face that draws `face` (itself, or the one it falls back to; -1 none).
  static int FaceInUse(int face);
  // The widest line and the block's height (first ascent to last descent) of the text
  // laid out in a rect `width` wide.
  static glm::vec2 Measure(const std::string& text, const TextStyle& style, float width);
  // The largest size from style.px down to minPx at which the text fits `box` (minPx
  // when none does; style.px when the box is empty or the fonts are missing).
  static int FitSize(const std::string& text, const TextStyle& style, glm::vec2 box, int minPx);
};

}  // namespace lw
