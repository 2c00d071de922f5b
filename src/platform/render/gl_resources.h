// GL objects of the OpenGL renderer: shader programs with their uniform locations,
// uploaded meshes and textures, and offscreen targets (multisampled or not). Their names
// belong to one GL context: when it is lost (a phone in the background), the owner
// abandons them (Abandon, or a reset to {} for the plain structs) and makes them again in
// the new one, never deleting the old numbers there. Private to
// the render module: include only from its .cpp files. Depends on libepoxy and
// mesh_registry.h.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/mesh_registry.h"

namespace lw::gl {

// A shader program. It may be defined first and linked when it is first needed (or when the
// renderer has time for it), so a start waits only for the programs its first frame draws
// with; nothing draws with a program that is not linked: Use and Location link it first.
class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Keeps the sources; no GL work yet.
  void Define(std::string vertex, std::string fragment, std::string label);
  // Hands a defined program to GL without asking for the result: a driver with parallel
  // compiling (KHR_parallel_shader_compile) works on it on threads of its own.
  void Start();
  // Whether Link would return without waiting for the driver.
  bool ready() const;
  // Compiles (unless started) and links, waiting for the driver when it must; false with
  // an error line naming the label on failure (once: a failed program stays failed).
  bool Link();
  // Define, then Link.
  bool Build(const std::string& vertex, const std::string& fragment, const std::string& label);

  bool ok() { return Link(); }
  bool linked() const { return id_ != 0; }
  bool pending() const { return state_ == State::Defined || state_ == State::Started; }
  bool failed() const { return state_ == State::Failed; }
  // Drops the program's GL names without deleting them: their context is gone, and the
  // same numbers may already name something of the new one. Define it again to use it.
  void Abandon() {
    vs_ = fs_ = program_ = id_ = 0;
    locations_.clear();
    state_ = State::Empty;
  }
  // Binds the program, linking it first; false (nothing bound) when it cannot be linked.
  bool Use();
  GLint Location(const std::string& name);  // -1 for a uniform the program does not use

  void Set(const std::string& name, float v) { glUniform1f(Location(name), v); }
  void Set(const std::string& name, int v) { glUniform1i(Location(name), v); }
  void Set(const std::string& name, const glm::vec3& v);
  void Set(const std::string& name, const glm::vec4& v);
  void Set(const std::string& name, const glm::mat3& m);
  void Set(const std::string& name, const glm::mat4& m);

 private:
  enum class State { Empty, Defined, Started, Linked, Failed };
  void Forget();  // the GL objects of a start
  State state_ = State::Empty;
  std::string vertex_, fragment_, label_;
  GLuint vs_ = 0, fs_ = 0, program_ = 0;  // while started
  GLuint id_ = 0;                         // once linked
  bool parallel_ = false;                 // the driver reports when a start is done
  std::unordered_map<std::string, GLint> locations_;
};

// Kinds of faces that need a shader variant of their own.
enum class FaceKind { Plain = 0, Glass = 1, Facade = 2, Dashed = 3 };
inline constexpr int kFaceKinds = 4;
FaceKind KindOf(float surface);

struct GpuMesh {
  struct Range {
    FaceKind kind = FaceKind::Plain;
    GLint first = 0;
    GLsizei count = 0;
  };
  GLuint vao = 0;
  GLuint vbo = 0;
  GLsizei count = 0;
  std::uint64_t serial = 0;
  std::vector<Range> ranges;  // the vertices sorted by kind of face, one range per kind
  std::string texture;
  glm::vec3 min{0.0f}, max{0.0f};
  const GpuMesh* far = nullptr;  // the simpler stand-in for small on screen, if any
  bool farLooked = false;        // whether `far` was looked for since the last upload

  void Upload(const MeshData& mesh, std::uint64_t serial);
  void Release();
};

// The next smaller mip level of an RGBA8 image: each pixel the rounded mean of a 2x2
// block (an odd last row or column is repeated). Sizes halve, never below 1.
std::vector<std::uint8_t> HalveRgba(const std::vector<std::uint8_t>& rgba, int width, int height);

struct GpuTexture {
  GLuint id = 0;
  std::uint64_t serial = 0;

  void Upload(const TextureData& texture, std::uint64_t serial);
  void Release();
};

// The uniforms every lit shader shares: camera, sun, the look's colours, fog (start,
// end, on).
void SetLookUniforms(Program& p, const glm::vec3& eye, const glm::vec3& sunDirection,
                     const glm::vec3& sunColor, const glm::vec3& fog);

// A framebuffer with a colour image and (optionally) depth. Multisampled targets keep
// their colour in a renderbuffer and are resolved into a plain target to be read.
struct Target {
  GLuint fbo = 0;
  GLuint colorTexture = 0;  // plain targets
  GLuint colorBuffer = 0;   // multisampled targets
  GLuint depthBuffer = 0;
  int width = 0;
  int height = 0;
  int samples = 0;
  bool depth = false;

  // (Re)creates the target when its size or kind differs; false if GL refused it.
  bool Ensure(int w, int h, int samples, bool depth);
  void Release();
};

// A target to draw into plus, when it is multisampled, the plain one it resolves into.
struct Canvas {
  Target draw;
  Target resolved;

  bool Ensure(int w, int h, int samples);
  // Resolves if needed; returns the plain target holding the image.
  Target& Resolve();
  void Release();
};

}  // namespace lw::gl
