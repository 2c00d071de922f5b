// The per-user data folder: where the saved state, the log file and the analytics
// events are written. Resolved once at start-up (command line, environment, then the
// platform's usual place) and remembered for the rest of the run. Depends on core/log.h.
#pragma once

#include <filesystem>
#include <string>

namespace lw {

class DataDir {
 public:
  // The first usable of: `override` if non-empty, $LEANWAY_DATA_DIR, $XDG_DATA_HOME/leanway,
  // $HOME/.local/share/leanway, ./leanway-data. Creates the folder. A candidate that
  // cannot be created is passed over with a warning line.
  static std::filesystem::path Resolve(const std::string& override);

  // Remembers the folder in use.
  static void Set(const std::filesystem::path& dir);
  // The folder set by Set; if none was set yet, Resolve("") (then remembered).
  static std::filesystem::path Current();
};

}  // namespace lw
