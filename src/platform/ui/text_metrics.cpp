// Font metrics for layout, on the faces of font_face.h; fitted sizes are cached per text.
#include "platform/ui/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/ui/font_face.h"

namespace lw {
namespace {

using FitKey = std::tuple<std::string, int, int, bool, float, int, int, int>;

}  // namespace

// The lead byte gives the number of continuation bytes, and each of those adds six bits: C3 A9
// starts as 3 and becomes (3 << 6) | 0x29 = U+00E9.
std::vector<std::uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    std::uint32_t cp = c;
    if (c >= 0x80) {
      if ((c >> 5) == 0x6) {
        extra = 1;
        cp = c & 0x1F;
      } else if ((c >> 4) == 0xE) {
        extra = 2;
        cp = c & 0x0F;
      } else if ((c >> 3) == 0x1E) {
        extra = 3;
        cp = c & 0x07;
      } else {
        out.push_back(0xFFFD);
        ++i;
        continue;
      }
    }
    // A sequence cut off by the end of the text is bad before any byte past the end is read.
    bool bad = i + extra >= s.size();
    for (std::size_t k = 1; k <= extra && !bad; ++k) {
      const auto n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) bad = true;
      cp = (cp << 6) | (n & 0x3F);
    }
    if (bad) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so decoding picks up again at the next one and a valid
      // character after a broken sequence is kept. E2 82 at the end of a text gives two U+FFFD.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// Breaks greedily, one word at a time. There is at least one line in the result, even for no
// input, and a '\n' at the end adds an empty one. A width of 1 or less turns wrapping off.
std::vector<std::vector<std::uint32_t>> BreakLines(const std::vector<std::uint32_t>& cps,
                                                   const AdvanceFn& advance, bool wrap,
                                                   float width) {
  std::vector<std::vector<std::uint32_t>> lines(1);
  wrap = wrap && width > 1;
  float lineWidth = 0;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    const std::uint32_t cp = cps[i];
    if (cp == '\n') {
      lines.emplace_back();
      lineWidth = 0;
      continue;
    }
    if (cp == '\r') continue;
    // A word is measured whole at its first character, before any of it is placed, so a break
    // falls in front of it and not inside it.
    if (wrap && cp != ' ' && (i == 0 || cps[i - 1] == ' ' || cps[i - 1] == '\n')) {
      // A word starts: measure it.
      float word = 0;
      for (std::size_t j = i; j < cps.size() && cps[j] != ' ' && cps[j] != '\n'; ++j) {
        word += advance(cps[j], j + 1 < cps.size() ? cps[j + 1] : 0);
      }
      // A word wider than the rect stays whole on a line of its own, as an empty line does not
      // break. With 10 units a character and a width of 100, "aaa bbb " takes 80 and "ccc" would
      // make 110, so "ccc" starts a new line and the space before it is trimmed.
      if (lineWidth > 0 && lineWidth + word > width) {
        while (!lines.back().empty() && lines.back().back() == ' ') lines.back().pop_back();
        lines.emplace_back();
        lineWidth = 0;
      }
    }
    if (wrap && lineWidth == 0 && cp == ' ' && !lines.back().empty()) continue;
    lines.back().push_back(cp);
    lineWidth += advance(cp, i + 1 < cps.size() ? cps[i + 1] : 0);
  }
  return lines;
}

bool TextMetrics::available() { return UiFontFace(kUiFaceRegular) != nullptr; }

// Tells which face really draws: with the display font missing and bold readable, 2 gives 1.
int TextMetrics::FaceInUse(int face) {
  const FontFace* used = UiFontFace(face);
  return used ? used->index : -1;
}

float TextMetrics::Advance(bool bold, int px, std::uint32_t cp, std::uint32_t next) {
  return AdvanceOn(bold ? kUiFaceBold : kUiFaceRegular, px, cp, next);
}

// Scale, advance and kerning all come from the face in use, so a fallback is measured with its own
// metrics.
float TextMetrics::AdvanceOn(int faceIndex, int px, std::uint32_t cp, std::uint32_t next) {
  const FontFace* face = UiFontFace(faceIndex);
  if (!face) return 0;
  const float scale = face->Scale(px);
  return face->Advance(cp, scale) + face->Kerning(cp, next, scale);
}

glm::vec2 TextMetrics::Measure(const std::string& text, const TextStyle& style, float width) {
  const FontFace* face = UiFontFace(style.face());
  if (!face || text.empty()) return glm::vec2(0.0f);
  const int px = std::clamp(style.px, 1, 256);
  // Goes through AdvanceOn so that line breaks and line widths rest on the same advances.
  const AdvanceFn advance = [&](std::uint32_t a, std::uint32_t b) {
    return AdvanceOn(style.face(), px, a, b);
  };
  const auto lines = BreakLines(DecodeUtf8(text), advance, style.wrap, width);
  float widest = 0;
  // Widths are summed again per line, because the last character of a broken line must not be
  // kerned with the next line's first.
  for (const auto& line : lines) {
    float w = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
      w += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
    widest = std::max(widest, w);
  }
  const float scale = face->Scale(px);
  // Descent is negative below the baseline, so subtracting it adds to the height.
  const float lineHeight = static_cast<float>(face->ascent - face->descent + face->lineGap) *
                           scale * (style.lineSpacing > 0 ? style.lineSpacing : 1.0f);
  // The last line has no gap after it. The built-in face (8, -3, 1) at 20 px has scale 2, so three
  // lines take 2 * 24 + 22 = 70 pixels.
  const float block = lineHeight * static_cast<float>(lines.size() - 1) +
                      static_cast<float>(face->ascent - face->descent) * scale;
  return {widest, block};
}

int TextMetrics::FitSize(const std::string& text, const TextStyle& style, glm::vec2 box,
                         int minPx) {
  if (text.empty() || box.x < 1 || box.y < 1 || !available()) return style.px;
  // Keeps the lower limit at 1 or more and not above the wanted size, so FitSize never enlarges a
  // text.
  minPx = std::clamp(minPx, 1, std::max(1, style.px));
  // Texts and rects change rarely; the same question comes every frame.
  static std::map<FitKey, int> cache;
  // Holds all that the answer depends on. The box is rounded to whole pixels, so boxes of 99.6 and
  // 100.4 share one entry. A new style field that affects measuring must be added here too.
  const FitKey key{text,
                   style.px,
                   style.face(),
                   style.wrap,
                   style.lineSpacing,
                   static_cast<int>(std::lround(box.x)),
                   static_cast<int>(std::lround(box.y)),
                   minPx};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Bounds the memory when texts keep changing, such as counters; the entries are simply worked
  // out again.
  if (cache.size() > 4096) cache.clear();
  constexpr float kSlack = 0.5f;  // rounding of the rect to pixels
  int px = style.px;
  // Going down one pixel at a time makes the first size that fits the largest. minPx itself is
  // returned without being measured, so the text may still overflow there.
  for (; px > minPx; --px) {
    TextStyle at = style;
    at.px = px;
    const glm::vec2 size = Measure(text, at, box.x);
    if (size.x <= box.x + kSlack && size.y <= box.y + kSlack) break;
  }
  cache[key] = px;
  return px;
}

}  // namespace lw
