/*
 * Passes capture requests to the current renderer as a resolved path and a scale, and moves PNG
 * images between disk and memory through stb. Both directions use tightly packed rows of four
 * bytes a pixel, so an image that was read can be written again as it is. Problems are logged and
 * show up as a dropped request, a false result or an empty image.
 */
#include "platform/render/screenshot.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>

#include "platform/core/data_dir.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"

namespace lw {

void ScreenCapture::CaptureScreenshot(const std::string& file, int superSize) {
  Renderer* renderer = Renderer::Current();
  if (!renderer) {
    Log::Warning("screenshot: no renderer is running; " + file + " not written");
    return;
  }
  renderer->RequestCapture(Resolve(file), std::max(1, superSize));
}

std::filesystem::path ScreenCapture::Resolve(const std::string& file) {
  std::filesystem::path path(file);
  return path.is_absolute() ? path : DataDir::Current() / path;
}

bool WritePng(const std::filesystem::path& file, const PixelImage& image) {
  // stb gets a bare pointer and would read past a short buffer, so the size must match exactly: 2
  // x 3 pixels need 24 bytes. The cast comes first so that the product is not computed in int.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    Log::Error("screenshot: no image to write to " + file.string());
    return false;
  }
  std::error_code ec;
  // The error code is not tested here: if the folder could not be made, the write below fails and
  // is logged.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Write next to the target and rename, so a crash never leaves half a PNG behind.
  std::filesystem::path temp = file;
  // Appends to the whole name (shot.png becomes shot.png.part), which keeps both files in one
  // folder for the rename.
  temp += ".part";
  if (!stbi_write_png(temp.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    Log::Error("screenshot: cannot write " + file.string());
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    Log::Error("screenshot: cannot write " + file.string() + ": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

PixelImage ReadPng(const std::filesystem::path& file) {
  PixelImage image;
  int channels = 0;
  stbi_uc* pixels = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
  if (!pixels) {
    Log::Error("screenshot: cannot read " + file.string());
    // stb may have filled in the size before it failed, and a size without pixels would break the
    // match that WritePng tests.
    image.width = image.height = 0;
    return image;
  }
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace lw
