// Data folder resolution and the process-wide choice.
#include "platform/core/data_dir.h"

#include <cstdlib>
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

}  // namespace

fs::path DataDir::Resolve(const std::string& override) {
  std::vector<fs::path> candidates;
  if (!override.empty()) candidates.emplace_back(override);
  if (std::string env = Env("LEANWAY_DATA_DIR"); !env.empty()) candidates.emplace_back(env);
  // The base-directory convention ignores a relative XDG_DATA_HOME.
  if (fs::path xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute()) {
    candidates.push_back(xdg / "leanway");
  }
  if (std::string home = Env("HOME"); !home.empty()) {
    candidates.push_back(fs::path(home) / ".local" / "share" / "leanway");
  }
  // Made absolute at once, so a later change of working directory does not move the folder. The
  // error_code overload reports failure without throwing.
  std::error_code cwdError;
  candidates.push_back(fs::absolute("leanway-data", cwdError));

  for (std::size_t n = 0; n < candidates.size(); ++n) {
    const fs::path& dir = candidates[n];
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A folder that already exists passes too, since create_directories reports no error for it.
    if (!ec && fs::is_directory(dir, ec)) return dir;
    std::string why = ec ? ec.message() : std::string("not a folder");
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

void DataDir::Set(const fs::path& dir) {
  std::lock_guard lock(gMutex);
  gCurrent = dir;
}

fs::path DataDir::Current() {
  {
    std::lock_guard lock(gMutex);
    if (gCurrent) return *gCurrent;
  }
  // Resolved outside the lock: it may log, and a log sink may ask for the folder.
  fs::path dir = Resolve("");
  std::lock_guard lock(gMutex);
  // Another thread may have stored a folder while this one was resolving. The first stored value
  // wins, so both callers get the same folder.
  if (!gCurrent) gCurrent = dir;
  return *gCurrent;
}

}  // namespace lw
