// The frame: poses and particles advance once, the visible meshes are gathered once, then
// every camera draws them (opaque front to back, the sky behind them, particles on top)
// into its viewport of the frame, or into an image of its own that its effects pass on.
#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/dynamic_scale.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_resources.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/gl_sky.h"
#include "platform/render/gl_ui.h"
#include "platform/render/particles.h"
#include "platform/render/pose.h"
#include "platform/render/quality.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_visuals.h"
#include "platform/window/screen.h"

namespace lw {
namespace {

// Sizes both the arrays in Lighting and the uniform uploads in DrawCamera. A camera with more
// lamps than this keeps the first ones in LightsFor's order.
constexpr int kMaxPointLights = 4;
const glm::vec3 kDefaultSunDirection = glm::normalize(glm::vec3(0.35f, 0.8f, -0.45f));

// A unit cube for meshes nobody made, so a wrong name shows as a box, not as nothing.
MeshData UnitCube() {
  MeshData m;
  const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& normal : n) {
    // The helper axis must not be parallel to the normal, or the cross product below would be
    // zero: the top and bottom faces take x, the four others y.
    const glm::vec3 u = std::abs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(normal, u);
    const glm::vec3 c = normal * 0.5f;
    const glm::vec3 p[4] = {c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f,
                            c + u * 0.5f + v * 0.5f, c - u * 0.5f + v * 0.5f};
    for (int i : {0, 1, 2, 0, 2, 3}) {
      Vertex vert;
      vert.position = p[i];
      vert.normal = normal;
      vert.color = {255, 255, 255, 255};
      m.vertices.push_back(vert);
    }
    // Make the winding counter-clockwise seen from outside, whatever u and v came out as.
    auto* tri = &m.vertices[m.vertices.size() - 6];
    if (glm::dot(glm::cross(tri[1].position - tri[0].position, tri[2].position - tri[0].position),
                 normal) < 0) {
      std::swap(tri[1], tri[2]);
      std::swap(tri[4], tri[5]);
    }
  }
  m.ComputeBounds();
  return m;
}

// One visible renderer, prepared once by GatherItems and shared by the cameras of the frame.
// `mesh` points into Impl::meshes or at the cube; an unordered_map keeps its elements in place
// when it grows, so uploading further meshes leaves the pointer valid. Centre and radius are a
// bounding sphere in world space.
struct Item {
  const gl::GpuMesh* mesh = nullptr;
  glm::mat4 model{1.0f};
  glm::mat3 normal{1.0f};
  glm::vec4 tint{1.0f};
  glm::vec3 centre{0.0f};
  float radius = 0;
};

// The light one camera works with. The defaults stand when the scene has no directional light. The
// w of a pointPos entry is the lamp's range, and entries from pointCount on stay zero.
struct Lighting {
  glm::vec3 sunDirection = kDefaultSunDirection;  // towards the sun
  glm::vec3 sunColor{0.9f, 0.88f, 0.8f};
  int pointCount = 0;
  std::array<glm::vec4, kMaxPointLights> pointPos{};
  std::array<glm::vec3, kMaxPointLights> pointColor{};
};

// What an image effect can name during one camera's pass: an image, or a part of one
// (an eye of the image both eyes share).
struct BlitSlot {
  GLuint fbo = 0;
  GLuint texture = 0;  // 0 for the camera's viewport of the frame (write only)
  int x = 0, y = 0, width = 0, height = 0;
  int textureWidth = 0, textureHeight = 0;  // the whole image's
};

// A final effect pass held back so that the next eye's can join it in one draw.
struct HeldPass {
  gl::Program* program = nullptr;
  std::map<std::string, float> floats;
  std::map<std::string, glm::vec4> colors;
  BlitSlot from, to;
};

// How a camera starts its part of the target.
enum class Clear { Whole, Part, ColourOnly, Nothing };

std::string DescribeContext() {
  auto text = [](GLenum what) {
    const auto* s = reinterpret_cast<const char*>(glGetString(what));
    return std::string(s ? s : "?");
  };
  return std::string(epoxy_is_desktop_gl() ? "OpenGL " : "") + text(GL_VERSION) + " on " +
         text(GL_RENDERER);
}

}  // namespace

struct GlRenderer::Impl {
  gl::Dialect dialect = gl::Dialect::Gl33;
  bool eyesAtLensSize = true;
  std::optional<DynamicScale> dynamicScale;
  bool ok = false;
  std::function<std::uint64_t()> context;  // GlRendererOptions::context
  std::uint64_t builtFor = 0;              // the context the GL objects are in
  // Mesh programs by variant: face kind, + kFaceKinds when textured, + 2 kFaceKinds when
  // lamps reach the object. A software rasteriser compiles a variant when it is first
  // drawn, so only those in use cost anything.
  std::array<std::unique_ptr<gl::Program>, gl::kFaceKinds * 4> meshPrograms;
  // Every program but the UI's, linked when first drawn with, one a frame after the first
  // frame, or all by WarmUp: the first frame (a splash) waits only for the UI's.
  std::vector<gl::Program*> deferred;
  gl::Program particle;
  gl::Sky sky;
  gl::UiPass ui;  // over the cameras, at the output size
  std::unordered_map<std::string, std::unique_ptr<gl::Program>> effects;
  // Draws the lens circles only: on a fine mesh with eyesAtLensSize, else each pixel
  // worked out over a fan around each circle.
  const gl::Program* lensProgram = nullptr;
  std::unordered_map<std::string, gl::GpuMesh> meshes;
  std::unordered_map<std::string, gl::GpuTexture> textures;
  gl::GpuMesh cube;
  std::set<std::string> missingMeshes;
  GLuint whiteTexture = 0;
  GLuint emptyVao = 0;
  GLuint particleVao = 0, particleVbo = 0;
  GLsizeiptr particleCapacity = 0;
  int maxSamples = 0;
  gl::Canvas frame, capture;
  gl::Canvas eyes;  // the effect cameras' images, side by side as on the frame
  std::vector<std::unique_ptr<gl::Canvas>> cameraSurfaces;
  gl::Target ping, pong;
  std::vector<BlitSlot> slots;  // RenderTexture id - 1
  bool holdPasses = false;      // while the eyes of one shared image pass on
  std::vector<HeldPass> held;
  bool warnedBlit = false;

