// The VR eyes as the window shows them: drawn side by side at the render scale and passed
// through the lens straight into the window (both eyes in one draw when they share the
// lens), against each eye in an image of its own, lensed into the scaled frame that is
// then scaled to the window.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/gl_resources.h"
#include "platform/render/image_effect.h"
#include "platform/render/quality.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_visuals.h"
#include "render_fixture.h"

namespace lw {
namespace {

using rendertest::Difference;
using rendertest::GlFixture;
using rendertest::PixelAt;

// The window's back buffer as the frame left it (before it is shown), top row first.
PixelImage WindowPixels(int width, int height) {
  PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  PixelImage flipped = image;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(image.rgba.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                flipped.rgba.data() + static_cast<std::size_t>(y) * row);
  }
  return flipped;
}

void AddBox(glm::vec3 at, glm::vec3 size, glm::vec4 color) {
  GameObject* go = NewGameObject("Box");
  go->transform()->SetPosition(at);
  go->transform()->SetLocalScale(size);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = "test_box";
  r->color = color;
}

// A lit street of boxes seen by two eyes, each through a lens: one material for both
// (as the game has it), or one each with different strengths.
void Eyes(bool oneLens) {
  RenderSettings::Reset();
  GameObject* sun = NewGameObject("Sun");
  sun->transform()->SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>()->type = LightType::Directional;
  AddBox({0, -0.5f, 100}, {40, 1, 240}, {0.3f, 0.3f, 0.32f, 1});
  for (int i = 0; i < 8; ++i) {
    AddBox({i % 2 ? 3.0f : -3.0f, 1.5f, 6.0f + 5.0f * static_cast<float>(i)}, {2, 3, 2},
           {0.8f, 0.3f + 0.08f * static_cast<float>(i), 0.2f, 1});
  }
  const auto shared = MakeLensCorrectionMaterial();
  for (int eye = 0; eye < 2; ++eye) {
    GameObject* go = NewGameObject(eye == 0 ? "LeftEye" : "RightEye");
    // Far apart, so that an eye showing the other's picture would show.
    go->transform()->SetPosition({eye == 0 ? -1.5f : 1.5f, 2, -4});
    go->transform()->SetEulerAngles({8, 0, 0});
    auto* camera = go->AddComponent<Camera>();
    camera->rect = {eye * 0.5f, 0, 0.5f, 1};
    camera->depth = static_cast<float>(eye);
    go->AddComponent<MaterialEffect>()->material =
        oneLens ? shared : MakeLensCorrectionMaterial(eye == 0 ? 0.55f : 0.3f, 0.55f);
  }
}

class RenderLens : public GlFixture {
 protected:
  // One frame of the eyes with a renderer of its own; the window's pixels.
  PixelImage Drawn(bool eyesAtLensSize, bool oneLens, int quality) {
    world_.reset();
    Renderer::Install(nullptr);
    renderer_ = std::make_unique<GlRenderer>(GlRendererOptions{gles_, eyesAtLensSize});
    EXPECT_TRUE(renderer_->ok());
    Renderer::Install(renderer_.get());
    Start([oneLens] { Eyes(oneLens); });
    QualitySettings::SetQualityLevel(quality);  // a new engine starts at the default
    world_->Step(1);
    return WindowPixels(kWidth, kHeight);
  }
};

struct LensCase {
  int quality;  // Low (half scale), Lower, Medium (full), High (multisampled)
  bool oneLens;
  double most;  // mean difference per channel allowed (0..255)
};

TEST_F(RenderLens, TheEyesLensedStraightIntoTheWindowShowWhatTheScaledFrameShowed) {
  for (const LensCase& c :
       {LensCase{0, true, 2.0}, LensCase{1, true, 2.0}, LensCase{3, true, 0.5},
        LensCase{5, true, 0.5}, LensCase{0, false, 2.0}, LensCase{3, false, 0.5}}) {
    SCOPED_TRACE(testing::Message() << "quality " << c.quality << (c.oneLens ? " one lens" : ""));
    const PixelImage before = Drawn(false, c.oneLens, c.quality);
    const PixelImage now = Drawn(true, c.oneLens, c.quality);
    ASSERT_EQ(now.width, kWidth);
    EXPECT_LT(Difference(before, now), c.most);
    const int half = kWidth / 2;
    for (int eye = 0; eye < 2; ++eye) {
      SCOPED_TRACE(eye == 0 ? "left eye" : "right eye");
      const int x0 = eye * half;
      // Outside the lens black, the middle the street, neither bleeding into the other eye.
      for (glm::ivec2 p :
           {glm::ivec2(x0 + 1, 1), glm::ivec2(x0 + half - 2, kHeight - 2),
            glm::ivec2(x0 + 1, kHeight / 2), glm::ivec2(x0 + half - 2, kHeight / 2)}) {
        EXPECT_EQ(PixelAt(now, p.x, p.y), glm::ivec3(0)) << p.x << "," << p.y;
      }
      const glm::ivec3 centre = PixelAt(now, x0 + half / 2, kHeight / 2);
      EXPECT_GT(centre.x + centre.y + centre.z, 30);
      EXPECT_LE(glm::length(glm::vec3(centre - PixelAt(before, x0 + half / 2, kHeight / 2))),
                12.0f);
    }
  }
}

}  // namespace
}  // namespace lw
