// The OpenGL renderer under a real GL context (Xvfb and Mesa where there is no display):
// what reaches the screen, the split view, the lens correction, captures, a lost context
// and the ES shader dialect.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "art/particle_looks.h"
#include "platform/core/data_dir.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/gl_resources.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/image_effect.h"
#include "platform/render/particle_look.h"
#include "platform/render/quality.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_visuals.h"
#include "render_fixture.h"

// Mesa, X, D-Bus and SDL keep some allocations until the process ends; they are not ours
// to free. The drivers they load must also stay loaded until then, or the leak check
// could not tell whose allocations it found: unloading is made a no-op in this program.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa\nleak:libGLX\nleak:libGL.so\nleak:swrast_dri\nleak:libLLVM\n"
         "leak:libX11\nleak:libxcb\nleak:libSDL2\nleak:libdbus\nleak:libdrm\nleak:libEGL\n"
         "leak:libglapi\nleak:libgallium\nleak:libGLdispatch\nleak:libepoxy\n";
}
extern "C" int dlclose(void*) { return 0; }

namespace lw {
namespace {

using rendertest::Difference;
using rendertest::GlFixture;
using rendertest::PixelAt;

Camera* AddCamera(const std::string& name, glm::vec3 at, glm::vec3 euler, Rect rect = {}) {
  GameObject* go = NewGameObject(name);
  go->transform()->SetPosition(at);
  go->transform()->SetEulerAngles(euler);
  auto* camera = go->AddComponent<Camera>();
  camera->rect = rect;
  return camera;
}

void AddBox(glm::vec3 at, glm::vec3 size, glm::vec4 color) {
  GameObject* go = NewGameObject("Box");
  go->transform()->SetPosition(at);
  go->transform()->SetLocalScale(size);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = "test_box";
  r->color = color;
}

// A lit street of boxes on a floor under a sun, with fog and sky.
void Street() {
  RenderSettings::Reset();
  GameObject* sun = NewGameObject("Sun");
  sun->transform()->SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>()->type = LightType::Directional;
  AddBox({0, -0.5f, 100}, {40, 1, 240}, {0.3f, 0.3f, 0.32f, 1});
  for (int i = 0; i < 8; ++i) {
    AddBox({i % 2 ? 6.0f : -6.0f, 2, 10.0f + 12.0f * static_cast<float>(i)}, {3, 4, 3},
           {0.8f, 0.3f + 0.08f * static_cast<float>(i), 0.2f, 1});
  }
  AddCamera("Camera", {0, 2, -4}, {8, 0, 0});
}

int DistinctColours(const PixelImage& image) {
  std::set<int> seen;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    seen.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
  }
  return static_cast<int>(seen.size());
}

class RenderGl : public GlFixture {};

TEST_F(RenderGl, AFrameIsLitShadedAndChangesWhenTheCameraMoves) {
  for (int level : {0, QualitySettings::kDefaultLevel, 5}) {
    SCOPED_TRACE("quality level " + std::to_string(level));
    QualitySettings::SetQualityLevel(level);
    Start(Street);
    const PixelImage first = Frame();
    ASSERT_EQ(first.width, kWidth);
    ASSERT_EQ(first.height, kHeight);
    // Sky, fogged floor and boxes with faces lit differently: many colours, not one.
    EXPECT_GT(DistinctColours(first), 200);
    // The sky is above, the floor below: the top row and the bottom row differ.
    EXPECT_NE(PixelAt(first, kWidth / 2, 2), PixelAt(first, kWidth / 2, kHeight - 3));

    Camera::main()->transform()->SetPosition({3, 4, 20});
    const PixelImage moved = Frame();
    EXPECT_GT(Difference(first, moved), 4.0) << "the view follows the camera";
    EXPECT_GT(renderer_->stats().meshes, 0);
  }
}

// The warm-up draws with every shader into images nobody sees: the frames after it are
// the frames without it, at every quality (window, scaled and multisampled frames).
TEST_F(RenderGl, AWarmUpLeavesNoGlErrorAndTheFramesAsTheyWere) {
  for (int level : {0, QualitySettings::kDefaultLevel, 5}) {
    SCOPED_TRACE("quality level " + std::to_string(level));
    QualitySettings::SetQualityLevel(level);
    Start(Street);
    const PixelImage before = Frame();
    renderer_->WarmUp();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const PixelImage after = Frame();
    EXPECT_LT(Difference(before, after), 0.01);
    EXPECT_GT(renderer_->stats().meshes, 0);
  }
}

// A start waits only for the UI's program; every other one is linked when a frame first
// draws with it, or one a frame after the first: nothing draws with a program that is not
// linked yet, and the frames are the ones drawn with every program prepared.
TEST_F(RenderGl, ProgramsAreLinkedWhenFirstDrawnWithOrOneAFrame) {
  const GlRenderer::ProgramCounts fresh = renderer_->programs();
  EXPECT_EQ(fresh.linked, 1) << "the UI's alone";
  EXPECT_GT(fresh.pending, 20);
  EXPECT_EQ(fresh.failed, 0);
  const int total = fresh.linked + fresh.pending;

  Start(Street);
  const PixelImage first = Frame();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_GT(renderer_->stats().meshes, 0);
  const GlRenderer::ProgramCounts drawn = renderer_->programs();
  EXPECT_GT(drawn.linked, fresh.linked) << "the street's mesh and sky programs";
  EXPECT_LT(drawn.linked, total) << "not the ones the street never draws with";

  const PixelImage next = Frame();
  EXPECT_EQ(renderer_->programs().linked, drawn.linked + 1) << "one more a frame";
  Frame(total);
  EXPECT_EQ(renderer_->programs().linked, total);
  EXPECT_EQ(renderer_->programs().failed, 0);
  EXPECT_LT(Difference(first, next), 0.01);
  EXPECT_LT(Difference(first, Frame()), 0.01);
}

TEST_F(RenderGl, AProgramThatDoesNotCompileIsNeverBoundAndLogsOnce) {
  testkit::LogCapture log;
  const gl::Dialect dialect = gles_ ? gl::Dialect::Gles30 : gl::Dialect::Gl33;
  gl::Program bad;
  bad.Define(gl::Compose(dialect, gl::kFullscreenVertex),
             gl::Compose(dialect, "void main() { this is not GLSL }"), "broken");
  EXPECT_TRUE(bad.pending());
  EXPECT_EQ(log.errors(), 0) << "nothing is compiled before it is needed";
  glUseProgram(0);
  EXPECT_FALSE(bad.Use());
  EXPECT_FALSE(bad.Use());
  EXPECT_EQ(bad.Location("_MainTex"), -1);
  EXPECT_TRUE(bad.failed());
  EXPECT_FALSE(bad.linked());
  GLint current = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(current, 0);
  EXPECT_EQ(log.errors(), 1) << "one line naming it";
  EXPECT_TRUE(log.Contains("broken", LogLevel::Error));

  gl::Program good;
  good.Define(gl::Compose(dialect, gl::kFullscreenVertex),
              gl::Compose(dialect, gl::EffectFragment("Copy")), "copy");
  good.Start();
  EXPECT_TRUE(good.pending()) << "started, not yet asked for";
  EXPECT_TRUE(good.Use());
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_NE(current, 0);
  EXPECT_TRUE(good.linked());
  EXPECT_GE(good.Location("_MainTex"), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(log.errors(), 1);
}

TEST_F(RenderGl, TwoHalfWidthCamerasEachDrawTheirHalf) {
  Start([] {
    RenderSettings::Reset();
    RenderSettings::current().skybox = false;
    AddCamera("Left", {0, 0, 0}, {0, 0, 0}, {0, 0, 0.5f, 1})->backgroundColor = {1, 0, 0, 1};
    Camera* right = AddCamera("Right", {0, 0, 0}, {0, 0, 0}, {0.5f, 0, 0.5f, 1});
    right->backgroundColor = {0, 0, 1, 1};
    right->depth = 1;
  });
  const PixelImage image = Frame();
  for (int y : {5, kHeight / 2, kHeight - 5}) {
    EXPECT_EQ(PixelAt(image, 5, y), glm::ivec3(255, 0, 0));
    EXPECT_EQ(PixelAt(image, kWidth / 2 - 3, y), glm::ivec3(255, 0, 0));
    EXPECT_EQ(PixelAt(image, kWidth / 2 + 3, y), glm::ivec3(0, 0, 255));
    EXPECT_EQ(PixelAt(image, kWidth - 5, y), glm::ivec3(0, 0, 255));
  }
  EXPECT_EQ(renderer_->stats().cameras, 2);
}

TEST_F(RenderGl, LensCorrectionBlacksOutTheCornersAndKeepsTheCentre) {
  Start([] {
    Street();
    for (const char* eye : {"LeftEye", "RightEye"}) {
      const bool left = eye[0] == 'L';
      Camera* c = AddCamera(eye, {left ? -0.03f : 0.03f, 2, -4}, {8, 0, 0},
                            {left ? 0.0f : 0.5f, 0, 0.5f, 1});
      c->gameObject()->AddComponent<MaterialEffect>()->material = MakeLensCorrectionMaterial();
    }
  });
  GameObject::Find("Camera")->GetComponent<Camera>()->SetEnabled(false);  // the street's own
  const PixelImage corrected = Frame();
  // Without the effect, for the centres.
  for (auto* e : FindObjectsOfType<MaterialEffect>()) e->SetEnabled(false);
  const PixelImage plain = Frame(0);

  const int half = kWidth / 2;
  for (int eye = 0; eye < 2; ++eye) {
    const int x0 = eye * half;
    SCOPED_TRACE(eye == 0 ? "left eye" : "right eye");
    for (glm::ivec2 corner :
         {glm::ivec2(x0 + 1, 1), glm::ivec2(x0 + half - 2, 1), glm::ivec2(x0 + 1, kHeight - 2),
          glm::ivec2(x0 + half - 2, kHeight - 2)}) {
      EXPECT_EQ(PixelAt(corrected, corner.x, corner.y), glm::ivec3(0))
          << corner.x << "," << corner.y;
    }
    const glm::ivec3 centre = PixelAt(corrected, x0 + half / 2, kHeight / 2);
    const glm::ivec3 reference = PixelAt(plain, x0 + half / 2, kHeight / 2);
    EXPECT_LE(glm::length(glm::vec3(centre - reference)), 6.0f) << "the centre is kept";
    EXPECT_GT(centre.x + centre.y + centre.z, 30);
  }
  EXPECT_GT(Difference(corrected, plain), 4.0);
}

// A flat white picture through the lens: what is lit is the lens circle, round in pixels
// whatever the eye's proportions, of the radius LensVisibleRadius gives.
TEST_F(RenderGl, TheLensShowsItsPictureInACircleOfItsVisibleRadius) {
  struct Case {
    Rect eye;  // a tall half, the whole landscape frame, a narrow strip
    float k, kcube;
  };
  for (const Case& c : {Case{{0, 0, 0.5f, 1}, 0.55f, 0.55f}, Case{{0, 0, 1, 1}, 0.55f, 0.55f},
                        Case{{0, 0, 0.5f, 1}, 0.2f, 0.0f}, Case{{0, 0, 0.25f, 1}, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "eye width " << c.eye.width << " k " << c.k);
    Start([c] {
      RenderSettings::Reset();
      RenderSettings::current().skybox = false;
      Camera* camera = AddCamera("Eye", {0, 0, 0}, {0, 0, 0}, c.eye);
      camera->backgroundColor = {1, 1, 1, 1};
      camera->gameObject()->AddComponent<MaterialEffect>()->material =
          MakeLensCorrectionMaterial(c.k, c.kcube);
    });
    const PixelImage image = Frame();
    const int w = static_cast<int>(c.eye.width * kWidth), h = kHeight;
    int minX = w, maxX = -1, minY = h, maxY = -1;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (PixelAt(image, x, y).x < 128) continue;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
    const float diameter = 2 * LensVisibleRadius(c.k, c.kcube) * std::min(w, h);
    EXPECT_NEAR(maxX - minX + 1, diameter, 2);
    EXPECT_NEAR(maxY - minY + 1, diameter, 2);
    EXPECT_NEAR((minX + maxX + 1) * 0.5f, w * 0.5f, 1);
    EXPECT_NEAR((minY + maxY + 1) * 0.5f, h * 0.5f, 1);
  }
  EXPECT_NEAR(LensVisibleRadius(), 0.435f, 0.001f);
  EXPECT_FLOAT_EQ(LensVisibleRadius(0, 0), 0.5f)
      << "no distortion: the circle the shorter side spans";
}

TEST_F(RenderGl, ACaptureAtTwiceTheSizeIsTwiceTheSizeAndShowsTheSameFrame) {
  Start(Street);
  const PixelImage one = Frame();
  const PixelImage two = Frame(0, 2);
  ASSERT_EQ(two.width, 2 * kWidth);
  ASSERT_EQ(two.height, 2 * kHeight);
  // Scaled down again it matches the frame, give or take the edges of things.
  PixelImage down = one;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int k = 0; k < 4; ++k) {
          sum +=
              two.rgba[((static_cast<std::size_t>(2 * y + k / 2) * two.width) + 2 * x + k % 2) * 4 +
                       c];
        }
        down.rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4 + c] =
            static_cast<std::uint8_t>(sum / 4);
      }
    }
  }
  EXPECT_LT(Difference(one, down), 6.0);
}

