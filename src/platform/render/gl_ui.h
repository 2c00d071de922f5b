// The OpenGL UI pass: draws the UI draw list (platform/ui/ui_draw.h) over the cameras'
// picture — tinted quads with nine-slice and horizontal/vertical/radial fills, sprites
// resolved by name in the sprite registry, text from DejaVu Sans through stb_truetype
// with a glyph atlas, and the selection highlight. Without the font files it logs once
// and draws no text. Private to the render module; needs a current GL 3.3 / GLES 3.0
// context. Depends on gl_resources.h, gl_shaders.h, ui/ui_draw.h, ui/sprite_registry.h.
#pragma once

#include <epoxy/gl.h>

#include <memory>

#include "platform/render/gl_shaders.h"

namespace lw::gl {

class UiPass {
 public:
  UiPass();
  ~UiPass();  // frees its GL objects; the context must still be current
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  bool Build(Dialect dialect);  // false (with an error line) leaves the UI undrawn
  // Drops the GL names of a lost context (gl_resources.h); the fonts stay read. Build
  // again in the new one: sprites and glyphs are uploaded again as they are drawn.
  void Abandon();
  // Lays out the UI and draws it into `fbo` (width x height pixels).
  void Draw(GLuint fbo, int width, int height);
  int itemsDrawn() const;  // in the last Draw
  bool linked() const;     // its program

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lw::gl
