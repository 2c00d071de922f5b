// Asset lookup and whole-file reads through SDL_RWops.
#include "platform/core/assets.h"

#include <SDL.h>

#include <cstdlib>

namespace lw {
namespace {

namespace fs = std::filesystem;

// The biggest asset read whole (fonts are a few hundred KiB).
constexpr Sint64 kMaxAssetBytes = 64ll << 20;

// SDL allocates the base path, so it is copied before being freed; empty when SDL cannot tell.
fs::path ProgramFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  fs::path folder = base;
  SDL_free(base);
  return folder;
}

}  // namespace

fs::path Assets::folder() {
  // Read on every call, ahead of the cached folder below; a variable set to nothing counts as
  // unset.
  if (const char* env = std::getenv("LEANWAY_ASSETS"); env && *env) return fs::path(env);
#if defined(__ANDROID__)
  return {};
#else
  // Worked out once, by the first call to get this far. Without a program folder it is a relative
  // path, which follows the working directory.
  static const fs::path besideProgram = [] {
    const fs::path program = ProgramFolder();
    return program.empty() ? fs::path("assets") : program / "assets";
  }();
  return besideProgram;
#endif
}

bool Assets::IsSafeName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  const fs::path path(name);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  // Compares whole components: "a..b.ttf" passes, while "fonts/../x" is refused even though it
  // would stay inside.
  for (const fs::path& part : path) {
    if (part == "..") return false;
  }
  return true;
}

std::string Assets::Describe(const std::string& name) {
  const fs::path dir = folder();
  return dir.empty() ? "asset " + name : (dir / name).string();
}

bool Assets::ReadFile(const fs::path& path, std::string& bytes, std::string& why) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    why = SDL_GetError();
    return false;
  }
  const Sint64 size = SDL_RWsize(rw);
  if (size < 0 || size > kMaxAssetBytes) {
    // A negative size is SDL's failure; its text is taken before the close, which could replace
    // it.
    why = size < 0 ? std::string(SDL_GetError()) : std::string("too big");
    SDL_RWclose(rw);
    return false;
  }
  // Failures above leave `bytes` as the caller passed it; a short read below empties it, so no
  // partial content gets out.
  bytes.assign(static_cast<std::size_t>(size), '\0');
  const size_t read = size > 0 ? SDL_RWread(rw, bytes.data(), 1, static_cast<size_t>(size)) : 0;
  SDL_RWclose(rw);
  if (read != static_cast<size_t>(size)) {
    why = "read " + std::to_string(read) + " of " + std::to_string(size) + " bytes";
    bytes.clear();
    return false;
  }
  return true;
}

bool Assets::Read(const std::string& name, std::string& bytes, std::string& why) {
  if (!IsSafeName(name)) {
    why = "not a name inside the assets folder";
    return false;
  }
  const fs::path dir = folder();
  return ReadFile(dir.empty() ? fs::path(name) : dir / name, bytes, why);
}

}  // namespace lw