TEST_F(RenderGl, AScreenCaptureAskedForInAFrameLandsInTheDataFolder) {
  DataDir::Set(temp_.path());
  Start(Street);
  Frame();
  ScreenCapture::CaptureScreenshot("shots/asked.png", 3);
  EXPECT_FALSE(std::filesystem::exists(temp_ / "shots/asked.png")) << "written after the frame";
  world_->Step(1);
  const PixelImage shot = ReadPng(temp_ / "shots/asked.png");
  EXPECT_EQ(shot.width, 3 * kWidth);
  EXPECT_EQ(shot.height, 3 * kHeight);
  EXPECT_FALSE(std::filesystem::exists(temp_ / "shots/asked.png.part"));
}

TEST_F(RenderGl, ParticlesShowABurstAndTheWeather) {
  Start([] {
    RenderSettings::Reset();
    RenderSettings::current().skybox = false;
    AddCamera("Camera", {0, 0, 0}, {0, 0, 0})->backgroundColor = {0, 0, 0, 1};
    GameObject* burst = NewGameObject("Burst");
    burst->transform()->SetPosition({-1.5f, 0, 6});
    auto* coins = burst->AddComponent<ParticleSystem>();
    coins->looping = false;
    coins->playOnAwake = false;
    coins->color = {1, 0.8f, 0.1f, 1};
    ::art::UseCoinBurst(*burst->AddComponent<ParticleLook>());
    GameObject* snow = NewGameObject("Snow");
    snow->transform()->SetPosition({2, 0, 10});
    auto* flakes = snow->AddComponent<ParticleSystem>();
    flakes->emissionRate = 400;
    auto* look = snow->AddComponent<ParticleLook>();
    ::art::UseSnow(*look);
    look->area = {4, 8, 4};
  });
  const PixelImage before = Frame();
  FindObjectOfType<ParticleSystem>()->Emit(60);
  const PixelImage after = Frame(3);
  auto golden = [](const PixelImage& image) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth / 2; ++x) {
        const glm::ivec3 p = PixelAt(image, x, y);
        n += p.x > 60 && p.x > p.z + 30;
      }
    }
    return n;
  };
  auto white = [](const PixelImage& image) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = kWidth / 2; x < kWidth; ++x) n += PixelAt(image, x, y).z > 60;
    }
    return n;
  };
  EXPECT_EQ(golden(before), 0);
  EXPECT_GT(golden(after), 10) << "the burst";
  EXPECT_GT(white(before), 10) << "the snow falls from the start";
  EXPECT_GT(renderer_->stats().particles, 0);
}

