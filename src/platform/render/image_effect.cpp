/*
 * Passes images through per-camera effects and works out how much of a lens-corrected picture
 * stays visible. Both effect classes end in Graphics::Blit, which hands the drawing to the current
 * renderer. The lens helpers only fill a material and solve its distortion formula, so they work
 * without a renderer.
 */
#include "platform/render/image_effect.h"

#include "platform/core/log.h"
#include "platform/render/renderer.h"

namespace lw {

void ImageEffect::OnRenderImage(const RenderTexture& source, const RenderTexture& destination) {
  Graphics::Blit(source, destination);
}

void MaterialEffect::OnRenderImage(const RenderTexture& source, const RenderTexture& destination) {
  Graphics::Blit(source, destination, material.get());
}

void Graphics::Blit(const RenderTexture& source, const RenderTexture& destination,
                    const Material* material) {
  Renderer* renderer = Renderer::current();
  if (!renderer) {
    static bool warned = false;
    if (!warned) Log::Warning("render: Graphics::Blit without a renderer; nothing drawn");
    warned = true;
    return;
  }
  renderer->Blit(source, destination, material);
}

std::shared_ptr<Material> MakeLensCorrectionMaterial(float k, float kcube) {
  auto material = std::make_shared<Material>(Shader::Find("LensCorrection"));
  material->SetFloat("_k", k);
  material->SetFloat("_kcube", kcube);
  return material;
}

float LensVisibleRadius(float k, float kcube) {
  // The first radius whose sample reaches the circle's edge (r * f(r) = 0.5); r * f(r)
  // need not rise steadily for odd strengths, so march first, then halve the step.
  auto reaches = [&](float r) { return r * (1.0f + r * r * (k + kcube * r)) >= 0.5f; };
  // Each step is 0.5 / 64, about 0.0078. With the default strengths the march stops at i = 56,
  // between 0.4297 and 0.4375, and the halving closes in on 0.435.
  constexpr int kSteps = 64;
  for (int i = 1; i <= kSteps; ++i) {
    float low = 0.5f * static_cast<float>(i - 1) / kSteps;
    float high = 0.5f * static_cast<float>(i) / kSteps;
    if (!reaches(high)) continue;
    for (int j = 0; j < 20; ++j) {
      const float mid = (low + high) * 0.5f;
      (reaches(mid) ? high : low) = mid;
    }
    return low;
  }
  // Negative strengths may never reach the edge: k = -0.5, kcube = 0 gives 0.4375 at r = 0.5.
  return 0.5f;
}

}  // namespace lw
