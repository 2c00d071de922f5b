// A display for machines without one (CI, benchmarks, headless servers): when DISPLAY is
// unset and an Xvfb binary is on the PATH, it starts a virtual X server on a free display
// number (Xvfb picks it and reports it back, so parallel test programs never collide),
// points DISPLAY at it and asks Mesa for its software rasteriser. The server is stopped
// again with the object. Nothing happens where a display is already set. Linux/X11 only;
// elsewhere there is never one to start. Depends on core/log.h.
#pragma once

#include <string>

namespace lw {

class VirtualDisplay {
 public:
  // Starts the server if one is needed and can be had (see available()).
  explicit VirtualDisplay(int width = 1280, int height = 720);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // A display is set: the one there was, or the server started here.
  bool available() const { return available_; }
  bool started() const { return pid_ > 0; }
  // Why there is no display (empty when there is one).
  const std::string& why() const { return why_; }

 private:
  int pid_ = -1;
  bool available_ = false;
  std::string why_;
};

}  // namespace lw
