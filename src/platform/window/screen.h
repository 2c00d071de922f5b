// Screen facts and the keep-awake switch; the window back-end sets the size (headless runs
// keep 1280 x 720). The safe area is the screen less the margins kept clear of a display
// cutout or rounded corners; UI boxes marked for it stay inside (ui/rect_transform.h).
// Depends on GLM.
#pragma once

#include <glm/glm.hpp>

namespace lw {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  // Margins as shares of the screen (left and right of its width, bottom and top of its
  // height), so they follow a resize; each is held to 0 .. 0.25 (NaN reads 0).
  static void SetSafeMargins(glm::vec4 leftBottomRightTop);
  static glm::vec4 safeMargins();
  // The margins in pixels of the current size (left, bottom, right, top).
  static glm::vec4 safeInsets();
  static bool neverSleep();
  static void SetNeverSleep(bool never);
};

}  // namespace lw
