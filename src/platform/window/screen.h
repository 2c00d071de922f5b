// Screen facts and the keep-awake switch; the window back-end sets the size (headless runs
// keep 1280 x 720). Depends on nothing.
#pragma once

namespace lw {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  static bool neverSleep();
  static void SetNeverSleep(bool never);
};

}  // namespace lw
