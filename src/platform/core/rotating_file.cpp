#include "platform/core/rotating_file.h"

#include <system_error>

namespace lw {

bool RotatingFile::Open(const std::filesystem::path& path) {
  Close();
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) return false;
  path_ = path;
  std::error_code ec;
  // Only a file of its own is renamed: a log sent to a device (/dev/null) just appends.
  regular_ = std::filesystem::is_regular_file(path, ec);
  const auto size = std::filesystem::file_size(path, ec);
  size_ = ec ? 0 : static_cast<std::size_t>(size);
  return true;
}

void RotatingFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  path_.clear();
  size_ = 0;
}

void RotatingFile::Rotate() {
  std::fclose(file_);
  std::filesystem::path old = path_;
  old += ".1";
  std::error_code ec;
  std::filesystem::rename(path_, old, ec);
  // If the rename failed the file is started over, so it stays bounded all the same.
  file_ = std::fopen(path_.c_str(), ec ? "w" : "a");
  size_ = 0;
}

bool RotatingFile::Append(std::string_view text) {
  if (!file_) return false;
  if (regular_ && size_ > 0 && size_ + text.size() > limit_) Rotate();
  if (!file_) return false;
  const std::size_t written = std::fwrite(text.data(), 1, text.size(), file_);
  size_ += written;
  return written == text.size() && std::fflush(file_) == 0;
}

}  // namespace lw
