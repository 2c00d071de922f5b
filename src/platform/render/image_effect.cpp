/*
 * Both OnRenderImage bodies end in Graphics::Blit, which looks up the current renderer on every
 * call and forwards the images and the material, null for a plain copy, to that renderer's own
 * Blit.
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
  Renderer* renderer = Renderer::Current();
  if (!renderer) {
    // The flag lasts as long as the process, so an effect that runs every frame logs one line
    // rather than one per frame.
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

}  // namespace lw
