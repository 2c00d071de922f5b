// The OpenGL renderer: draws every camera's view of the running scenes into an offscreen
// frame (at the quality level's render scale and anti-aliasing), passes cameras with
// image effects through them, and copies the frame to the window; when every camera has
// effects (VR), only the eyes are scaled and their passes write the window. Lit low-poly meshes
// (sun, sky and up to four point lights), linear fog, a sky gradient with sun and stars,
// particles, named-part poses; then the UI over it at the output size (gl_ui.h). Needs a
// current OpenGL 3.3 core or OpenGL ES 3.0 context (platform/window makes one); the GL
// headers stay inside its .cpp. Depends on renderer.h, the render data headers, libepoxy.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/dynamic_scale.h"
#include "platform/render/renderer.h"

namespace lw {

struct GlRendererOptions {
  bool gles = false;  // the context is OpenGL ES 3.0 (shaders get the ES prologue)
  // Cameras with image effects (the VR eyes) draw side by side into one image at the
  // render scale, and their last passes write the window at its own size, both eyes in one
  // draw. Off: each has an image of its own and its passes write the scaled frame, which
  // is then scaled to the window (kept to compare the two).
  bool eyesAtLensSize = true;
  // The render scale follows the frame times FrameTook reports (DynamicScale: from the
  // CPUs this process may use, never below 0.5, never above the quality level's scale).
  // Off, frames draw at the quality level's scale.
  bool dynamicScale = false;
  DynamicScaleTuning scaleTuning = {};
  // Which GL context is current, as a number that changes with it (Window::
  // contextGeneration; 0: none). A phone may lose the context in the background; before
  // each draw the renderer compares the number and, when it changed, makes its programs,
  // meshes, textures, targets, the glyph atlas and the sprites' pictures again in the new
  // context. Null: the context it was made in, for good.
  std::function<std::uint64_t()> context = nullptr;
};

class GlRenderer : public Renderer {
 public:
  explicit GlRenderer(GlRendererOptions options = {});
  ~GlRenderer() override;  // frees its GL objects; the context must still be current

  // The context can draw and the UI's program is linked; false (with error lines) leaves
  // frames empty. The other programs are linked when a frame first draws with them, one
  // each frame after the first, or all by WarmUp; one that fails logs an error and what
  // would draw with it is left out.
  bool ok() const;
  struct ProgramCounts {
    int linked = 0, pending = 0, failed = 0;
  };
  ProgramCounts programs() const;
  // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe (...)".
  std::string Describe() const;

  void Blit(const RenderTexture& source, const RenderTexture& destination,
            const Material* material) override;
  bool drawsPictures() const override;
  // One whole frame's work (game, drawing, the swap; not the wait for the next frame), for
  // the dynamic scale; nothing without it.
  void FrameTook(double seconds);
  // The share of the window size the frames draw at now.
  float renderScale() const;
  void WarmUp() override;
  PixelImage DrawPicture(const SceneSnapshot& scene, int width, int height) override;

 protected:
  void DrawFrame(const SceneSnapshot& scene) override;
  PixelImage DrawImage(const SceneSnapshot& scene, int width, int height) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lw