  // Links the next deferred program (or collects one the driver has finished).
  void LinkNext();
  // Makes every GL object the frames start from in the current context (the programs
  // defined, linked later); false (with error lines) when the context is not good enough.
  bool Build();
  // Drops every GL name without deleting it (the context they were in is gone).
  void Abandon();
  // Makes everything again when the context changed since it was made; whether frames
  // can be drawn.
  bool FollowContext();

  ParticleField particles;
  bool drawParticles = true;  // off for pictures: the field is the frame's
  PoseEvaluator poses;
  std::vector<Item> items;
  std::vector<ParticleVertex> particleVertices;

  const gl::GpuMesh* MeshFor(const std::string& name);
  GLuint TextureFor(const std::string& name);
  void GatherItems(const SceneSnapshot& scene, const PoseEvaluator& pose);
  // Draws the scene offscreen (with the UI when `withUi`) and reads it back, top row first.
  PixelImage Capture(GlRenderer& self, const SceneSnapshot& scene, int width, int height,
                     bool withUi);
  Lighting LightsFor(const SceneSnapshot& scene, const glm::vec3& cameraPosition) const;
  // Draws every camera into `fbo` (width x height): cameras without effects straight at
  // `samples` per pixel, those with effects into images of `eyeScale` x their viewport
  // (with `samples`) that their effects pass on to it.
  void DrawScene(GlRenderer& self, const SceneSnapshot& scene, GLuint fbo, int width, int height,
                 int samples, float eyeScale = 1);
  int samples() const { return std::min(QualitySettings::current().msaaSamples, maxSamples); }
  // Draws into (x, y, w, h) of the target, first clearing as `clear` says.
  void DrawCamera(RenderStats& stats, const SceneSnapshot& scene, const Camera& camera, GLuint fbo,
                  int x, int y, int w, int h, Clear clear);
  // One effect pass: `from` through `program` (with the material's values) over `to`; with
  // `next`, that view too, side by side in the same draw.
  void EffectPass(gl::Program& program, const std::map<std::string, float>& floats,
                  const std::map<std::string, glm::vec4>& colors, const BlitSlot& from,
                  const BlitSlot& to, const BlitSlot* nextFrom, const BlitSlot* nextTo);
  // Draws the held passes, joining neighbours that differ only in their view.
  void FlushHeld();
  void SetCommon(gl::Program& p, const glm::vec3& cameraPosition, const Lighting& lights,
                 const glm::vec3& fog) const;
};

GlRenderer::GlRenderer(GlRendererOptions options) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.dialect = options.gles ? gl::Dialect::Gles30 : gl::Dialect::Gl33;
  m.eyesAtLensSize = options.eyesAtLensSize;
  if (options.dynamicScale) {
    const int cpus = DynamicScale::usableCpus();
    m.dynamicScale.emplace(cpus, options.scaleTuning);
    Log::Info("render: dynamic scale from " + std::to_string(cpus) + " CPUs, starting at " +
              std::to_string(m.dynamicScale->scale()).substr(0, 4));
  }
  m.context = std::move(options.context);
  m.builtFor = m.context ? m.context() : 0;
  m.ok = m.Build();
  if (m.ok) Log::Info("render: " + Describe());
}

bool GlRenderer::Impl::Build() {
  const int version = epoxy_gl_version();
  const bool desktop = epoxy_is_desktop_gl();
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    Log::Error("render: OpenGL 3.3 or OpenGL ES 3.0 is needed; this context offers " +
               DescribeContext());
    return false;
  }
  bool built = true;
  deferred.clear();
  for (std::size_t v = 0; v < meshPrograms.size(); ++v) {
    const auto kind = static_cast<gl::FaceKind>(v % gl::kFaceKinds);
    std::string defines;
    if (kind == gl::FaceKind::Glass) defines += "#define GLASS\n";
    if (kind == gl::FaceKind::Facade) defines += "#define FACADE\n";
    if (kind == gl::FaceKind::Dashed) defines += "#define DASHED\n";
    // Facades read their windows from the texture.
    if ((v / gl::kFaceKinds) % 2 == 1 || kind == gl::FaceKind::Facade) {
      defines += "#define TEXTURED\n";
    }
    if (v >= 2 * gl::kFaceKinds) defines += "#define POINT_LIGHTS\n";
    // Defined again in place after a lost context, so what points at a program stays good.
    std::unique_ptr<gl::Program>& program = meshPrograms[v];
    if (!program) program = std::make_unique<gl::Program>();
    program->Define(gl::Compose(dialect, gl::kMeshVertex, defines),
                    gl::Compose(dialect, gl::kMeshFragment, defines),
                    "mesh (variant " + std::to_string(v) + ")");
    deferred.push_back(program.get());
  }
  sky.Build(dialect);
  sky.Programs(deferred);
  particle.Define(gl::Compose(dialect, gl::kParticleVertex),
                  gl::Compose(dialect, gl::kParticleFragment), "particle");
  deferred.push_back(&particle);
  for (const std::string& name : Shader::builtInNames()) {
    const std::string fragment = gl::EffectFragment(name);
    if (fragment.empty()) {
      Log::Error("render: no GL source for the shader '" + name + "'");
      built = false;
      continue;
    }
    std::unique_ptr<gl::Program>& program = effects[name];
    if (!program) program = std::make_unique<gl::Program>();
    const bool lens = name == "LensCorrection";
    if (lens && eyesAtLensSize) {
      program->Define(gl::Compose(dialect, gl::kLensMeshVertex),
                      gl::Compose(dialect, gl::kLensMeshFragment), name);
    } else {
      program->Define(gl::Compose(dialect, lens ? gl::kLensVertex : gl::kFullscreenVertex),
                      gl::Compose(dialect, fragment), name);
    }
    if (lens) lensProgram = program.get();
    deferred.push_back(program.get());
  }

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleVbo);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  const auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        at(offsetof(ParticleVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleVertex, corner)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleVertex, style)));
  glBindVertexArray(0);
  cube.Upload(UnitCube(), 0);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);

  if (!ui.Build(dialect)) Log::Error("render: the UI pass is off");
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    Log::Error("render: GL error " + std::to_string(error) + " while setting up");
    built = false;
  }
  return built;
}

