/*
 * Turns shader sources, vertices, pixels and image sizes into GL objects, all of it needing a
 * current context. A program moves from Define through Start to Link, and results are asked for
 * only in Link, which Use and Location call themselves, so the first use of a program may wait for
 * the driver. Meshes are regrouped by kind of face before upload and textures get their smaller
 * levels on the CPU. Targets are rebuilt only when their size or kind changes, and a canvas pairs
 * a target to draw into with the one its samples resolve into. A GL name of 0 means not made yet,
 * which lets uploads and releases be repeated.
 */
#include "platform/render/gl_resources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/render_settings.h"

namespace lw::gl {
namespace {

// The stage's compile status, with an error line naming the label when it failed.
bool Compiled(GLuint shader, GLenum stage, const std::string& label) {
  // Asking for the status makes the driver finish the compile, so this is called from Link and not
  // from Start.
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one character, so the buffer exists even when the driver reports a log length of 0.
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  Log::Error("render: the " + label + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
             " shader does not compile: " + log);
  return false;
}

// Leaves the compile status unread, because asking here would wait for the driver and undo the
// gain of starting early.
GLuint StartStage(GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

}  // namespace

// Deletes GL names, so the context must still be current; after Abandon they are all 0 and no GL
// call is made.
Program::~Program() {
  Forget();
  if (id_) glDeleteProgram(id_);
}

// Works from any state because names of 0 are skipped. A shader still attached to a linked program
// is only marked for deletion and goes when that program does.
void Program::Forget() {
  if (vs_) glDeleteShader(vs_);
  if (fs_) glDeleteShader(fs_);
  if (program_) glDeleteProgram(program_);
  vs_ = fs_ = program_ = 0;
}

// Drops any earlier program and its cached locations first, since locations belong to one linked
// program. This is also the way out of the failed state, as Link has thrown the old sources away
// by then.
void Program::Define(std::string vertex, std::string fragment, std::string label) {
  Forget();
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  locations_.clear();
  vertex_ = std::move(vertex);
  fragment_ = std::move(fragment);
  label_ = std::move(label);
  state_ = State::Defined;
}

// Does nothing unless the program is freshly defined, so calling it early and again from Link
// compiles only once.
void Program::Start() {
  if (state_ != State::Defined) return;
  // The driver's default is as many compiler threads as it likes.
  parallel_ = epoxy_has_gl_extension("GL_KHR_parallel_shader_compile");
  vs_ = StartStage(GL_VERTEX_SHADER, vertex_);
  fs_ = StartStage(GL_FRAGMENT_SHADER, fragment_);
  program_ = glCreateProgram();
  glAttachShader(program_, vs_);
  glAttachShader(program_, fs_);
  // Linking two stages that did not compile only fails; the stages' own logs say why.
  glLinkProgram(program_);
  state_ = State::Started;
}

// The completion query exists only with the extension and needs a started program; in the other
// cases the answer is true without asking GL.
bool Program::ready() const {
  if (state_ != State::Started || !parallel_) return true;
  GLint done = GL_TRUE;
  glGetProgramiv(program_, GL_COMPLETION_STATUS_KHR, &done);
  return done == GL_TRUE;
}

// Settles the program for good: linked or failed, later calls return at once and the error is
// logged a single time. The sources are freed either way.
bool Program::Link() {
  if (state_ == State::Linked) return true;
  if (state_ == State::Empty || state_ == State::Failed) return false;
  Start();
  // Stops at the first stage that failed, so when the vertex shader is broken the fragment
  // shader's log is not printed.
  bool ok = Compiled(vs_, GL_VERTEX_SHADER, label_) && Compiled(fs_, GL_FRAGMENT_SHADER, label_);
  if (ok) {
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      GLint length = 0;
      glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
      std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
      glGetProgramInfoLog(program_, length, nullptr, log.data());
      Log::Error("render: the " + label_ + " shaders do not link: " + log);
      ok = false;
    }
  }
  if (ok) {
    // Moves the name to id_ and clears program_, so that the Forget below deletes just the two
    // shaders. After a failure program_ is still set and is deleted with them.
    id_ = program_;
    program_ = 0;
  }
  Forget();
  locations_.clear();
  vertex_.clear();
  fragment_.clear();
  state_ = ok ? State::Linked : State::Failed;
  return ok;
}

bool Program::Build(const std::string& vertex, const std::string& fragment,
                    const std::string& label) {
  Define(vertex, fragment, label);
  return Link();
}

// On false the program bound before stays bound, so the caller must skip its draw.
bool Program::Use() {
  if (!Link()) return false;
  glUseProgram(id_);
  return true;
}

GLint Program::Location(const std::string& name) {
  if (!Link()) return -1;
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const GLint location = glGetUniformLocation(id_, name.c_str());
  // A location of -1 is cached too, so a uniform the shader lacks is looked up once and not on
  // every draw.
  locations_.emplace(name, location);
  return location;
}

// The Set overloads write to the program bound at that moment, so Use must come first: Location
// may link this program but does not bind it. GL ignores a location of -1, so setting an absent
// uniform is harmless.
void Program::Set(const std::string& name, const glm::vec3& v) {
  glUniform3fv(Location(name), 1, glm::value_ptr(v));
}
void Program::Set(const std::string& name, const glm::vec4& v) {
  glUniform4fv(Location(name), 1, glm::value_ptr(v));
}
void Program::Set(const std::string& name, const glm::mat3& m) {
  glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Program::Set(const std::string& name, const glm::mat4& m) {
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

// Expects p to be in use already. The eye, sun and fog range come from the caller, while the
// ambient, sky, ground and fog colours are read from the current render settings on each call.
void SetLookUniforms(Program& p, const glm::vec3& eye, const glm::vec3& sunDirection,
                     const glm::vec3& sunColor, const glm::vec3& fog) {
  const RenderSettings::Values& rs = RenderSettings::current();
  p.Set("uCameraPos", eye);
  p.Set("uSunDir", sunDirection);
  p.Set("uSunColor", sunColor);
  p.Set("uAmbientSky", rs.ambientSky);
  p.Set("uAmbientGround", rs.ambientGround);
  p.Set("uGroundColor", rs.groundColor);
  p.Set("uSkyTop", rs.skyTop);
  p.Set("uSkyHorizon", rs.skyHorizon);
  p.Set("uFog", fog);
  p.Set("uFogColor", rs.fogColor);
}

// The remainder removes the kTexturedFace offset, so a surface of kTexturedFace plus the Glass
// value still gives Glass. Values without a variant of their own count as Plain.
FaceKind KindOf(float surface) {
  switch (static_cast<lw::Surface>(static_cast<int>(std::fmod(surface, kTexturedFace)))) {
    case lw::Surface::Glass:
      return FaceKind::Glass;
    case lw::Surface::Facade:
      return FaceKind::Facade;
    case lw::Surface::Dashed:
      return FaceKind::Dashed;
    default:
      return FaceKind::Plain;
  }
}

// Replaces the whole content and reuses the GL names when they exist. An empty mesh ends with no
// ranges and a count of 0.
void GpuMesh::Upload(const MeshData& mesh, std::uint64_t meshSerial) {
  farLooked = false;
  // Grouped by kind of face, so each group draws with the shader variant it needs.
  std::vector<Vertex> sorted;
  sorted.reserve(mesh.vertices.size());
  ranges.clear();
  // One pass for each kind keeps the triangles' order within it. Triangles of Plain, Glass, Plain
  // become a Plain range at 0 with 6 vertices and a Glass range at 6 with 3. A kind without faces
  // gets no range.
  for (int k = 0; k < kFaceKinds; ++k) {
    const GLint first = static_cast<GLint>(sorted.size());
    // Whole triangles only: one or two vertices left at the end are dropped. The first vertex's
    // surface decides the kind for all three.
    for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
      if (static_cast<int>(KindOf(mesh.vertices[i].surface)) != k) continue;
      sorted.insert(sorted.end(), mesh.vertices.begin() + static_cast<std::ptrdiff_t>(i),
                    mesh.vertices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    const auto n = static_cast<GLsizei>(sorted.size() - static_cast<std::size_t>(first));
    if (n > 0) ranges.push_back({static_cast<FaceKind>(k), first, n});
  }
  if (!vao) glGenVertexArrays(1, &vao);
  if (!vbo) glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  // Each attribute pointer below records the buffer bound here into the bound vertex array, so
  // both must be bound before them. The attribute numbers 0 to 4 must agree with the shaders'
  // inputs.
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted.size() * sizeof(Vertex)),
               sorted.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  // Four normalized bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, surface)));
  glBindVertexArray(0);
  count = static_cast<GLsizei>(sorted.size());
  serial = meshSerial;
  texture = mesh.texture;
  min = mesh.min;
  max = mesh.max;
}

void GpuMesh::Release() {
  if (vbo) glDeleteBuffers(1, &vbo);
  if (vao) glDeleteVertexArrays(1, &vao);
  vbo = vao = 0;
  count = 0;
}

std::vector<std::uint8_t> HalveRgba(const std::vector<std::uint8_t>& rgba, int width, int height) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  auto at = [&](int x, int y, int c) {
    // The clamp matters for a side of 1, where pixel 1 is read as pixel 0. A width of 5 gives 2
    // pixels, made from columns 0 to 3.
    x = std::min(x, width - 1);
    y = std::min(y, height - 1);
    return static_cast<unsigned>(rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c]);
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) {
        const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                             at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
        // Adding 2 rounds to nearest: a sum of 2 gives 1 and a sum of 1 gives 0. The largest sum,
        // 1020, gives 255 and still fits the byte.
        out[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
            static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return out;
}

void GpuTexture::Upload(const TextureData& texture, std::uint64_t textureSerial) {
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture.rgba.data());
  // The smaller levels are made here: a software rasteriser's glGenerateMipmap compiles a
  // blit shader first, which costs more than the whole chain on the CPU.
  std::vector<std::uint8_t> level;
  const std::vector<std::uint8_t>* from = &texture.rgba;
  int w = texture.width, h = texture.height, index = 0;
  // Each side halves, rounded down but not below 1, as GL requires for a complete chain: 8x2 is
  // followed by 4x1, 2x1 and 1x1, leaving index at 3.
  while (w > 1 || h > 1) {
    // From the second round on, from points at level itself; that works because the new image is
    // finished before it is assigned over the old one.
    level = HalveRgba(*from, w, h);
    from = &level;
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    glTexImage2D(GL_TEXTURE_2D, ++index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, index);
  const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Bilinear within the nearest mip level: a software rasteriser pays dearly for trilinear.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  serial = textureSerial;
}

void GpuTexture::Release() {
  if (id) glDeleteTextures(1, &id);
  id = 0;
}

// Sizes are clamped before the comparison, so repeated requests for 0x0 keep the same 1x1 target.
// A match returns without touching GL; a rebuild loses the old image and leaves framebuffer 0
// bound.
bool Target::Ensure(int w, int h, int wantSamples, bool wantDepth) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (fbo && w == width && h == height && wantSamples == samples && wantDepth == depth) return true;
  Release();
  width = w;
  height = h;
  samples = wantSamples;
  depth = wantDepth;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (samples > 0) {
    glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
  } else {
    glGenTextures(1, &colorTexture);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mip levels, and this texture has only one, so without
    // this line it could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
  }
  if (depth) {
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    // Depth must have as many samples as the colour image, or the framebuffer is incomplete.
    if (samples > 0) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("render: an offscreen image of " + std::to_string(w) + "x" + std::to_string(h) +
               " (" + std::to_string(samples) + " samples) cannot be made");
    // Clearing the names makes the next Ensure try again instead of returning a broken target as a
    // match.
    Release();
    return false;
  }
  return true;
}

void Target::Release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (colorTexture) glDeleteTextures(1, &colorTexture);
  if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
  if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
  fbo = colorTexture = colorBuffer = depthBuffer = 0;
  width = height = 0;
}

// The resolved target needs no depth because only colour is copied into it. Without multisampling
// it is freed, as the drawn image can be read directly.
bool Canvas::Ensure(int w, int h, int samples) {
  if (!draw.Ensure(w, h, samples, true)) return false;
  if (samples > 0) return resolved.Ensure(w, h, 0, false);
  resolved.Release();
  return true;
}

// Call it after drawing and before reading, since later drawing does not reach the resolved image
// until the next call. Without samples it returns draw and leaves the bindings alone.
Target& Canvas::Resolve() {
  if (draw.samples == 0) return draw;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, draw.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
  // A multisampled source demands equal rectangles, which holds because Ensure gives both targets
  // the same size.
  glBlitFramebuffer(0, 0, draw.width, draw.height, 0, 0, resolved.width, resolved.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return resolved;
}

void Canvas::Release() {
  draw.Release();
  resolved.Release();
}

}  // namespace lw::gl
