/*
 * Loads up to three font faces on demand and answers scale, advance and kerning queries on them.
 * The first request for a face tries its file and keeps the outcome for the process; each request
 * then returns that face or walks down the fallbacks. The regular face ends in the built-in
 * strokes, so a valid index yields a face, and the metric methods branch on that case. Callers
 * take a scale for a pixel size first and pass it to the advance and kerning calls.
 */
#include "platform/ui/font_face.h"

#include <string>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/ui/builtin_face.h"
#include "platform/ui/text_metrics.h"

namespace lw {
namespace {

// `tried` is kept apart from `ok` so that a file that failed is not read or logged again on later
// requests.
struct Slot {
  bool tried = false;
  bool ok = false;
  // `info` points into `data`, so the bytes must stay where they are while the face is in use.
  FontFace face;
};

}  // namespace

float FontFace::Scale(int px) const {
  return builtin ? builtin_face::ScaleFor(px)
                 : stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px));
}

float FontFace::Advance(std::uint32_t cp, float scale) const {
  if (builtin) return builtin_face::Advance(cp) * scale;
  int advance = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &lsb);
  return static_cast<float>(advance) * scale;
}

float FontFace::Kerning(std::uint32_t cp, std::uint32_t next, float scale) const {
  if (builtin || !next) return 0;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&info, static_cast<int>(cp), static_cast<int>(next))) *
         scale;
}

const FontFace* UiFontFace(int index) {
  static Slot slots[3];
  if (index < 0 || index > 2) return nullptr;
  Slot& slot = slots[index];
  FontFace& face = slot.face;
  if (!slot.tried) {
    slot.tried = true;
    face.index = index;
    std::string bytes;
    std::string why;
    if (Assets::Read(kUiFontFiles[index], bytes, why)) {
      face.data.assign(bytes.begin(), bytes.end());
      // Empty data gets -1 here, as stb_truetype reads the header bytes without knowing the
      // buffer's length.
      const int offset = face.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face.data.data(), 0);
      slot.ok = offset >= 0 && stbtt_InitFont(&face.info, face.data.data(), offset) != 0;
      if (slot.ok) stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &face.lineGap);
    }
    if (!slot.ok && index == kUiFaceDisplay) {
      Log::Warning("ui: cannot read the display font " + Assets::Describe(kUiFontFiles[index]) +
                   " (" + why + "); titles and numbers use DejaVu Sans Bold");
    }
    if (!slot.ok && index == kUiFaceRegular) {
      // Texts must still be readable: measured and drawn in the built-in face.
      Log::Warning("ui: cannot read the font " + Assets::Describe(kUiFontFiles[index]) + " (" +
                   why + "); texts are drawn in the built-in face");
      slot.ok = face.builtin = true;
      face.ascent = builtin_face::kAscent;
      face.descent = builtin_face::kDescent;
      face.lineGap = builtin_face::kLineGap;
    }
  }
  if (slot.ok) return &face;
  // Display (2) asks for bold (1), which may ask for regular (0); that slot ends ok, so the
  // recursion stops there.
  return UiFontFace(UiFaceFallback(index));
}

}  // namespace lw