void GlRenderer::Impl::Abandon() {
  for (auto& p : meshPrograms) {
    if (p) p->Abandon();
  }
  particle.Abandon();
  sky.Abandon();
  ui.Abandon();
  for (auto& [name, program] : effects) program->Abandon();
  meshes.clear();  // uploaded again from the libraries as they are drawn
  textures.clear();
  cube = {};
  whiteTexture = emptyVao = particleVao = particleVbo = 0;
  particleCapacity = 0;
  frame = {};
  capture = {};
  eyes = {};
  cameraSurfaces.clear();
  ping = {};
  pong = {};
  slots.clear();
  held.clear();
  holdPasses = false;
}

bool GlRenderer::Impl::FollowContext() {
  if (!context) return ok;
  const std::uint64_t now = context();
  if (now == builtFor) return ok;
  // The old names went with their context: everything is made again in the new one. What
  // the frames show (particles, poses) is the game's, not GL's, and carries on.
  Abandon();
  builtFor = now;
  if (now == 0) {
    Log::Error("render: there is no GL context to draw in");
    ok = false;
    return ok;
  }
  ok = Build();
  if (ok) {
    Log::Info("render: GL objects made again in a new context");
  } else {
    Log::Error("render: the GL objects could not be made again; frames stay empty");
  }
  return ok;
}

GlRenderer::~GlRenderer() {
  Impl& m = *impl_;
  // Names of a context that is gone are not deleted in the current one.
  if (m.context && m.context() != m.builtFor) m.Abandon();
  for (auto& [name, mesh] : m.meshes) mesh.Release();
  for (auto& [name, texture] : m.textures) texture.Release();
  m.cube.Release();
  m.frame.Release();
  m.capture.Release();
  m.eyes.Release();
  for (auto& s : m.cameraSurfaces) s->Release();
  m.ping.Release();
  m.pong.Release();
  if (m.whiteTexture) glDeleteTextures(1, &m.whiteTexture);
  if (m.emptyVao) glDeleteVertexArrays(1, &m.emptyVao);
  if (m.particleVao) glDeleteVertexArrays(1, &m.particleVao);
  if (m.particleVbo) glDeleteBuffers(1, &m.particleVbo);
}

bool GlRenderer::ok() const { return impl_->ok; }

GlRenderer::ProgramCounts GlRenderer::programs() const {
  ProgramCounts counts;
  const Impl& m = *impl_;
  for (const gl::Program* p : m.deferred) {
    counts.linked += p->linked();
    counts.pending += p->pending();
    counts.failed += p->failed();
  }
  counts.linked += m.ui.linked();
  return counts;
}

void GlRenderer::Impl::LinkNext() {
  // A driver that compiles on threads of its own is handed every program at once and
  // asked for each only when it is done; any other links one here.
  for (gl::Program* p : deferred) {
    if (!p->pending()) continue;
    p->Start();
    if (p->ready()) {
      p->Link();
      return;
    }
  }
}

std::string GlRenderer::Describe() const { return DescribeContext(); }

// Returns a mesh in every case: a name the library lacks yields the cube. The result stays owned
// by this Impl.
const gl::GpuMesh* GlRenderer::Impl::MeshFor(const std::string& name) {
  const MeshData* data = MeshLibrary::Find(name);
  if (!data) {
    if (missingMeshes.insert(name).second) {
      Log::Warning("render: no mesh named '" + name + "'; drawing a box instead");
    }
    return &cube;
  }
  // A new entry has no vertex array yet, which forces the first upload. The reference survives the
  // recursive call below, which may insert into the same map, because unordered_map does not move
  // its elements.
  gl::GpuMesh& gpu = meshes[name];
  const std::uint64_t serial = MeshLibrary::Serial(name);
  if (gpu.serial != serial || !gpu.vao) gpu.Upload(*data, serial);
  if (!gpu.farLooked) {
    // Set before the recursion, so an entry is not searched again from within its own lookup. The
    // far mesh goes through MeshFor too and may have a far mesh in turn; the chain ends at the
    // first name the library lacks.
    gpu.farLooked = true;
    const std::string far = name + std::string(kFarMeshSuffix);
    gpu.far = MeshLibrary::Find(far) ? MeshFor(far) : nullptr;
  }
  return &gpu;
}

// Gives 0 for an empty or unknown name, which DrawCamera replaces with the white texture.
GLuint GlRenderer::Impl::TextureFor(const std::string& name) {
  if (name.empty()) return 0;
  const TextureData* data = TextureLibrary::Find(name);
  if (!data) return 0;
  gl::GpuTexture& gpu = textures[name];
  const std::uint64_t serial = TextureLibrary::Serial(name);
  if (gpu.serial != serial || !gpu.id) gpu.Upload(*data, serial);
  return gpu.id;
}

namespace {

// The world matrix (... * R * S of the object) turned by the spin between its own turn
// and its scale, as turning the transform itself would: ... * R * spin * S.
glm::mat4 Spun(const glm::mat4& model, const MeshRenderer& r) {
  const glm::vec3 s = r.transform()->localScale();
  if (s.x == 0 || s.y == 0 || s.z == 0) return model;  // drawn flat either way
  const glm::vec3 degrees(glm::mod(glm::dvec3(r.spin) * Time::time(), 360.0));
  const glm::quat turn = QuatFromEuler(degrees);
  return model * glm::scale(glm::mat4(1), 1.0f / s) * glm::mat4_cast(turn) *
         glm::scale(glm::mat4(1), s);
}

}  // namespace

void GlRenderer::Impl::GatherItems(const SceneSnapshot& scene, const PoseEvaluator& pose) {
  items.clear();
  items.reserve(scene.meshes.size());
  for (const MeshRenderer* r : scene.meshes) {
    if (r->mesh.empty()) continue;
    Item item;
    item.mesh = MeshFor(r->mesh);
    if (!item.mesh->count) continue;
    item.model = pose.WorldMatrix(r->transform());
    if (r->spin != glm::vec3(0.0f)) item.model = Spun(item.model, *r);
    item.normal = glm::inverseTranspose(glm::mat3(item.model));
    item.tint = r->color;
    const glm::vec3 half = (item.mesh->max - item.mesh->min) * 0.5f;
    item.centre = glm::vec3(item.model * glm::vec4(item.mesh->min + half, 1));
    const float scale =
        std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                  glm::length(glm::vec3(item.model[2]))});
    item.radius = glm::length(half) * scale;
    items.push_back(item);
  }
}

