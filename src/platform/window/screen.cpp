#include "platform/window/screen.h"

#include <algorithm>

#include "platform/core/class_state.h"

namespace lw {

namespace {
int screenWidth = 1280;
int screenHeight = 720;
bool screenNeverSleep = false;
// Like the size, set before any engine (from the player's setting).
glm::vec4 screenSafeMargins{0.0f};
// The size is the window's (set before any engine); keeping the screen awake is the game's.
const ClassState kScreenState{ClassField("Screen neverSleep", screenNeverSleep)};
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::SetSize(int width, int height) {
  screenWidth = std::max(1, width);
  screenHeight = std::max(1, height);
}
void Screen::SetSafeMargins(glm::vec4 margins) {
  for (int i = 0; i < 4; ++i) {
    const float m = margins[i];
    screenSafeMargins[i] = m > 0 ? std::min(m, 0.25f) : 0.0f;  // also NaN
  }
}
glm::vec4 Screen::safeMargins() { return screenSafeMargins; }
glm::vec4 Screen::safeInsets() {
  const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  return screenSafeMargins * glm::vec4(w, h, w, h);
}
bool Screen::neverSleep() { return screenNeverSleep; }
void Screen::SetNeverSleep(bool never) { screenNeverSleep = never; }

}  // namespace lw
