// The sprite picture registry.
#include "platform/ui/sprite_registry.h"

#include <map>

#include "platform/core/log.h"

namespace lw {
namespace {

// Keeps registered pictures in one map that is created on first use, so code running during static
// initialisation can already add to it. A separate counter lets users notice changes.
std::map<std::string, SpritePicture, std::less<>>& Pictures() {
  static std::map<std::string, SpritePicture, std::less<>> pictures;
  return pictures;
}
std::uint64_t spriteGeneration = 0;

}  // namespace

bool SpriteRegistry::Register(std::string name, SpritePicture picture) {
  // A 2 x 3 picture needs 2 * 3 * 4 = 24 bytes. A side of zero or less gives 0, which is refused
  // even with no pixels.
  const std::size_t expected =
      picture.width > 0 && picture.height > 0
          ? static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4
          : 0;
  if (expected == 0 || picture.rgba.size() != expected) {
    Log::Error("sprite '" + name + "' refused: its pixels do not match its size");
    return false;
  }
  // Replacing a name assigns into its map node, so a pointer from Find stays valid and shows the
  // new picture.
  Pictures()[std::move(name)] = std::move(picture);
  ++spriteGeneration;
  return true;
}

const SpritePicture* SpriteRegistry::Find(std::string_view name) {
  auto& pictures = Pictures();
  auto it = pictures.find(name);
  return it == pictures.end() ? nullptr : &it->second;
}

std::uint64_t SpriteRegistry::generation() { return spriteGeneration; }

std::vector<std::string> SpriteRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [name, picture] : Pictures()) out.push_back(name);
  return out;
}

}  // namespace lw
