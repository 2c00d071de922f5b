// The per-user data folder: where the saved state, the log file and the analytics
// events are written. Resolved once at start-up (command line, environment, then the
// platform's usual place) and remembered for the rest of the run. A folder that was asked
// for (on the command line or in $LEANWAY_DATA_DIR) is used as it is or not at all: runs
// given their own folder never fall back to a player's. Otherwise it is the platform's
// folder for the app (SDL_GetPrefPath: internal storage on a phone; on Linux
// $XDG_DATA_HOME/leanway or ~/.local/share/leanway, where saves have always been), then the
// older desktop places. Depends on core/log.h and SDL2 (the .cpp only).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lw {

class DataDir {
 public:
  // The folder asked for: `override` if non-empty, else $LEANWAY_DATA_DIR if non-empty.
  static std::optional<std::filesystem::path> Asked(const std::string& override);

  // The asked folder if there is one (made if missing; never passed over). Otherwise the
  // platform's folder (PlatformPlace) if it can be used, else the first usable of
  // OlderPlaces, made if missing; a candidate that cannot be made is passed over with a
  // warning line.
  static std::filesystem::path Resolve(const std::string& override);
  // Where Resolve would look, making nothing: the asked folder, else the first older place
  // that exists (on Linux the platform's folder is the first of them), else the first
  // (for reading only).
  static std::filesystem::path Find(const std::string& override);
  // SDL_GetPrefPath for the app, made if missing; nullopt when SDL has none or it would not
  // be a sound place (on Linux an $XDG_DATA_HOME that is set but empty or relative, which
  // SDL would take as it is).
  static std::optional<std::filesystem::path> platformPlace();
  // The desktop's places before the platform's folder was used, in order:
  // $XDG_DATA_HOME/leanway (when absolute), $HOME/.local/share/leanway, ./leanway-data. A
  // save found in one of them and not in the folder in use is moved over at start-up.
  static std::vector<std::filesystem::path> olderPlaces();
  // Makes `dir` if missing; true when it is a folder this process can write in, else
  // false with the reason in `why`.
  static bool Usable(const std::filesystem::path& dir, std::string& why);

  // Remembers the folder in use.
  static void Set(const std::filesystem::path& dir);
  // The folder set by Set; if none was set yet, Resolve("") (then remembered).
  static std::filesystem::path current();
};

}  // namespace lw
