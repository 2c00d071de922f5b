#include "platform/window/screen.h"

#include <algorithm>

namespace lw {

namespace {
int screenWidth = 1280;
int screenHeight = 720;
bool screenNeverSleep = false;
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
