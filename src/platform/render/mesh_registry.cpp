/*
 * Keeps process-wide tables of meshes and textures by name, each entry stamped with a serial
 * number. Registering checks the data, stores it on the heap and gives it a new serial, so a
 * holder of derived data can compare serials to notice a replacement. Meshes can also be made on
 * demand: a lookup that misses asks the family whose prefix fits, then stores the result. The
 * tables have no locking.
 */
#include "platform/render/mesh_registry.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>

#include "platform/core/log.h"

namespace lw {
namespace {

// Shared by meshes and textures and not reset by Clear, so a name registered again after a Clear
// still gets a new serial. Counting starts at 1, which leaves 0 to mean absent.
std::uint64_t gSerial = 0;

// The heap allocation keeps a pointer from Find steady while other names are added; it dies when
// its own name is registered again or the library is cleared.
template <class T>
struct Entry {
  std::unique_ptr<T> data;
  std::uint64_t serial = 0;
};

std::map<std::string, Entry<MeshData>>& Meshes() {
  static std::map<std::string, Entry<MeshData>> meshes;
  return meshes;
}
std::vector<std::pair<std::string, MeshLibrary::Maker>>& Families() {
  static std::vector<std::pair<std::string, MeshLibrary::Maker>> families;
  return families;
}
std::map<std::string, Entry<TextureData>>& Textures() {
  static std::map<std::string, Entry<TextureData>> textures;
  return textures;
}

}  // namespace

void MeshData::ComputeBounds() {
  if (vertices.empty()) {
    min = max = glm::vec3(0.0f);
    return;
  }
  // Start inside out, so the first vertex sets both corners.
  min = glm::vec3(std::numeric_limits<float>::max());
  max = -min;
  for (const Vertex& v : vertices) {
    min = glm::min(min, v.position);
    max = glm::max(max, v.position);
  }
}

void MeshLibrary::Register(const std::string& name, MeshData mesh) {
  if (mesh.vertices.size() % 3 != 0) {
    Log::Error("render: mesh '" + name + "' is not whole triangles; the last are dropped");
    // Integer division rounds down to whole triangles: 7 vertices become 7 / 3 * 3 = 6.
    mesh.vertices.resize(mesh.vertices.size() / 3 * 3);
  }
  mesh.ComputeBounds();
  Entry<MeshData>& e = Meshes()[name];
  e.data = std::make_unique<MeshData>(std::move(mesh));
  e.serial = ++gSerial;
}

// Replacing a maker keeps its place in the search order and leaves the meshes it already made as
// they are.
void MeshLibrary::RegisterFamily(const std::string& prefix, Maker make) {
  auto& families = Families();
  auto it = std::find_if(families.begin(), families.end(),
                         [&](const auto& f) { return f.first == prefix; });
  if (it != families.end()) {
    it->second = std::move(make);
  } else {
    families.emplace_back(prefix, std::move(make));
  }
}

const MeshData* MeshLibrary::Find(const std::string& name) {
  auto& meshes = Meshes();
  if (auto it = meshes.find(name); it != meshes.end()) return it->second.data.get();
  for (const auto& [prefix, make] : Families()) {
    // The first family in registration order whose prefix fits decides alone: if its maker
    // declines, later families are not asked. Nothing is stored for a refusal, so the next Find
    // calls the maker again.
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::optional<MeshData> made = make(name);
    if (!made) return nullptr;
    Register(name, std::move(*made));
    return meshes[name].data.get();
  }
  return nullptr;
}

std::uint64_t MeshLibrary::Serial(const std::string& name) {
  auto it = Meshes().find(name);
  return it == Meshes().end() ? 0 : it->second.serial;
}

std::vector<std::string> MeshLibrary::names() {
  std::vector<std::string> out;
  for (const auto& [name, e] : Meshes()) out.push_back(name);
  return out;
}

// The makers go too, so families must be registered again before Find can build meshes on demand.
void MeshLibrary::Clear() {
  Meshes().clear();
  Families().clear();
}

void TextureLibrary::Register(const std::string& name, TextureData texture) {
  // Four bytes per pixel, so a 2 x 2 texture needs exactly 16. Clamping negative sizes to 0 keeps
  // the cast to an unsigned type from wrapping.
  const std::size_t want = static_cast<std::size_t>(std::max(0, texture.width)) *
                           static_cast<std::size_t>(std::max(0, texture.height)) * 4;
  if (texture.width <= 0 || texture.height <= 0 || texture.rgba.size() != want) {
    Log::Error("render: texture '" + name + "' has no pixels or the wrong number; not added");
    return;
  }
  Entry<TextureData>& e = Textures()[name];
  e.data = std::make_unique<TextureData>(std::move(texture));
  e.serial = ++gSerial;
}

const TextureData* TextureLibrary::Find(const std::string& name) {
  auto it = Textures().find(name);
  return it == Textures().end() ? nullptr : it->second.data.get();
}

std::uint64_t TextureLibrary::Serial(const std::string& name) {
  auto it = Textures().find(name);
  return it == Textures().end() ? 0 : it->second.serial;
}

std::vector<std::string> TextureLibrary::names() {
  std::vector<std::string> out;
  for (const auto& [name, e] : Textures()) out.push_back(name);
  return out;
}

void TextureLibrary::Clear() { Textures().clear(); }

}  // namespace lw
