// A ride scene through the OpenGL renderer under Xvfb: the frame is not blank and changes
// as the bike rides on; in VR mode both halves are drawn and the lens correction blacks
// out their outer edges while their centres show the road.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/render/gl_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render_fixture.h"
#include "platform/window/window.h"
#include "ride_scene_fixture.h"

namespace {

using lw::rendertest::Difference;
using lw::rendertest::Display;
using lw::rendertest::PixelAt;

class RideRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Display().available()) GTEST_SKIP() << "no display: " << Display().why();
    lw::WindowOptions options;
    options.width = 320;
    options.height = 180;
    options.hidden = true;
    options.gles = lw::rendertest::GlesWanted();
    window_ = std::make_unique<lw::Window>(options);
    LW_NEED_WINDOW(*window_);
    renderer_ = std::make_unique<lw::GlRenderer>(lw::GlRendererOptions{options.gles});
    ASSERT_TRUE(renderer_->ok());
    lw::Renderer::Install(renderer_.get());
  }
  void TearDown() override {
    ride_.reset();
    if (renderer_ && lw::Renderer::current() == renderer_.get()) lw::Renderer::Install(nullptr);
    renderer_.reset();
    window_.reset();
  }

  void Ride(const std::string& scene, bool vr) {
    ride_ = std::make_unique<ridetest::RideScene>(scene, vr, false, renderer_.get());
    ASSERT_TRUE(ride_->loaded());
  }

  lw::PixelImage Frame(int frames) {
    ride_->world().Step(frames);
    window_->Present();
    const auto file = temp_ / ("frame" + std::to_string(shot_++) + ".png");
    EXPECT_TRUE(renderer_->SaveScreenshot(file));
    return lw::ReadPng(file);
  }

  // Mean brightness of a block of the image.
  static double Brightness(const lw::PixelImage& image, int x0, int y0, int w, int h) {
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        const glm::ivec3 p = PixelAt(image, x, y);
        sum += (p.x + p.y + p.z) / 3.0;
      }
    }
    return sum / (w * h);
  }

  // How many distinct colours (coarsely) a block holds: a blank or flat frame has one.
  static int Variety(const lw::PixelImage& image) {
    std::set<int> seen;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 7) {
      seen.insert((image.rgba[i] / 16) << 8 | (image.rgba[i + 1] / 16) << 4 |
                  image.rgba[i + 2] / 16);
    }
    return static_cast<int>(seen.size());
  }

  std::unique_ptr<lw::Window> window_;
  std::unique_ptr<lw::GlRenderer> renderer_;
  std::unique_ptr<ridetest::RideScene> ride_;
  lw::testkit::TempFolder temp_;
  int shot_ = 0;
};

TEST_F(RideRender, ARideFrameIsNotBlankAndChangesWhileRiding) {
  Ride("Level1", false);
  const lw::PixelImage first = Frame(60);
  ASSERT_FALSE(first.empty());
  EXPECT_GT(Variety(first), 20) << "sky, road, bike and scenery";
  const lw::PixelImage later = Frame(90);
  EXPECT_GT(Difference(first, later), 2.0) << "the ride moves on";
  EXPECT_GT(renderer_->stats().meshes, 40);
}

TEST_F(RideRender, VrModeDrawsBothHalvesAndTheLensMasksTheirOuterEdges) {
  Ride("Level2", true);
  const lw::PixelImage image = Frame(60);
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(renderer_->stats().cameras, 2);
  EXPECT_EQ(renderer_->stats().effectPasses, 2);
  const int w = image.width, h = image.height, half = w / 2;
  for (int eye = 0; eye < 2; ++eye) {
    SCOPED_TRACE(eye == 0 ? "left" : "right");
    const int x0 = eye * half;
    // The corners fall outside the lens and stay black; the middle shows the ride.
    EXPECT_LT(Brightness(image, x0, 0, 6, 6), 3);
    EXPECT_LT(Brightness(image, x0 + half - 6, h - 6, 6, 6), 3);
    EXPECT_GT(Brightness(image, x0 + half / 2 - 10, h / 2 - 10, 20, 20), 20);
  }
}

}  // namespace