// Chooses the lights for one camera. The strongest directional light becomes the sun, the first
// one on a tie, and other directional lights have no effect. Any other type is treated as a lamp,
// and the lamps whose reach comes closest to the camera are kept.
Lighting GlRenderer::Impl::LightsFor(const SceneSnapshot& scene,
                                     const glm::vec3& cameraPosition) const {
  Lighting out;
  const Light* sun = nullptr;
  std::vector<std::pair<float, const Light*>> points;
  for (const Light* l : scene.lights) {
    if (l->type == LightType::Directional) {
      if (!sun || l->intensity > sun->intensity) sun = l;
    } else {
      // Distance to the edge of the lamp's reach, negative inside it. A lamp 20 away with range 15
      // scores 5 and goes before one 10 away with range 2, which scores 8.
      const float d = glm::length(l->transform()->position() - cameraPosition) - l->range;
      points.emplace_back(d, l);
    }
  }
  if (sun) {
    // A light's forward is the way its rays travel; the shaders get the direction back towards the
    // sun.
    out.sunDirection = -glm::normalize(sun->transform()->forward());
    out.sunColor = glm::vec3(sun->color) * sun->intensity;
  }
  std::sort(points.begin(), points.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [d, l] : points) {
    if (out.pointCount == kMaxPointLights) break;
    out.pointPos[out.pointCount] = glm::vec4(l->transform()->position(), std::max(l->range, 0.01f));
    out.pointColor[out.pointCount] = glm::vec3(l->color) * l->intensity;
    ++out.pointCount;
  }
  return out;
}

void GlRenderer::Impl::SetCommon(gl::Program& p, const glm::vec3& cameraPosition,
                                 const Lighting& lights, const glm::vec3& fog) const {
  gl::SetLookUniforms(p, cameraPosition, lights.sunDirection, lights.sunColor, fog);
}