// "test_checker_quad": a unit quad showing "test_checker", 64x64 one-texel cells.
void RegisterCheckerQuad() {
  TextureData checker;
  checker.width = checker.height = 64;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const std::uint8_t v = (x + y) % 2 ? 255 : 0;
      checker.rgba.insert(checker.rgba.end(), {v, v, v, 255});
    }
  }
  TextureLibrary::Register("test_checker", std::move(checker));
  MeshData quad;
  quad.texture = "test_checker";
  const glm::vec3 n{0, 0, -1};
  glm::vec3 p[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), n) < 0) std::swap(p[1], p[3]);
  for (int i : {0, 1, 2, 0, 2, 3}) {
    Vertex v;
    v.position = p[i];
    v.normal = n;
    v.uv = glm::vec2(p[i]) + 0.5f;
    v.surface = 1 + kTexturedFace;  // emissive: the texture's own values reach the screen
    quad.vertices.push_back(v);
  }
  MeshLibrary::Register("test_checker_quad", std::move(quad));
}

// A 64x64 checker of one-texel cells on two quads that glow by themselves: a near one
// where the texture is magnified and a far one where it is shrunk about four times.
void CheckerQuads() {
  RenderSettings::Reset();
  RenderSettings::current().skybox = false;
  RenderSettings::current().fog = false;
  RegisterCheckerQuad();
  for (const auto& [at, size] :
       {std::pair{glm::vec3(-1.5f, 0, 3), 2.0f}, std::pair{glm::vec3(8, 0, 60), 6.0f}}) {
    GameObject* go = NewGameObject("Checker");
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(glm::vec3(size));
    go->AddComponent<MeshRenderer>()->mesh = "test_checker_quad";
  }
  AddCamera("Camera", {0, 0, 0}, {0, 0, 0})->backgroundColor = {1, 0, 0, 1};
}

