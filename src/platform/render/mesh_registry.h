// Meshes and textures by name. Everything on screen is made by code (src/art registers
// it at start-up); a MeshRenderer names its mesh, and the renderer uploads a mesh the
// first time it is drawn. A family registers a whole set of names at once by prefix
// ("road_segment_1420x120000"): its maker builds the mesh from the name on first use.
// Main thread only. Depends on GLM.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

// How the renderer shades a face.
enum class Surface : std::uint8_t {
  Lit = 0,       // sun, sky and point lights, fog
  Emissive = 1,  // its own colour at full strength (lamps, lit windows, tail lights), fog
  Ground = 2,    // lit, coloured by RenderSettings' ground colour times the vertex colour
  Dashed = 3,    // lit, with 6-unit gaps every 12 units of world z (lane marks)
  Glass = 4,     // lit, with a sheen of the sky (windscreens, windows)
  Facade = 5,    // lit; where the texture's alpha is low, a window that glows at night
  Beacon = 6,    // emissive, flashing about once a second, out of step with its neighbours
};

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0, 1, 0};
  glm::u8vec4 color{255, 255, 255, 0};  // rgb; alpha: how much of the renderer's tint applies
  glm::vec2 uv{0.0f};
  float surface = 0;  // a Surface value, plus kTexturedFace where the mesh's texture applies
};

inline constexpr float kTexturedFace = 8;

struct MeshData {
  std::vector<Vertex> vertices;    // triangles, three vertices each, counter-clockwise seen
                                   // from the side the normal points to
  std::string texture;             // a TextureLibrary name sampled at uv; empty for none
  glm::vec3 min{0.0f}, max{0.0f};  // bounds, see ComputeBounds

  void ComputeBounds();
  std::size_t triangleCount() const { return vertices.size() / 3; }
};

// A mesh registered under another's name plus this suffix stands in for it where its
// object covers less than kFarMeshPixels (radius) on screen: the same look in far fewer
// triangles, which a software rasteriser pays for one by one.
inline constexpr std::string_view kFarMeshSuffix = "_far";
inline constexpr float kFarMeshPixels = 6;

class MeshLibrary {
 public:
  using Maker = std::function<std::optional<MeshData>(const std::string& name)>;

  // Adds or replaces a mesh (its bounds are computed here).
  static void Register(const std::string& name, MeshData mesh);
  // Names starting with `prefix` are made by `make` on first use (nullopt: no such mesh).
  static void RegisterFamily(const std::string& prefix, Maker make);
  // The mesh, made now if a family knows the name; null when nobody does.
  static const MeshData* Find(const std::string& name);
  // Changes whenever the mesh of that name is replaced (0 for an unknown name).
  static std::uint64_t Serial(const std::string& name);
  static bool Has(const std::string& name) { return Find(name) != nullptr; }
  static std::vector<std::string> names();  // every mesh made so far, sorted
  static void Clear();
};

struct TextureData {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, first row at the bottom
  bool repeat = true;              // wrap (else clamp) outside 0..1
};

class TextureLibrary {
 public:
  static void Register(const std::string& name, TextureData texture);  // refuses bad sizes
  static const TextureData* Find(const std::string& name);             // null when unknown
  static std::uint64_t Serial(const std::string& name);
  static std::vector<std::string> names();
  static void Clear();
};

}  // namespace lw