void GlRenderer::Impl::DrawCamera(RenderStats& stats, const SceneSnapshot& scene,
                                  const Camera& camera, GLuint fbo, int x, int y, int w, int h,
                                  Clear clear) {
  const RenderSettings::Values& rs = RenderSettings::current();
  const QualityLevel& quality = QualitySettings::current();
  ++stats.cameras;

  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(x, y, w, h);
  glDepthMask(GL_TRUE);
  // The sky covers every pixel nothing else does, so only depth needs clearing then.
  GLbitfield bits = rs.skybox ? GL_DEPTH_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (clear == Clear::ColourOnly) bits &= ~static_cast<GLbitfield>(GL_DEPTH_BUFFER_BIT);
  if (clear == Clear::Nothing) bits = 0;
  if (bits) {
    // A clear limited by the scissor is a slow path for some drivers: only use it for a
    // camera that draws part of its target.
    if (clear != Clear::Whole) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(x, y, w, h);
    }
    const glm::vec3 colour = rs.skybox ? rs.fogColor : glm::vec3(camera.backgroundColor);
    glClearColor(colour.x, colour.y, colour.z, 1);
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
  }

  // The engine's camera looks down +z with +y up; GL's eye space looks down -z.
  const Transform* t = camera.transform();
  const glm::vec3 eye = t->position();
  const glm::quat rotation = t->rotation();
  const glm::mat4 world = glm::translate(glm::mat4(1), eye) * glm::mat4_cast(rotation);
  const glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
  const float drawDistance = std::min(camera.farClipPlane, quality.drawDistance);
  const float nearPlane = std::clamp(camera.nearClipPlane, 0.01f, drawDistance * 0.5f);
  const glm::mat4 projection = glm::perspective(
      glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)),
      static_cast<float>(w) / static_cast<float>(std::max(h, 1)), nearPlane, drawDistance);
  const glm::mat4 viewProj = projection * view;
  const Frustum frustum(viewProj);
  const Lighting lights = LightsFor(scene, eye);
  const float fogEnd = std::min(rs.fogEnd, drawDistance);
  const glm::vec3 fog(std::min(rs.fogStart, fogEnd * 0.9f), fogEnd, rs.fog ? 1.0f : 0.0f);

  // Opaque meshes, each face kind with its shader variant.
  struct Draw {
    std::size_t variant;
    float distance;
    const Item* item;
    const gl::GpuMesh* mesh;
    const gl::GpuMesh::Range* range;
  };
  std::vector<Draw> draws;
  draws.reserve(items.size() * 2);
  const float pixel =
      2 * std::tan(glm::radians(camera.fieldOfView) / 2) / static_cast<float>(std::max(h, 1));
  for (const Item& item : items) {
    const float d = glm::length(item.centre - eye);
    if (d - item.radius > drawDistance || !frustum.Sees(item.centre, item.radius)) continue;
    if (item.radius < d * pixel * 0.5f) continue;  // smaller than half a pixel
    // Small on screen, a mesh's simpler stand-in looks the same for far fewer triangles.
    const gl::GpuMesh* mesh =
        item.mesh->far && item.radius < d * pixel * kFarMeshPixels ? item.mesh->far : item.mesh;
    bool lamps = false;
    for (int i = 0; i < lights.pointCount && !lamps; ++i) {
      lamps = glm::length(glm::vec3(lights.pointPos[i]) - item.centre) <
              item.radius + lights.pointPos[i].w;
    }
    const std::size_t extra =
        (mesh->texture.empty() ? 0 : gl::kFaceKinds) + (lamps ? 2 * gl::kFaceKinds : 0);
    for (const gl::GpuMesh::Range& r : mesh->ranges) {
      draws.push_back({static_cast<std::size_t>(r.kind) + extra, d, &item, mesh, &r});
    }
  }
  // By variant (switching shaders costs a software rasteriser dearly), then nearest
  // first (by centre: the road and the ground, whose centres lie far off, come after what
  // stands on them) so hidden pixels are rejected early.
  std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
    return a.variant != b.variant ? a.variant < b.variant : a.distance < b.distance;
  });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The z flip of the view mirrors the winding: outward faces arrive clockwise.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  gl::Program* program = nullptr;
  std::size_t current = ~std::size_t{0};
  GLuint boundTexture = ~0u;
  const Item* lastItem = nullptr;
  for (const Draw& draw : draws) {
    if (draw.variant != current) {
      current = draw.variant;
      program = meshPrograms[current].get();
      if (!program->Use()) program = nullptr;  // logged when its link failed
      if (!program) continue;
      SetCommon(*program, eye, lights, fog);
      program->Set("uViewProj", viewProj);
      program->Set("uWindowGlow", rs.windowGlow);
      program->Set("uTime", static_cast<float>(std::fmod(Time::time(), 1000.0)));
      program->Set("uPointCount", lights.pointCount);
      glUniform4fv(program->Location("uPointPos"), kMaxPointLights, &lights.pointPos[0].x);
      glUniform3fv(program->Location("uPointColor"), kMaxPointLights, &lights.pointColor[0].x);
      program->Set("uTexture", 0);
      lastItem = nullptr;
    }
    if (!program) continue;
    const Item* item = draw.item;
    if (item != lastItem) {
      if ((current / gl::kFaceKinds) % 2 == 1 ||
          static_cast<gl::FaceKind>(current % gl::kFaceKinds) == gl::FaceKind::Facade) {
        GLuint texture = TextureFor(draw.mesh->texture);
        if (!texture) texture = whiteTexture;
        if (texture != boundTexture) {
          glBindTexture(GL_TEXTURE_2D, texture);
          boundTexture = texture;
        }
      }
      program->Set("uModel", item->model);
      program->Set("uNormalMatrix", item->normal);
      program->Set("uTint", item->tint);
      glBindVertexArray(draw.mesh->vao);
      lastItem = item;
      ++stats.meshes;
    }
    glDrawArrays(GL_TRIANGLES, draw.range->first, draw.range->count);
    stats.triangles += draw.range->count / 3;
  }
  glDisable(GL_CULL_FACE);

  // The sky only where nothing was drawn (it sits at the far plane).
  if (rs.skybox) {
    sky.Draw(viewProj, eye, lights.sunDirection, lights.sunColor, fog, drawDistance * 0.5f);
  }

  // Particles last, blended, not hiding each other.
  particleVertices.clear();
  if (drawParticles)
    particles.BuildQuads(eye, rotation * glm::vec3(1, 0, 0), rotation * glm::vec3(0, 1, 0),
                         drawDistance, particleVertices, &frustum);
  if (!particleVertices.empty() && particle.Use()) {
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    particle.Set("uViewProj", viewProj);
    particle.Set("uCameraPos", eye);
    particle.Set("uFog", fog);
    particle.Set("uFogColor", rs.fogColor);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    const auto bytes = static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex));
    if (bytes > particleCapacity) {
      particleCapacity = bytes * 2;
      glBufferData(GL_ARRAY_BUFFER, particleCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, particleVertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices.size()));
    glDisable(GL_BLEND);
    stats.particles += static_cast<int>(particleVertices.size() / 6);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlRenderer::Impl::DrawScene(GlRenderer& self, const SceneSnapshot& scene, GLuint fbo,
                                 int width, int height, int samples, float eyeScale) {
  // Black where no camera draws (checked on a coarse grid of the frame).
  bool covered = true;
  for (int gy = 0; gy < 8 && covered; ++gy) {
    for (int gx = 0; gx < 8 && covered; ++gx) {
      const float px = (static_cast<float>(gx) + 0.5f) / 8,
                  py = (static_cast<float>(gy) + 0.5f) / 8;
      covered = std::any_of(scene.cameras.begin(), scene.cameras.end(), [&](const Camera* c) {
        return px >= c->rect.x && px <= c->rect.x + c->rect.width && py >= c->rect.y &&
               py <= c->rect.y + c->rect.height;
      });
    }
  }
  if (!covered) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Cameras with image effects draw into images first, all of them, and only then pass
  // them on in depth order: a software rasteriser can draw one eye while the next is being
  // set up, where a pass that reads an image must wait for it. Eyes that do not overlap
  // share one image laid out as the frame is (one clear, one resolve), and their lens
  // passes join into one draw.
  struct View {
    Camera* camera = nullptr;
    int x = 0, y = 0, w = 0, h = 0;      // in the target
    int ex = 0, ey = 0, ew = 0, eh = 0;  // in its image (the eyes' shared one, or its own)
    std::vector<ImageEffect*> effects;
    gl::Canvas* own = nullptr;
  };
  const int eyesW = std::max(1, static_cast<int>(std::lround(width * eyeScale)));
  const int eyesH = std::max(1, static_cast<int>(std::lround(height * eyeScale)));
  auto span = [](float from, float size, int pixels) {
    const int a = std::clamp(static_cast<int>(std::lround(from * pixels)), 0, pixels);
    const int b = std::clamp(static_cast<int>(std::lround((from + size) * pixels)), 0, pixels);
    return std::pair{a, b - a};
  };
  std::vector<View> views;
  bool overlap = false;
  int effectViews = 0;
  for (Camera* camera : scene.cameras) {
    const Rect& r = camera->rect;
    View view{};
    view.camera = camera;
    std::tie(view.x, view.w) = span(r.x, r.width, width);
    std::tie(view.y, view.h) = span(r.y, r.height, height);
    if (view.w <= 0 || view.h <= 0) continue;
    view.effects = SceneSnapshot::EffectsOf(camera);
    if (!view.effects.empty()) {
      std::tie(view.ex, view.ew) = span(r.x, r.width, eyesW);
      std::tie(view.ey, view.eh) = span(r.y, r.height, eyesH);
      if (view.ew <= 0 || view.eh <= 0) continue;
      for (const View& other : views) {
        if (other.effects.empty()) continue;
        overlap |= view.ex < other.ex + other.ew && other.ex < view.ex + view.ew &&
                   view.ey < other.ey + other.eh && other.ey < view.ey + view.eh;
      }
      ++effectViews;
    }
    views.push_back(std::move(view));
  }
  const bool shared = eyesAtLensSize && !overlap && effectViews > 0;
  if (shared) {
    if (!eyes.Ensure(eyesW, eyesH, samples)) return;
    for (auto& surface : cameraSurfaces) surface->Release();
    cameraSurfaces.clear();
    // One clear for every eye; a camera then clears only its colour, and only without
    // the sky.
    glBindFramebuffer(GL_FRAMEBUFFER, eyes.draw.fbo);
    glViewport(0, 0, eyesW, eyesH);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    eyes.Release();
  }
  std::size_t surfaceIndex = 0;
  for (View& view : views) {
    if (view.effects.empty()) continue;
    if (shared) {
      DrawCamera(self.stats_, scene, *view.camera, eyes.draw.fbo, view.ex, view.ey, view.ew,
                 view.eh, RenderSettings::current().skybox ? Clear::Nothing : Clear::ColourOnly);
      // Handed on now, a software rasteriser draws this eye while the next is set up.
      glFlush();
      continue;
    }
    if (cameraSurfaces.size() <= surfaceIndex)
      cameraSurfaces.push_back(std::make_unique<gl::Canvas>());
    view.own = cameraSurfaces[surfaceIndex++].get();
    view.ex = view.ey = 0;
    if (!view.own->Ensure(view.ew, view.eh, samples)) {
      view.effects.clear(), view.w = 0;  // nothing to pass on
      continue;
    }
    DrawCamera(self.stats_, scene, *view.camera, view.own->draw.fbo, 0, 0, view.ew, view.eh,
               Clear::Whole);
  }
  gl::Target* eyeImage = shared ? &eyes.Resolve() : nullptr;
  holdPasses = shared;
  for (const View& v : views) {
    if (v.w <= 0) continue;
    if (v.effects.empty()) {
      FlushHeld();
      DrawCamera(self.stats_, scene, *v.camera, fbo, v.x, v.y, v.w, v.h,
                 v.w == width && v.h == height ? Clear::Whole : Clear::Part);
      continue;
    }
    // Through each effect; the last writes the camera's viewport.
    gl::Target& image = shared ? *eyeImage : v.own->Resolve();
    if (v.effects.size() > 1) {
      ping.Ensure(v.ew, v.eh, 0, false);
      pong.Ensure(v.ew, v.eh, 0, false);
    }
    slots = {
        BlitSlot{image.fbo, image.colorTexture, v.ex, v.ey, v.ew, v.eh, image.width, image.height},
        BlitSlot{fbo, 0, v.x, v.y, v.w, v.h, width, height},
        BlitSlot{ping.fbo, ping.colorTexture, 0, 0, v.ew, v.eh, v.ew, v.eh},
        BlitSlot{pong.fbo, pong.colorTexture, 0, 0, v.ew, v.eh, v.ew, v.eh}};
    RenderTexture source{1, v.ew, v.eh};
    for (std::size_t i = 0; i < v.effects.size(); ++i) {
      const bool last = i + 1 == v.effects.size();
      const RenderTexture destination{last ? 2 : static_cast<int>(3 + i % 2), last ? v.w : v.ew,
                                      last ? v.h : v.eh};
      v.effects[i]->OnRenderImage(source, destination);
      source = destination;
    }
    slots.clear();
  }
  FlushHeld();
  holdPasses = false;
}