TEST_F(RenderGl, ATextureShrunkOnScreenShowsItsMeanAndUpCloseItsTexels) {
  Start(CheckerQuads);
  const PixelImage image = Frame();
  // Near: the texels themselves, spread from dark to light (bilinear between them).
  double sum = 0, squares = 0;
  int n = 0;
  for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y) {
    for (int x = 60; x < 110; ++x) {
      const double v = PixelAt(image, x, y).x;
      sum += v;
      squares += v * v;
      ++n;
    }
  }
  const double mean = sum / n;
  EXPECT_NEAR(mean, 128, 25);
  EXPECT_GT(std::sqrt(squares / n - mean * mean), 40) << "the checker shows up close";
  // Far: the smaller levels hold the mean grey (level 0 alone would alias to black and
  // white spots; a texture without its levels would sample black).
  for (int y = kHeight / 2 - 4; y <= kHeight / 2 + 4; ++y) {
    for (int x = 177; x <= 185; ++x) {
      const glm::ivec3 c = PixelAt(image, x, y);
      EXPECT_NEAR(c.x, 128, 20) << x << "," << y;
      EXPECT_EQ(c.x, c.z) << x << "," << y;
    }
  }
}

TEST(MipLevels, EachPixelIsTheRoundedMeanOfItsBlock) {
  struct Case {
    int width, height;
    std::vector<std::uint8_t> grey;  // one channel; all four get the same
    int outWidth, outHeight;
    std::vector<std::uint8_t> want;
  };
  const Case cases[] = {
      {2, 2, {0, 255, 255, 255}, 1, 1, {191}},  // (765 + 2) / 4 rounds up
      {2, 2, {1, 2, 2, 2}, 1, 1, {2}},          // 7 / 4 = 1.75
      {4, 2, {0, 0, 100, 100, 0, 0, 100, 100}, 2, 1, {0, 100}},
      {3, 1, {10, 20, 90}, 1, 1, {15}},   // a row of one: repeated below
      {1, 3, {40, 80, 120}, 1, 1, {60}},  // odd last row dropped, like GL's sizes
      {1, 1, {77}, 1, 1, {77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::vector<std::uint8_t> rgba;
    for (std::uint8_t v : c.grey) rgba.insert(rgba.end(), {v, v, v, v});
    const std::vector<std::uint8_t> out = gl::HalveRgba(rgba, c.width, c.height);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(c.outWidth * c.outHeight * 4));
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(out[i * 4 + ch], c.want[i]) << i;
    }
  }
}

