// GarageBikePreview: a bike's turning picture on its garage card.
#include "menus/garage_bike_preview.h"

#include <algorithm>

#include "platform/window/screen.h"

void GarageBikePreview::OnEnable() {
  if (stage) stage->SetActive(true);
}

void GarageBikePreview::OnDisable() {
  if (stage) stage->SetActive(false);
}

// Cuts the window to the clip and the screen, then divides by the screen size, so the results stay
// within 0 to 1. On a 1000 by 500 screen, a window spanning x 200 to 600 and y 100 to 300, with a
// clip that starts at x 300, gives x 0.3, y 0.2, width 0.3, height 0.4.
lw::Rect GarageBikePreview::ViewportFor(const lw::UiRect& window, const lw::UiRect& clip,
                                        glm::vec2 screenSize) {
  lw::Rect view{0, 0, 0, 0};
  // Avoids dividing by zero; LateUpdate reads the zero-sized result as not visible and turns the
  // camera off.
  if (screenSize.x <= 0 || screenSize.y <= 0) return view;
  const lw::UiRect screen{{0, 0}, screenSize};
  const lw::UiRect shown = window.Intersect(clip).Intersect(screen);
  if (shown.width() <= 0 || shown.height() <= 0) return view;
  view.x = shown.min.x / screenSize.x;
  view.y = shown.min.y / screenSize.y;
  view.width = shown.width() / screenSize.x;
  view.height = shown.height() / screenSize.y;
  return view;
}

void GarageBikePreview::LateUpdate() {
  lw::Camera* camera = previewCamera.get();
  if (!camera) return;
  const glm::vec2 screen(lw::Screen::width(), lw::Screen::height());
  const lw::RectTransform* window = gameObject()->GetComponent<lw::RectTransform>();
  if (!window) return;
  const lw::UiRect clipRect = clip ? clip->screenRect() : lw::UiRect{{0, 0}, screen};
  const lw::Rect view = ViewportFor(window->screenRect(), clipRect, screen);
  // A card scrolled out of sight draws nothing rather than a squeezed picture.
  const bool visible = view.width > 0 && view.height > 0;
  camera->SetEnabled(visible);
  if (visible) camera->rect = view;
}
