// An append-only text file that stays bounded: once it would pass its size limit it is
// renamed to "<file>.1" (replacing the older copy) and a fresh file is begun, so at most
// about twice the limit is kept. Used by the log and the analytics file. Not thread-safe:
// callers lock. Depends on nothing.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace lw {

class RotatingFile {
 public:
  static constexpr std::size_t kDefaultLimit = 4 * 1024 * 1024;

  RotatingFile() = default;
  ~RotatingFile() { Close(); }
  RotatingFile(const RotatingFile&) = delete;
  RotatingFile& operator=(const RotatingFile&) = delete;

  // Appends to `path` from now on; false when it cannot be opened.
  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }

  // Bytes per file before it is rotated (at least 1).
  void SetLimit(std::size_t bytes) { limit_ = bytes > 0 ? bytes : 1; }
  // Writes and flushes `text`, rotating first when it would pass the limit; false when
  // the write failed.
  bool Append(std::string_view text);

 private:
  void Rotate();

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::size_t size_ = 0;
  bool regular_ = false;
  std::size_t limit_ = kDefaultLimit;
};

}  // namespace lw
