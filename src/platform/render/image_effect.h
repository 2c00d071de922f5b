// Per-camera image effects. A camera whose object carries enabled ImageEffect behaviours
// draws the scene into an offscreen image first; each effect then turns its source image
// into its destination (in component order, the last one writing the camera's viewport),
// usually with Graphics::Blit through a material. Both renderers run the effects, so an
// effect's own logic behaves the same headless. Depends on core/, material.h.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace lw {

// An image owned by the renderer, valid during one OnRenderImage call.
struct RenderTexture {
  int id = 0;  // 0: none
  int width = 0;
  int height = 0;
  explicit operator bool() const { return id != 0; }
};

class ImageEffect : public Behaviour {
 public:
  // Writes `destination` from `source`; this default copies it unchanged.
  virtual void OnRenderImage(const RenderTexture& source, const RenderTexture& destination);
};

// An image effect that passes the image through one material (a copy while it has none).
class MaterialEffect : public ImageEffect {
 public:
  std::shared_ptr<Material> material;
  void OnRenderImage(const RenderTexture& source, const RenderTexture& destination) override;
};

class Graphics {
 public:
  // Draws `source` over all of `destination` through `material` (a plain copy when null).
  // Outside a renderer's frame, or without a renderer, nothing happens (one warning line).
  static void Blit(const RenderTexture& source, const RenderTexture& destination,
                   const Material* material = nullptr);
};

// A "LensCorrection" material with these strengths (the viewer's barrel pre-distortion).
std::shared_ptr<Material> MakeLensCorrectionMaterial(float k = 0.55f, float kcube = 0.55f);

// The radius of the circle a "LensCorrection" image shows its picture in, as a fraction of
// the image's shorter side (0.435 with the default strengths; 0.5 without distortion).
float LensVisibleRadius(float k = 0.55f, float kcube = 0.55f);

}  // namespace lw
