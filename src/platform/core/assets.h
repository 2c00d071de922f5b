// The game's read-only files (the UI fonts, the product settings): in the assets folder
// found relative to the executable (SDL_GetBasePath()/assets, which the build fills), or
// $LEANWAY_ASSETS when set; on a phone the APK's own assets. Read whole through SDL_RWops,
// which reaches an APK's assets as it reaches files. Names are relative paths inside the
// folder ("fonts/DejaVuSans.ttf"); one that would leave it is refused.
// Depends on core/log.h and SDL2 (the .cpp only).
#pragma once

#include <filesystem>
#include <string>

namespace lw {

class Assets {
 public:
  // The folder the names are read in ($LEANWAY_ASSETS, else <executable's folder>/assets);
  // empty on a phone, where SDL reads names from the APK.
  static std::filesystem::path folder();
  // True for a relative name that stays inside the folder (no "..", no root, not empty).
  static bool IsSafeName(const std::string& name);
  // Reads the whole asset into `bytes`; false, with the reason in `why`, when it is
  // missing, unreadable or its name is not safe.
  static bool Read(const std::string& name, std::string& bytes, std::string& why);
  // Reads a file outside the assets (a path the player or a tool gave) the same way.
  static bool ReadFile(const std::filesystem::path& path, std::string& bytes, std::string& why);
  // Where a name is read from, for log lines.
  static std::string Describe(const std::string& name);
};

}  // namespace lw