// The street with a texture up close and snow falling: programs, meshes, a texture,
// particles and the sky, all in GL objects of the context.
void StreetWithCheckerAndSnow() {
  Street();
  RegisterCheckerQuad();
  GameObject* quad = NewGameObject("Checker");
  quad->transform()->SetPosition({-1.5f, 1.5f, 3});
  quad->transform()->SetLocalScale(glm::vec3(2));
  quad->AddComponent<MeshRenderer>()->mesh = "test_checker_quad";
  GameObject* snow = NewGameObject("Snow");
  snow->transform()->SetPosition({2, 2, 10});
  snow->AddComponent<ParticleSystem>()->emissionRate = 400;
  auto* look = snow->AddComponent<ParticleLook>();
  ::art::UseSnow(*look);
  look->area = {4, 8, 4};
}

// A phone may lose the GL context while the game is in the background; SDL then makes a
// new one on return and posts SDL_RENDER_DEVICE_RESET. Done here as SDL does it, through
// its queue, at each quality (frames into the window, scaled and multisampled): the next
// picture is the one before, with no error.
TEST_F(RenderGl, AfterTheContextIsLostTheNextPictureIsTheOneBefore) {
  for (int level : {0, QualitySettings::kDefaultLevel, 5}) {
    SCOPED_TRACE("quality level " + std::to_string(level));
    QualitySettings::SetQualityLevel(level);
    Start(StreetWithCheckerAndSnow);
    const PixelImage before = Frame(3);
    ASSERT_GT(DistinctColours(before), 200);

    testkit::LogCapture log;
    const std::uint64_t generation = window_->contextGeneration();
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    SDL_GL_DeleteContext(SDL_GL_GetCurrentContext());
    ASSERT_NE(SDL_GL_CreateContext(sdlWindow), nullptr) << SDL_GetError();
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1) << SDL_GetError();
    window_->BeginFrame();  // the pump of the next frame
    EXPECT_EQ(window_->contextGeneration(), generation + 1);

    const PixelImage after = Frame(0);
    EXPECT_LT(Difference(before, after), 0.1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(log.errors(), 0);
    EXPECT_TRUE(log.Contains("made again in a new context"));
    // And the frames go on in it.
    EXPECT_GT(Difference(after, Frame(20)), 0.05) << "the snow falls on";
    EXPECT_GT(renderer_->stats().particles, 0);
    EXPECT_GT(renderer_->stats().meshes, 0);
  }
}

