// NewLensCorrection: one shared barrel pre-distortion material for both eyes.
#include "controls/new_lens_correction.h"

#include "platform/core/class_state.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(NewLensCorrection::LensCorrectionMaterial)};

}  // namespace

// Builds the shared material when first needed and draws the camera image through it, replacing it
// when this instance's strengths differ from those it last built with.
void NewLensCorrection::Awake() {
  if (useDistortion && !LensCorrectionMaterial) BuildMaterial();
}

void NewLensCorrection::OnRenderImage(const lw::RenderTexture& source,
                                      const lw::RenderTexture& destination) {
  if (strengthX != initStrengthX || strengthY != initStrengthY) LensCorrectionMaterial.reset();
  if (!LensCorrectionMaterial) BuildMaterial();
  // A null material gives the plain copy.
  lw::Graphics::Blit(source, destination, useDistortion ? LensCorrectionMaterial.get() : nullptr);
}

void NewLensCorrection::BuildMaterial() {
  // Recorded so the comparison in OnRenderImage matches next time; otherwise the material would be
  // rebuilt every frame.
  initStrengthX = strengthX;
  initStrengthY = strengthY;
  auto material = std::make_shared<lw::Material>(LensCorrectionShader);
  material->SetFloat("_k", strengthX);
  material->SetFloat("_kcube", strengthY);
  LensCorrectionMaterial = std::move(material);
}
