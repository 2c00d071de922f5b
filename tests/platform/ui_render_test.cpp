// The OpenGL UI pass under Xvfb: a filled bar, a radial fill of a code-made sprite and
// DejaVu text are drawn over the cameras' picture, in GLSL 3.30 and GLSL ES 3.00.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/assets.h"
#include "platform/ui/text_metrics.h"
#include "render_fixture.h"
#include "ui_render_scene.h"

namespace lw {
namespace {

using rendertest::GlFixture;
using rendertest::PixelAt;

// (x, y) with y up from the bottom, as the UI places things.
glm::ivec3 At(const PixelImage& image, int x, int y) {
  return PixelAt(image, x, image.height - 1 - y);
}

void ExpectUi(const PixelImage& image) {
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 180);
  EXPECT_EQ(At(image, 80, 40), glm::ivec3(255, 0, 0)) << "the filled half of the bar";
  EXPECT_EQ(At(image, 240, 40), glm::ivec3(0, 0, 0)) << "beyond the fill";
  const glm::ivec3 filled = At(image, 265, 135), empty = At(image, 235, 105);
  EXPECT_GT(filled.y, 200) << "the quarter clockwise from the top";
  EXPECT_EQ(empty, glm::ivec3(0, 0, 0));
  EXPECT_EQ(At(image, 235, 135), glm::ivec3(0, 0, 0)) << "before the fill's start";

  if (!std::filesystem::exists(lw::Assets::folder() / lw::kUiFontFiles[1])) return;
  int lit = 0, dark = 0;
  for (int y = 100; y < 170; ++y) {
    for (int x = 10; x < 200; ++x) {
      const glm::ivec3 p = At(image, x, y);
      if (p.x > 200 && p.y > 200 && p.z > 200) ++lit;
      if (p == glm::ivec3(0, 0, 0)) ++dark;
    }
  }
  EXPECT_GT(lit, 300) << "the letters are drawn";
  EXPECT_GT(dark, 3000) << "between and around them the picture shows";
  // Centred on the rect's height: capitals from the baseline near y 121 to about 150.
  int outside = 0;
  for (int x = 10; x < 200; ++x) {
    for (int y : {100, 105, 112, 158, 164, 169}) outside += At(image, x, y).x > 100;
  }
  EXPECT_EQ(outside, 0);
}

class UiRenderGl : public GlFixture {};

TEST_F(UiRenderGl, ACanvasWithTextAndFilledImagesIsDrawnOverTheScene) {
  Start(uitest::BuildUiRenderScene);
  ExpectUi(Frame());
  // A capture at twice the size lays the UI out for the screen and scales it up.
  const PixelImage twice = Frame(1, 2);
  ASSERT_EQ(twice.width, 640);
  EXPECT_EQ(PixelAt(twice, 160, 359 - 80), glm::ivec3(255, 0, 0));
  EXPECT_EQ(PixelAt(twice, 480, 359 - 80), glm::ivec3(0, 0, 0));
}

// A picture whose sides are not powers of two is shown whole, to its very edges: its last
// column is not thinned or tinted by what lies beyond it in its texture.
TEST_F(UiRenderGl, APictureOfAnySizeShowsAllOfItToItsEdges) {
  Start(uitest::BuildStripesScene);
  const PixelImage image = Frame();
  for (int y : {41, 90, 138}) {
    SCOPED_TRACE("y " + std::to_string(y));
    EXPECT_EQ(At(image, 11, y), glm::ivec3(255, 0, 0));
    const glm::ivec3 middle = At(image, 160, y);
    EXPECT_TRUE(middle.x < 8 && middle.y > 247 && middle.z < 8)
        << middle.x << " " << middle.y << " " << middle.z;
    EXPECT_EQ(At(image, 308, y), glm::ivec3(0, 0, 255));
  }
  EXPECT_EQ(At(image, 160, 150), glm::ivec3(0, 0, 0)) << "above it";
}

class UiRenderGles : public GlFixture {
 protected:
  void SetUp() override {
    gles_ = true;
    GlFixture::SetUp();
  }
};

TEST_F(UiRenderGles, TheUiShadersCompileAsGlslEs3AndDraw) {
  Start(uitest::BuildUiRenderScene);
  ExpectUi(Frame());
}

}  // namespace
}  // namespace lw
