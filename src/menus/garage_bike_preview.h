// GarageBikePreview: the live 3D picture of one bike on its garage card. The bike, its
// turntable and a camera stand on a stage outside the canvas (UI objects are placed by
// the layout, a camera must not be); this behaviour, on the card's picture window, shows
// the stage exactly while the card is shown and keeps the camera's viewport on the
// window, cut to the list's visible area as the list scrolls. The UI draws over the
// cameras, so nothing opaque may lie under the window.
// Depends on platform/core, platform/render (Camera, Screen), platform/ui (RectTransform).
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/ui_elements.h"

class GarageBikePreview : public lw::Behaviour {
 public:
  lw::Ref<lw::GameObject> stage;      // bike, turntable and camera
  lw::Ref<lw::Camera> previewCamera;  // on the stage
  lw::Ref<lw::RectTransform> clip;    // the list's viewport; empty: the whole screen

  // The viewport (normalised, origin bottom left) for a window and clip rectangle in
  // screen pixels; width or height 0 when nothing of the window is visible.
  static lw::Rect ViewportFor(const lw::UiRect& window, const lw::UiRect& clip,
                              glm::vec2 screenSize);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
};