void GlRenderer::Impl::EffectPass(gl::Program& program, const std::map<std::string, float>& floats,
                                  const std::map<std::string, glm::vec4>& colors,
                                  const BlitSlot& from, const BlitSlot& to,
                                  const BlitSlot* nextFrom, const BlitSlot* nextTo) {
  glBindFramebuffer(GL_FRAMEBUFFER, to.fbo);
  const int width = nextTo ? nextTo->x + nextTo->width - to.x : to.width;
  glViewport(to.x, to.y, width, to.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  program.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, from.texture);
  program.Set("_MainTex", 0);
  auto target = [](const BlitSlot& s) { return glm::vec4(s.x, s.y, s.width, s.height); };
  auto source = [](const BlitSlot& s) {
    const glm::vec2 size(std::max(s.textureWidth, 1), std::max(s.textureHeight, 1));
    return glm::vec4(glm::vec2(s.x, s.y) / size, glm::vec2(s.width, s.height) / size);
  };
  const std::array<glm::vec4, 2> targets{target(to), target(nextTo ? *nextTo : to)};
  const std::array<glm::vec4, 2> sources{source(from), source(nextFrom ? *nextFrom : from)};
  glUniform4fv(program.Location("uTarget"), 2, &targets[0].x);
  glUniform4fv(program.Location("uSource"), 2, &sources[0].x);
  program.Set("uSplit", nextTo ? static_cast<float>(nextTo->x) : 1e9f);
  glUniform4f(program.Location("_Color"), 0, 0, 0, 1);
  glUniform4f(program.Location("_Tint"), 0, 0, 0, 0);  // a program keeps the last material's
  for (const auto& [name, value] : floats) {
    const GLint location = program.Location(name);
    if (location >= 0) glUniform1f(location, value);
  }
  for (const auto& [name, value] : colors) {
    const GLint location = program.Location(name);
    if (location >= 0) glUniform4f(location, value.x, value.y, value.z, value.w);
  }
  glBindVertexArray(emptyVao);
  if (&program == lensProgram) {
    // Black around the lenses (a clear is next to free), the lens pass inside them only.
    const bool whole =
        to.x == 0 && to.y == 0 && width == to.textureWidth && to.height == to.textureHeight;
    if (!whole) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(to.x, to.y, width, to.height);
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    auto value = [&](const char* name, float otherwise) {
      const auto found = floats.find(name);
      return found == floats.end() ? otherwise : found->second;
    };
    const float k = value("_k", 0.55f), kcube = value("_kcube", 0.55f);
    // r * f(r) only rises for strengths of 0 or more; otherwise the circle the shorter side
    // spans holds everything the lens shows.
    const float visible = k >= 0 && kcube >= 0 ? LensVisibleRadius(k, kcube) : 0.5f;
    auto circle = [&](const BlitSlot& s) {
      return glm::vec3(static_cast<float>(s.x) + value("_centerX", 0.5f) * s.width,
                       static_cast<float>(s.y) + value("_centerY", 0.5f) * s.height,
                       visible * static_cast<float>(std::min(s.width, s.height)) + 1.5f);
    };
    const std::array<glm::vec3, 2> circles{circle(to), circle(nextTo ? *nextTo : to)};
    glUniform3fv(program.Location("uCircle"), 2, &circles[0].x);
    program.Set("uRadius", visible);
    glUniform4f(program.Location("uViewport"), static_cast<float>(to.x), static_cast<float>(to.y),
                static_cast<float>(width), static_cast<float>(to.height));
    const int perView = eyesAtLensSize ? gl::kLensMeshVertices : 3 * gl::kLensSides;
    glDrawArrays(GL_TRIANGLES, 0, (nextTo ? 2 : 1) * perView);
  } else {
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

void GlRenderer::Impl::FlushHeld() {
  for (std::size_t i = 0; i < held.size(); ++i) {
    const HeldPass& a = held[i];
    const HeldPass* b = i + 1 < held.size() ? &held[i + 1] : nullptr;
    // Side by side, the same height, from the same image, with the same values.
    const bool join = b && b->program == a.program && b->from.texture == a.from.texture &&
                      b->to.fbo == a.to.fbo && b->to.x == a.to.x + a.to.width &&
                      b->to.y == a.to.y && b->to.height == a.to.height && b->floats == a.floats &&
                      b->colors == a.colors;
    EffectPass(*a.program, a.floats, a.colors, a.from, a.to, join ? &b->from : nullptr,
               join ? &b->to : nullptr);
    if (join) ++i;
  }
  held.clear();
}

void GlRenderer::Blit(const RenderTexture& source, const RenderTexture& destination,
                      const Material* material) {
  Impl& m = *impl_;
  auto slot = [&](const RenderTexture& t) -> const BlitSlot* {
    if (t.id < 1 || static_cast<std::size_t>(t.id) > m.slots.size()) return nullptr;
    return &m.slots[static_cast<std::size_t>(t.id - 1)];
  };
  const BlitSlot* from = slot(source);
  const BlitSlot* to = slot(destination);
  if (!from || !to || !from->texture || source.id == destination.id) {
    if (!m.warnedBlit) {
      Log::Warning(
          "render: Graphics::Blit outside an image effect, or from an image that "
          "cannot be read; nothing drawn");
    }
    m.warnedBlit = true;
    return;
  }
  const std::string shader = material && material->shader().isSupported()
                                 ? material->shader().name()
                                 : std::string("Copy");
  auto found = m.effects.find(shader);
  if (found == m.effects.end() || !found->second->ok()) return;
  ++stats_.effectPasses;
  static const std::map<std::string, float> kNoFloats;
  static const std::map<std::string, glm::vec4> kNoColors;
  const auto& floats = material ? material->floats() : kNoFloats;
  const auto& colors = material ? material->colors() : kNoColors;
  // An eye's last pass waits for the next eye's (it reads the shared image, which no
  // later pass writes).
  if (m.holdPasses && source.id == 1 && destination.id == 2) {
    m.held.push_back({found->second.get(), floats, colors, *from, *to});
    return;
  }
  m.FlushHeld();
  m.EffectPass(*found->second, floats, colors, *from, *to, nullptr, nullptr);
}

void GlRenderer::WarmUp() {
  const auto started = std::chrono::steady_clock::now();
  Impl& m = *impl_;
  if (!m.FollowContext()) return;
  for (gl::Program* p : m.deferred) p->Start();  // all at once for a parallel compiler
  for (gl::Program* p : m.deferred) p->Link();
  // The variants the art's meshes draw with, each with the kind of texture it samples (a
  // sampler's wrap and filters are part of what gets compiled): the textures are uploaded
  // as the frames would on first sight. Lamps may reach any mesh.
  GLuint repeatTexture = 0, clampTexture = 0;
  auto representative = [&](const std::string& name) -> GLuint {
    const TextureData* data = TextureLibrary::Find(name);
    const GLuint id = m.TextureFor(name);
    if (!data || !id) return m.whiteTexture;
    GLuint& kind = data->repeat ? repeatTexture : clampTexture;
    if (!kind) kind = id;
    return kind;
  };
  std::set<std::pair<std::size_t, GLuint>> uses;
  for (const std::string& name : MeshLibrary::names()) {
    const MeshData* data = MeshLibrary::Find(name);
    if (!data || data->vertices.empty()) continue;
    const bool textured = !data->texture.empty();
    const GLuint texture = textured ? representative(data->texture) : m.whiteTexture;
    bool kinds[gl::kFaceKinds] = {};
    for (const Vertex& vertex : data->vertices)
      kinds[static_cast<int>(gl::KindOf(vertex.surface))] = true;
    for (int k = 0; k < gl::kFaceKinds; ++k) {
      if (!kinds[k]) continue;
      const std::size_t v = static_cast<std::size_t>(k) + (textured ? gl::kFaceKinds : 0);
      const bool samples = textured || static_cast<gl::FaceKind>(k) == gl::FaceKind::Facade;
      uses.insert({v, samples ? texture : 0});
      uses.insert({v + 2 * gl::kFaceKinds, samples ? texture : 0});
    }
  }

  // Where this frame draws: the window, or an offscreen image when scaled or multisampled.
  // An eye's own image (VR) is left to its first frame: preparing it here costs as much
  // again on every start, cache or not.
  const int samples = m.samples();
  const bool direct = renderScale() == 1.0f && samples == 0;
  gl::Canvas offscreen;
  gl::Target plain;
  std::vector<GLuint> sceneTargets;
  if (direct) {
    sceneTargets.push_back(0);
  } else if (offscreen.Ensure(4, 4, samples)) {
    sceneTargets.push_back(offscreen.draw.fbo);
  }
  const bool plainOk = plain.Ensure(4, 4, 0, false);

  const glm::mat4 viewProj(1);
  const glm::vec3 eye(0, 0, -1), sun(0, 1, 0), fog(0, 1, 1);
  const RenderSettings::Values& rs = RenderSettings::current();
  std::vector<ParticleVertex> quad(6);
  for (const GLuint fbo : sceneTargets) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m.cube.vao);
    for (const auto& [v, texture] : uses) {
      gl::Program& program = *m.meshPrograms[v];
      if (!program.Use()) continue;
      program.Set("uViewProj", viewProj);
      program.Set("uModel", glm::mat4(0.5f));
      program.Set("uNormalMatrix", glm::mat3(1));
      program.Set("uTexture", 0);
      glBindTexture(GL_TEXTURE_2D, texture);
      glDrawArrays(GL_TRIANGLES, 0, std::min<GLsizei>(m.cube.count, 6));
    }
    glDisable(GL_CULL_FACE);
    m.sky.Draw(viewProj, eye, sun, sun, fog, 0.5f);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (m.particle.Use()) {
      m.particle.Set("uViewProj", viewProj);
      m.particle.Set("uFogColor", rs.fogColor);
      glBindVertexArray(m.particleVao);
      glBindBuffer(GL_ARRAY_BUFFER, m.particleVbo);
      const auto bytes = static_cast<GLsizeiptr>(quad.size() * sizeof(ParticleVertex));
      if (bytes > m.particleCapacity) {
        m.particleCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, m.particleCapacity, nullptr, GL_STREAM_DRAW);
      }
      glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, quad.data());
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quad.size()));
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

  // The image effects, from an image into each kind of place they write.
  if (plainOk) {
    std::vector<GLuint> effectTargets{0, plain.fbo};
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m.emptyVao);
    const GLuint source = plain.colorTexture;
    for (const GLuint fbo : effectTargets) {
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glViewport(0, 0, 1, 1);
      for (auto& [name, program] : m.effects) {
        if (!program->Use()) continue;
        glBindTexture(GL_TEXTURE_2D, source);
        program->Set("_MainTex", 0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
      }
    }
    glEnable(GL_DEPTH_TEST);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The window's corner pixel is drawn over by the next frame; the images go.
  glFinish();
  offscreen.Release();
  plain.Release();
  Log::Info("render: shaders prepared in " +
            std::to_string(static_cast<int>(std::chrono::duration<double, std::milli>(
                                                std::chrono::steady_clock::now() - started)
                                                .count())) +
            " ms");
}

