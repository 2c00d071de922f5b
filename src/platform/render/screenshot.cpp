/*
 * Turns capture requests into files and moves images between memory and PNG. CaptureScreenshot
 * only resolves the path and queues the request with the current renderer, which later calls
 * WritePng with the drawn pixels. WritePng encodes the whole image in memory before it touches the
 * target, then writes a temporary file and renames it. ReadPng goes the other way and yields four
 * channels whatever the file holds.
 */
#include "platform/render/screenshot.h"

#include <fcntl.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/data_dir.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"

namespace lw {

void ScreenCapture::CaptureScreenshot(const std::string& file, int superSize) {
  Renderer* renderer = Renderer::current();
  if (!renderer) {
    Log::Warning("screenshot: no renderer is running; " + file + " not written");
    return;
  }
  // The path is resolved now, so a data folder changed before the write does not move the capture.
  renderer->RequestCapture(Resolve(file), std::max(1, superSize));
}

std::filesystem::path ScreenCapture::Resolve(const std::string& file) {
  std::filesystem::path path(file);
  return path.is_absolute() ? path : DataDir::current() / path;
}

bool WritePng(const std::filesystem::path& file, const PixelImage& image) {
  // The encoder trusts the sizes it is given, so the buffer must match them exactly: a 2 x 2 image
  // needs 16 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    Log::Error("screenshot: no image to write to " + file.string());
    return false;
  }
  std::error_code ec;
  // A failure here is not reported at once; mkstemp then fails and logs it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::string png;
  // The encoder may hand over its output in several pieces, so each is appended.
  auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                           static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4)) {
    Log::Error("screenshot: cannot encode " + file.string());
    return false;
  }
  // Written to a new file of our own next to the target (made exclusively, so nothing
  // planted under its name is followed) and renamed over the target, which replaces a
  // link there instead of writing through it; a crash never leaves half a PNG behind.
  std::string temp = file.string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    Log::Error("screenshot: cannot write " + file.string() + ": " + std::strerror(errno));
    return false;
  }
  // mkstemp creates the file readable by its owner only; this lets others read the picture.
  bool ok = ::fchmod(fd, 0644) == 0;
  // A write may take fewer bytes than asked, so the loop goes on from what is done.
  for (std::size_t done = 0; ok && done < png.size();) {
    const ssize_t n = ::write(fd, png.data() + done, png.size() - done);
    // A signal interrupted the call before anything was written, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  const std::string why = ok ? "" : std::strerror(errno);
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  ok = ok && ::fsync(fd) == 0;
  // Closed even after a failure, so the descriptor does not leak; close stands first because &&
  // would skip it.
  ok = ::close(fd) == 0 && ok;
  if (ok) std::filesystem::rename(temp, file, ec);
  if (!ok || ec) {
    Log::Error("screenshot: cannot write " + file.string() + ": " +
               (ec            ? ec.message()
                : why.empty() ? std::string(std::strerror(errno))
                              : why));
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
    // The decoder may have set the sizes before failing, and an empty image must not claim any.
    image.width = image.height = 0;
    return image;
  }
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace lw
