// World text made of meshes: a blocky 5x7 font, one mesh per character ("glyph_A",
// "glyph_7", "glyph_+"; lower case draws as upper case), and TextVisual, which lays out
// the glyphs of the TextMesh on its object as child objects whenever the text changes.
// The text reads left to right in the object's x-y plane, seen from behind (-z), centred
// on the object, one character per characterSize of height. The glyphs glow in the
// TextMesh's colour, so labels read at night. Depends on platform/core, render, ui.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace art {

// Width of one character cell (its height is 1), spacing included.
inline constexpr float kGlyphAdvance = 0.75f;

// The glyph mesh of `c`, or an empty name for a space or a character the font lacks.
std::string GlyphMesh(char c);

class TextVisual : public lw::Behaviour {
 public:
  const std::string& shown() const { return shown_; }  // the text laid out last

 protected:
  void LateUpdate() override;

 private:
  void Layout();
  std::string shown_;
  float shownSize_ = -1;
  bool laidOut_ = false;
};

}  // namespace art