void GlRenderer::DrawFrame(const SceneSnapshot& scene) {
  Impl& m = *impl_;
  if (!m.FollowContext()) return;
  // The first frame is on the screen by now: what it did not need comes a piece a frame.
  if (stats_.frames > 0) m.LinkNext();
  const QualityLevel& quality = QualitySettings::current();
  const float dt = Time::deltaTime();
  m.poses.Update(scene.animations, scene.animators, dt);
  m.particles.Update(scene.particles, dt, quality.particleDensity);
  m.GatherItems(scene, m.poses);

  const int outW = Screen::width(), outH = Screen::height();
  const float scale = renderScale();
  const int w = std::max(1, static_cast<int>(std::lround(outW * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(outH * scale)));
  const int samples = m.samples();
  // When every camera passes its image through effects, their last passes write the
  // window at its own size, sampling the eyes drawn at the render scale.
  const bool allEffects =
      m.eyesAtLensSize && !scene.cameras.empty() &&
      std::all_of(scene.cameras.begin(), scene.cameras.end(),
                  [](const Camera* c) { return !SceneSnapshot::EffectsOf(c).empty(); });
  if (allEffects || (w == outW && h == outH && samples == 0)) {
    // Straight into the window: an offscreen frame would only add a copy.
    m.frame.Release();
    m.DrawScene(*this, scene, 0, outW, outH, samples, scale);
    m.ui.Draw(0, outW, outH);
    return;
  }
  if (!m.frame.Ensure(w, h, samples)) return;
  m.DrawScene(*this, scene, m.frame.draw.fbo, w, h, samples);
  gl::Target& image = m.frame.Resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, image.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, outW, outH, GL_COLOR_BUFFER_BIT,
                    w == outW && h == outH ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  m.ui.Draw(0, outW, outH);
}

PixelImage GlRenderer::DrawImage(const SceneSnapshot& scene, int width, int height) {
  Impl& m = *impl_;
  if (!m.FollowContext()) return {};
  // Outside a frame the meshes may not be gathered yet (or may have moved since).
  m.GatherItems(scene, m.poses);
  return m.Capture(*this, scene, width, height, true);
}

bool GlRenderer::drawsPictures() const { return impl_->ok; }

void GlRenderer::FrameTook(double seconds) {
  if (impl_->dynamicScale) impl_->dynamicScale->Add(seconds);
}

float GlRenderer::renderScale() const {
  const float level = QualitySettings::current().renderScale;
  if (!impl_->dynamicScale) return level;
  impl_->dynamicScale->SetMost(level);
  return impl_->dynamicScale->scale();
}

PixelImage GlRenderer::DrawPicture(const SceneSnapshot& scene, int width, int height) {
  Impl& m = *impl_;
  if (!m.FollowContext()) return {};
  // Poses of the picture's own clips only: the frame's are keyed by transforms that may
  // have been freed since (and their memory reused by the picture's).
  PoseEvaluator pose;
  pose.Update(scene.animations, scene.animators, 0);
  m.GatherItems(scene, pose);
  m.drawParticles = false;
  PixelImage image = m.Capture(*this, scene, width, height, false);
  m.drawParticles = true;
  m.items.clear();  // the next frame gathers its own
  return image;
}

PixelImage GlRenderer::Impl::Capture(GlRenderer& self, const SceneSnapshot& scene, int width,
                                     int height, bool withUi) {
  PixelImage image;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width < 1 || height < 1 || width > maxSize || height > maxSize) {
    Log::Error("render: " + std::to_string(width) + "x" + std::to_string(height) +
               " cannot be drawn by this GL");
    return image;
  }
  const RenderStats kept = self.stats_;
  if (!capture.Ensure(width, height, samples())) return image;
  DrawScene(self, scene, capture.draw.fbo, width, height, samples());
  if (withUi) ui.Draw(capture.draw.fbo, width, height);
  self.stats_ = kept;  // a capture is not a frame
  gl::Target& drawn = capture.Resolve();
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL's rows start at the bottom; images start at the top.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> swap(row);
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = image.rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = image.rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy(a, a + row, swap.data());
    std::copy(b, b + row, a);
    std::copy(swap.data(), swap.data() + row, b);
  }
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  // Big captures are rare; give their memory back.
  if (static_cast<long long>(width) * height > 4096LL * 4096LL) capture.Release();
  return image;
}

}  // namespace lw
