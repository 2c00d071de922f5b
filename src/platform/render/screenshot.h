// Screen captures: the game asks for one with ScreenCapture::CaptureScreenshot during a
// frame, and the renderer writes it once that frame is drawn, as a PNG at a multiple of
// the screen size (drawn again offscreen at that size, not scaled up). PNG reading and
// writing (stb) for the renderers and the tests. Depends on core/, GLM.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lw {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // first row at the top
  bool empty() const { return rgba.empty(); }
};

class ScreenCapture {
 public:
  // Captures this frame, at superSize times the screen size in each direction, into
  // `file`; a relative name is taken inside the data folder. Written after the frame is
  // drawn; several requests in one frame are written in order. superSize below 1 is 1.
  static void CaptureScreenshot(const std::string& file, int superSize = 1);

  // Where a capture named `file` goes (the data folder for relative names).
  static std::filesystem::path Resolve(const std::string& file);
};

// False, with an error line, when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const PixelImage& image);
// An empty image, with an error line, when the file cannot be read as an image.
PixelImage ReadPng(const std::filesystem::path& file);

}  // namespace lw