class RenderGles : public GlFixture {
 protected:
  void SetUp() override {
    gles_ = true;
    GlFixture::SetUp();
  }
};

TEST_F(RenderGles, TheSameShadersCompileAsGlslEs3AndDraw) {
  Start(Street);
  const PixelImage image = Frame();
  EXPECT_GT(DistinctColours(image), 100);
  renderer_->WarmUp();  // links every program
  EXPECT_EQ(renderer_->programs().pending, 0);
  EXPECT_EQ(renderer_->programs().failed, 0);
  EXPECT_NE(renderer_->Describe().find("ES"), std::string::npos) << renderer_->Describe();
}

// A mesh renderer's spin: drawn exactly as if its transform had been turned by spin x game
// time about its own axes (between its turn and its scale, so a flat coin stays a coin),
// while the transform itself never turns.
constexpr glm::vec3 kSpin{0, 90, 0};
const glm::vec3 kTilt{20, 10, 0};  // the box's own turn, under the spin

// Turns its transform the way the spin draws it: own turn, then the spin of the game time.
class TurnsWithTime : public Behaviour {
 protected:
  void LateUpdate() override {
    const glm::vec3 degrees(glm::mod(glm::dvec3(kSpin) * Time::time(), 360.0));
    transform()->SetLocalRotation(QuatFromEuler(kTilt) * QuatFromEuler(degrees));
  }
};

enum class Turn { None, Spin, Transform };

void FlatBox(Turn turn) {
  GameObject* sun = NewGameObject("Sun");
  sun->transform()->SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>()->type = LightType::Directional;
  GameObject* box = NewGameObject("Coin");
  box->transform()->SetPosition({0, 1, 4});
  box->transform()->SetLocalEulerAngles(kTilt);
  box->transform()->SetLocalScale({2.4f, 1.6f, 0.2f});  // flat: a wrong order shows
  auto* r = box->AddComponent<MeshRenderer>();
  r->mesh = "test_box";
  r->color = {0.9f, 0.7f, 0.2f, 1};
  if (turn == Turn::Spin) r->spin = kSpin;
  if (turn == Turn::Transform) box->AddComponent<TurnsWithTime>();
  GameObject* camera = NewGameObject("Camera");
  camera->transform()->SetPosition({0, 1, 0});
  camera->AddComponent<Camera>();
}

TEST_F(RenderGl, ASpunMeshIsDrawnAsItsTurnedTransformWouldBe) {
  Start([] { FlatBox(Turn::None); });
  const PixelImage still = Frame(40);
  Start([] { FlatBox(Turn::Transform); });
  const PixelImage turned = Frame(40);
  Start([] { FlatBox(Turn::Spin); });
  const PixelImage spun = Frame(40);
  const glm::quat rest = GameObject::Find("Coin")->transform()->localRotation();

  EXPECT_GT(Difference(still, turned), 1.0) << "two thirds of a second turn it a good way";
  EXPECT_LT(Difference(spun, turned), 0.2) << "the spin draws what the turned transform shows";
  EXPECT_LT(glm::length(glm::vec4(rest.x, rest.y, rest.z, rest.w) -
                        glm::vec4(QuatFromEuler(kTilt).x, QuatFromEuler(kTilt).y,
                                  QuatFromEuler(kTilt).z, QuatFromEuler(kTilt).w)),
            1e-5f)
      << "the transform itself is left as it was";
}

}  // namespace
}  // namespace lw
