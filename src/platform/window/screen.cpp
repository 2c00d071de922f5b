#include "platform/window/screen.h"

#include <algorithm>

#include "platform/core/class_state.h"

namespace lw {

namespace {
int screenWidth = 1280;
int screenHeight = 720;
bool screenNeverSleep = false;
// The size is the window's (set before any engine); keeping the screen awake is the game's.
const ClassState kScreenState{ClassField("Screen neverSleep", screenNeverSleep)};
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::SetSize(int width, int height) {
  screenWidth = std::max(1, width);
  screenHeight = std::max(1, height);
}
bool Screen::neverSleep() { return screenNeverSleep; }
void Screen::SetNeverSleep(bool never) { screenNeverSleep = never; }

}  // namespace lw
