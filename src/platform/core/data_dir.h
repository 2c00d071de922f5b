// The per-user data folder: where the saved state, the log file and the analytics
// events are written. Resolved once at start-up (command line, environment, then the
// platform's usual place) and remembered for the rest of the run. A folder that was asked
// for (on the command line or in $LEANWAY_DATA_DIR) is used as it is or not at all: runs
// given their own folder never fall back to a player's. Depends on core/log.h.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lw {

class DataDir {
 public:
  // The folder asked for: `override` if non-empty, else $LEANWAY_DATA_DIR if non-empty.
  static std::optional<std::filesystem::path> Asked(const std::string& override);

  // The asked folder if there is one (made if missing; never passed over). Otherwise the
  // first usable of $XDG_DATA_HOME/leanway, $HOME/.local/share/leanway, ./leanway-data,
  // made if missing; a candidate that cannot be made is passed over with a warning line.
  static std::filesystem::path Resolve(const std::string& override);
  // Where Resolve would look, making nothing: the asked folder, else the first usual
  // place that exists, else the first usual place (for reading only).
  static std::filesystem::path Find(const std::string& override);
  // Makes `dir` if missing; true when it is a folder this process can write in, else
  // false with the reason in `why`.
  static bool Usable(const std::filesystem::path& dir, std::string& why);

  // Remembers the folder in use.
  static void Set(const std::filesystem::path& dir);
  // The folder set by Set; if none was set yet, Resolve("") (then remembered).
  static std::filesystem::path Current();
};

}  // namespace lw
