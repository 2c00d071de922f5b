// NewLensCorrection: the image effect on each eye camera in VR mode. It passes the eye's
// image through the lens-correction material ("_k" = strengthX, "_kcube" = strengthY),
// one material shared by every instance and rebuilt when an instance's strengths change.
// With useDistortion off the image is copied unchanged. Depends on platform/render.
#pragma once

#include <memory>

#include "platform/render/image_effect.h"
#include "platform/render/material.h"

class NewLensCorrection : public lw::ImageEffect {
 public:
  float strengthX = 0.55f;
  float strengthY = 0.55f;
  float initStrengthX = 0;  // the strengths the shared material was built with
  float initStrengthY = 0;
  lw::Shader LensCorrectionShader = lw::Shader::Find("LensCorrection");
  static inline std::shared_ptr<lw::Material> LensCorrectionMaterial;  // built on demand
  bool useDistortion = true;

  void OnRenderImage(const lw::RenderTexture& source,
                     const lw::RenderTexture& destination) override;

 protected:
  void Awake() override;

 private:
  void BuildMaterial();
};
