// LensFrame and LensTint: overlays fitted to the lens circles every frame.
#include "controls/lens_frame.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "controls/mode_manager.h"
#include "controls/new_lens_correction.h"
#include "platform/core/game_object.h"
#include "platform/render/image_effect.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/screen.h"

// Recomputes an overlay's placement from the live view every frame, and writes a tint into the
// lens material that the eyes share. Fit reads the eye camera and its lens strengths through
// ModeManager, or keeps its starting values where one is absent. It then turns the lens circle
// from screen pixels into canvas units and writes the rect. LensTint touches only the shared
// material, so one colour serves both eyes.
void LensFrame::OnEnable() { Fit(); }

// Every frame: the screen, the eye's viewport or the strengths may have changed.
void LensFrame::LateUpdate() { Fit(); }

void LensFrame::Fit() {
  lw::Rect view = eye == 0 ? lw::Rect{0, 0, 0.5f, 1} : lw::Rect{0.5f, 0, 0.5f, 1};
  float k = 0.55f, kcube = 0.55f;
  glm::vec2 centre{0.5f, 0.5f};
  if (ModeManager* mode = ModeManager::Instance()) {
    if (lw::Camera* camera = (eye == 0 ? mode->camera1 : mode->camera2).get()) {
      view = camera->rect;
      if (auto* lens = camera->GetComponent<NewLensCorrection>()) {
        // With distortion off the picture is copied unchanged, so the circle is worked out for
        // zero strengths.
        k = lens->useDistortion ? lens->strengthX : 0;
        kcube = lens->useDistortion ? lens->strengthY : 0;
      }
    }
  }
  if (const auto& shared = NewLensCorrection::LensCorrectionMaterial) {
    centre = {shared->GetFloat("_centerX"), shared->GetFloat("_centerY")};
  }
  auto* canvas = GetComponentInParent<lw::Canvas>();
  const glm::vec2 screen{static_cast<float>(std::max(1, lw::Screen::width())),
                         static_cast<float>(std::max(1, lw::Screen::height()))};
  // The shorter side of the eye's viewport sets the circle: half of a 1920 x 1080 screen gives
  // min(960, 1080) = 960.
  const float pixels = std::min(view.width * screen.x, view.height * screen.y);
  const float scale = canvas ? canvas->ScaleFactorFor(screen) : 1.0f;
  const float diameter = 2 * lw::LensVisibleRadius(k, kcube) * pixels / scale;

  lw::RectTransform* rect = lw::RectTransform::Of(gameObject());
  // Viewport fraction to screen fraction: a centre of 0.5 in the right half gives 0.5 + 0.5 * 0.5
  // = 0.75.
  const glm::vec2 at{view.x + centre.x * view.width, view.y + centre.y * view.height};
  rect->SetAnchors(at, at);
  rect->pivot = {0.5f, 0.5f};
  rect->anchoredPosition = {0, 0};
  rect->sizeDelta = {size, size};
  // Only the scale follows the screen, so children keep their layout units: diameter 420 with size
  // 560 gives 0.75. A size of 0 gives scale 0 instead of a division by zero.
  const float s = size > 0 ? diameter / size : 0;
  transform()->SetLocalScale({s, s, 1});
}

void LensTint::OnEnable() { LateUpdate(); }

// Every frame: the shared material is rebuilt when an eye's strengths change.
void LensTint::LateUpdate() {
  if (const auto& shared = NewLensCorrection::LensCorrectionMaterial) {
    shared->SetColor("_Tint", color);
  }
}

void LensTint::OnDisable() {
  if (const auto& shared = NewLensCorrection::LensCorrectionMaterial) {
    shared->SetColor("_Tint", {0, 0, 0, 0});
  }
}
