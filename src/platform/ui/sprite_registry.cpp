// The sprite picture registry.
#include "platform/ui/sprite_registry.h"

#include <algorithm>
#include <map>

#include "platform/core/log.h"

namespace lw {
namespace {

// Map nodes stay put when other names are added, so a pointer from Find outlives those
// registrations. It dies when RegisterPainted replaces that name. The transparent comparator lets
// a string_view be looked up without building a string.
std::map<std::string, SpritePicture, std::less<>>& Pictures() {
  static std::map<std::string, SpritePicture, std::less<>> pictures;
  return pictures;
}
// A name is in this map or in Pictures, not in both: each registration removes the other map's
// entry, and Find moves a name across once it is painted.
std::map<std::string, std::function<SpritePicture()>, std::less<>>& Painters() {
  static std::map<std::string, std::function<SpritePicture()>, std::less<>> painters;
  return painters;
}
std::uint64_t spriteGeneration = 0;

bool Fits(const std::string& name, const SpritePicture& picture) {
  // Four bytes a pixel, multiplied as size_t so that large sizes do not overflow int: 16 x 8 needs
  // 512. A zero or negative side gives 0, which is refused even with no pixels.
  const std::size_t expected =
      picture.width > 0 && picture.height > 0
          ? static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4
          : 0;
  if (expected != 0 && picture.rgba.size() == expected) return true;
  Log::Error("sprite '" + name + "' refused: its pixels do not match its size");
  return false;
}
// Reported once each: a missing picture is asked for every frame it is shown.
std::vector<std::string>& Unknown() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

bool SpriteRegistry::Register(std::string name, SpritePicture picture) {
  if (!Fits(name, picture)) return false;
  // Must come before the next line, which moves `name` away. A picture refused above leaves the
  // earlier entry and the generation as they were.
  if (auto it = Painters().find(name); it != Painters().end()) Painters().erase(it);
  Pictures()[std::move(name)] = std::move(picture);
  ++spriteGeneration;
  return true;
}

// Nothing is checked here; the size check waits until Find has run the painter.
void SpriteRegistry::RegisterPainted(std::string name, std::function<SpritePicture()> paint) {
  if (auto it = Pictures().find(name); it != Pictures().end()) Pictures().erase(it);
  Painters()[std::move(name)] = std::move(paint);
  ++spriteGeneration;
}

// A finished picture is returned at once; otherwise a waiting painter is run and its result
// stored. Null means that the name is not registered or that its painted picture was refused.
const SpritePicture* SpriteRegistry::Find(std::string_view name) {
  auto& pictures = Pictures();
  if (auto it = pictures.find(name); it != pictures.end()) return &it->second;
  auto painter = Painters().find(name);
  if (painter == Painters().end()) return nullptr;
  // Painted once; no new generation, as no renderer can have seen this name's picture.
  std::string key = painter->first;
  SpritePicture picture = painter->second();
  // The painter goes before the check, so one that gives a bad picture runs once. From then on Has
  // is false for the name and Lookup reports it as unknown.
  Painters().erase(painter);
  if (!Fits(key, picture)) return nullptr;
  return &(pictures[std::move(key)] = std::move(picture));
}

bool SpriteRegistry::Has(std::string_view name) {
  return Pictures().find(name) != Pictures().end() || Painters().find(name) != Painters().end();
}

const SpritePicture* SpriteRegistry::Lookup(std::string_view name) {
  if (name.empty()) return nullptr;
  if (const SpritePicture* picture = Find(name)) return picture;
  auto& unknown = Unknown();
  // A linear search is enough, as only names without a picture get this far.
  if (std::find(unknown.begin(), unknown.end(), name) == unknown.end()) {
    unknown.emplace_back(name);
    Log::Error("unknown sprite '" + std::string(name) + "': drawn as a plain rectangle");
  }
  return nullptr;
}

std::vector<std::string> SpriteRegistry::unknownNames() { return Unknown(); }

std::uint64_t SpriteRegistry::generation() { return spriteGeneration; }

// Needs no removal of duplicates, since a name is in one map at a time. Sorting merges the two
// runs into one order.
std::vector<std::string> SpriteRegistry::names() {
  std::vector<std::string> out;
  for (const auto& [name, picture] : Pictures()) out.push_back(name);
  for (const auto& [name, paint] : Painters()) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace lw
