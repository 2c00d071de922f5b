// Data folder resolution and the process-wide choice.
#include "platform/core/data_dir.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/core/log.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// Guards gCurrent, which stays empty until Set or the first Current call stores a folder in it.
std::mutex gMutex;
std::optional<fs::path> gCurrent;

// An unset variable and an empty one both give "", so one empty() test by the caller covers both.
// A null pointer must not reach the string constructor.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

constexpr const char* kAppFolder = "leanway";

// The desktop places, in order of preference.
std::vector<fs::path> UsualPlaces() {
  std::vector<fs::path> candidates;
  // The base-directory convention ignores a relative XDG_DATA_HOME.
  if (fs::path xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute()) {
    candidates.push_back(xdg / kAppFolder);
  }
  if (std::string home = Env("HOME"); !home.empty()) {
    candidates.push_back(fs::path(home) / ".local" / "share" / kAppFolder);
  }
  std::error_code cwdError;
  candidates.push_back(fs::absolute("leanway-data", cwdError));
  return candidates;
}

}  // namespace

std::optional<fs::path> DataDir::Asked(const std::string& override) {
  if (!override.empty()) return fs::path(override);
  if (std::string env = Env("LEANWAY_DATA_DIR"); !env.empty()) return fs::path(env);
  return std::nullopt;
}

bool DataDir::Usable(const fs::path& dir, std::string& why) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::error_code isDirError;
  if (!fs::is_directory(dir, isDirError)) {
    why = ec ? ec.message() : isDirError ? isDirError.message() : std::string("not a folder");
    return false;
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    why = std::string("cannot write in it (") + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

fs::path DataDir::Resolve(const std::string& override) {
  if (std::optional<fs::path> asked = Asked(override)) {
    std::string why;
    if (!Usable(*asked, why)) {
      Log::Error("data folder: cannot use " + asked->string() + " (" + why +
                 "); nothing will be saved");
    }
    return *asked;
  }
  if (std::optional<fs::path> platform = platformPlace()) return *platform;
  const std::vector<fs::path> candidates = UsualPlaces();
  for (std::size_t n = 0; n < candidates.size(); ++n) {
    const fs::path& dir = candidates[n];
    std::string why;
    if (Usable(dir, why)) return dir;
    if (n + 1 == candidates.size()) {
      Log::Error("data folder: cannot create " + dir.string() + " (" + why +
                 "); nothing will be saved");
      return dir;
    }
    Log::Warning("data folder: cannot create " + dir.string() + " (" + why + "); trying " +
                 candidates[n + 1].string());
  }
  return candidates.back();
}

fs::path DataDir::Find(const std::string& override) {
  if (std::optional<fs::path> asked = Asked(override)) return *asked;
  const std::vector<fs::path> candidates = UsualPlaces();
  for (const fs::path& dir : candidates) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return dir;
  }
  return candidates.front();
}

std::optional<fs::path> DataDir::platformPlace() {
#if defined(__linux__) && !defined(__ANDROID__)
  // SDL takes any $XDG_DATA_HOME as it is: an empty one would be "/leanway", a relative one
  // a folder under wherever the game was started.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && !fs::path(xdg).is_absolute()) {
    return std::nullopt;
  }
#endif
  // No organisation folder: on Linux this is the folder saves have always been in.
  char* raw = SDL_GetPrefPath("", kAppFolder);
  if (!raw) {
    Log::Info(std::string("data folder: the platform names none (") + SDL_GetError() + ")");
    return std::nullopt;
  }
  fs::path dir = raw;
  SDL_free(raw);
  // SDL ends it with a separator; the rest of the game names folders without one.
  if (!dir.has_filename()) dir = dir.parent_path();
  std::string why;
  if (!dir.is_absolute() || !Usable(dir, why)) {
    Log::Info("data folder: cannot use the platform's " + dir.string() + " (" +
              (why.empty() ? std::string("not absolute") : why) + ")");
    return std::nullopt;
  }
  return dir;
}

std::vector<fs::path> DataDir::olderPlaces() { return UsualPlaces(); }

void DataDir::Set(const fs::path& dir) {
  std::lock_guard lock(gMutex);
  gCurrent = dir;
}

fs::path DataDir::current() {
  {
    std::lock_guard lock(gMutex);
    if (gCurrent) return *gCurrent;
  }
  // Resolved outside the lock: it may log, and a log sink may ask for the folder.
  fs::path dir = Resolve("");
  std::lock_guard lock(gMutex);
  if (!gCurrent) gCurrent = dir;
  return *gCurrent;
}

}  // namespace lw
