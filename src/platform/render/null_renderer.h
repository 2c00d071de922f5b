// The renderer of headless runs and tests: it counts frames and runs every camera's image
// effects on stand-in images (so an effect's own logic runs as in a window), but draws
// nothing. A screen capture is an image of the right size filled with the main camera's
// background colour. Depends on renderer.h.
#pragma once

#include "platform/render/renderer.h"

namespace lw {

class NullRenderer : public Renderer {
 public:
  void Blit(const RenderTexture& source, const RenderTexture& destination,
            const Material* material) override;

 protected:
  void DrawFrame(const SceneSnapshot& scene) override;
  PixelImage DrawImage(const SceneSnapshot& scene, int width, int height) override;
};

}  // namespace lw
