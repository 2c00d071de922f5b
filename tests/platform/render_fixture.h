// Shared by the display tests: the display (the one set, or an Xvfb this test program
// starts once and stops at exit), and a fixture with a small hidden window, the OpenGL
// renderer and a test world it draws. Tests skip, saying why, where no display, window or
// GL context can be had.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh_registry.h"
#include "platform/render/screenshot.h"
#include "platform/window/window.h"
#include "testkit/test_world.h"
#include "testkit/virtual_display.h"

namespace lw::rendertest {

inline VirtualDisplay& Display() {
  static VirtualDisplay display;
  return display;
}

// LEANWAY_GLES=1 runs the display tests on an OpenGL ES 3.0 context (as `leanway --gles`
// does); a window that cannot be had then fails them instead of skipping.
inline bool GlesWanted() {
  const char* env = std::getenv("LEANWAY_GLES");
  return env && std::string(env) == "1";
}

// Skips (or, when GLES was asked for, fails) the test when the window did not open.
#define LW_NEED_WINDOW(window)                                                              \
  do {                                                                                      \
    if (!(window).ok()) {                                                                   \
      if (::lw::rendertest::GlesWanted()) FAIL() << "no GLES window: " << (window).error(); \
      GTEST_SKIP() << "no window: " << (window).error();                                    \
    }                                                                                       \
  } while (0)

// A unit cube (white, fully tinted) registered as "test_box".
inline void RegisterTestBox() {
  MeshData m;
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(n, u);
    const glm::vec3 c = n * 0.5f;
    glm::vec3 p[4] = {c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f,
                      c - u * 0.5f + v * 0.5f};
    if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), n) < 0) std::swap(p[1], p[3]);
    for (int i : {0, 1, 2, 0, 2, 3}) {
      Vertex vert;
      vert.position = p[i];
      vert.normal = n;
      vert.color = {255, 255, 255, 255};
      m.vertices.push_back(vert);
    }
  }
  MeshLibrary::Register("test_box", std::move(m));
}

inline glm::ivec3 PixelAt(const PixelImage& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// Mean absolute difference per channel of two images of the same size (0..255).
inline double Difference(const PixelImage& a, const PixelImage& b) {
  if (a.width != b.width || a.height != b.height || a.empty()) return 255;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
  return sum / static_cast<double>(a.rgba.size());
}

class GlFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  void SetUp() override {
    if (!Display().available()) GTEST_SKIP() << "no display: " << Display().why();
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.gles = gles_;
    window_ = std::make_unique<Window>(options);
    LW_NEED_WINDOW(*window_);
    GlRendererOptions rendering;
    rendering.gles = gles_;
    Window* window = window_.get();
    rendering.context = [window] { return window->contextGeneration(); };
    renderer_ = std::make_unique<GlRenderer>(rendering);
    ASSERT_TRUE(renderer_->ok()) << "the renderer starts";
    Renderer::Install(renderer_.get());
    RegisterTestBox();
  }

  void TearDown() override {
    world_.reset();
    if (renderer_ && Renderer::current() == renderer_.get()) Renderer::Install(nullptr);
    renderer_.reset();
    window_.reset();
  }

  // A world with one scene built by `build`, loaded, drawn by the renderer.
  void Start(std::function<void()> build) {
    world_ = std::make_unique<testkit::TestWorld>(
        std::vector<SceneDef>{{"Test", [build] { return std::vector<SceneStep>{build}; }}});
    world_->engine().AddSystem(renderer_.get());
    ASSERT_TRUE(world_->Load("Test"));
  }

  // Runs frames, then draws the scene as it is into a PNG and reads it back.
  PixelImage Frame(int frames = 1, int superSize = 1) {
    world_->Step(frames);
    window_->Present();
    const std::filesystem::path file = temp_ / ("frame" + std::to_string(shot_++) + ".png");
    EXPECT_TRUE(renderer_->SaveScreenshot(file, superSize));
    return ReadPng(file);
  }

  bool gles_ = GlesWanted();
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<testkit::TestWorld> world_;
  testkit::TempFolder temp_;
  int shot_ = 0;
};

}  // namespace lw::rendertest
