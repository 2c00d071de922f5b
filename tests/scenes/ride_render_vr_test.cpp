// A VR ride through the OpenGL renderer under Xvfb, looked at as a viewer's lenses see
// it: each eye's picture is a circle in pixels (not stretched by the eye's proportions),
// every overlay of the ride (the display, the crash tint, "RIDE OVER") sits on its eye's
// lens, the same in both eyes, and nothing is drawn on the black around the lenses —
// while riding, after a crash, at the ride's end and in the ride that restarts after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/input/key_code.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/image_effect.h"
#include "platform/render/screenshot.h"
#include "platform/render_fixture.h"
#include "platform/window/window.h"
#include "ride/game_play_manager.h"
#include "ride_scene_fixture.h"

namespace {

using lw::rendertest::Display;
using lw::rendertest::PixelAt;

constexpr int kWidth = 640;  // two eyes of 320 x 360
constexpr int kHeight = 360;

// A pixel box, edges included; empty while max < min.
struct Box {
  int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
  void Add(int x, int y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  bool empty() const { return maxX < minX; }
  int width() const { return maxX - minX + 1; }
  int height() const { return maxY - minY + 1; }
  glm::vec2 centre() const { return {(minX + maxX + 1) * 0.5f, (minY + maxY + 1) * 0.5f}; }
};

// One eye's half of the frame and its lens circle (pixel edges as coordinates).
struct Eye {
  int x0 = 0;
  glm::vec2 centre{0};
  float radius = 0;
  const char* name = "";
};

Eye EyeOf(int e) {
  const int half = kWidth / 2;
  return {e * half,
          {e * half + half * 0.5f, kHeight * 0.5f},
          lw::LensVisibleRadius() * std::min(half, kHeight),
          e == 0 ? "left eye" : "right eye"};
}

int Brightest(glm::ivec3 p) { return std::max({p.x, p.y, p.z}); }

float From(const Eye& eye, int x, int y) {
  return glm::length(glm::vec2(x + 0.5f, y + 0.5f) - eye.centre);
}

// Where the eye's half of the image is not black.
Box Lit(const lw::PixelImage& image, const Eye& eye) {
  Box box;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = eye.x0; x < eye.x0 + kWidth / 2; ++x) {
      if (Brightest(PixelAt(image, x, y)) > 6) box.Add(x, y);
    }
  }
  return box;
}

// Where two images of the same moment differ in the eye's half (an overlay shown in one).
Box Changed(const lw::PixelImage& with, const lw::PixelImage& without, const Eye& eye) {
  Box box;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = eye.x0; x < eye.x0 + kWidth / 2; ++x) {
      const glm::ivec3 d = glm::abs(PixelAt(with, x, y) - PixelAt(without, x, y));
      if (std::max({d.x, d.y, d.z}) > 20) box.Add(x, y);
    }
  }
  return box;
}

// Pixels of the eye's half outside its lens circle (a pixel of edge smoothing allowed)
// that are not black.
int LitOutsideTheLens(const lw::PixelImage& image, const Eye& eye) {
  int lit = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = eye.x0; x < eye.x0 + kWidth / 2; ++x) {
      if (From(eye, x, y) > eye.radius + 1.5f && Brightest(PixelAt(image, x, y)) > 3) ++lit;
    }
  }
  return lit;
}

class VrRideRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Display().available()) GTEST_SKIP() << "no display: " << Display().why();
    lw::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.gles = lw::rendertest::GlesWanted();
    window_ = std::make_unique<lw::Window>(options);
    LW_NEED_WINDOW(*window_);
    renderer_ = std::make_unique<lw::GlRenderer>(lw::GlRendererOptions{options.gles});
    ASSERT_TRUE(renderer_->ok());
    lw::Renderer::Install(renderer_.get());
    ride_ = std::make_unique<ridetest::RideScene>("Level2", true, false, renderer_.get());
    ASSERT_TRUE(ride_->loaded());
  }
  void TearDown() override {
    ride_.reset();
    if (renderer_ && lw::Renderer::current() == renderer_.get()) lw::Renderer::Install(nullptr);
    renderer_.reset();
    window_.reset();
  }

  // Rides `frames` frames on, then draws the scene as it is.
  lw::PixelImage Frame(int frames = 0) {
    ride_->world().Step(frames);
    window_->Present();
    const auto file = temp_ / ("frame" + std::to_string(shot_++) + ".png");
    EXPECT_TRUE(renderer_->SaveScreenshot(file));
    return lw::ReadPng(file);
  }

  // The same moment with `overlay` shown and hidden.
  std::pair<lw::PixelImage, lw::PixelImage> WithAndWithout(lw::GameObject* overlay) {
    EXPECT_NE(overlay, nullptr);
    if (!overlay) return {};
    EXPECT_TRUE(overlay->activeInHierarchy());
    lw::PixelImage with = Frame();
    overlay->SetActive(false);
    lw::PixelImage without = Frame();
    overlay->SetActive(true);
    return {std::move(with), std::move(without)};
  }

  // The ride's VR display, in both eyes, on the lens below its centre, inside its circle.
  void ExpectTheDisplayOnTheLenses() {
    GamePlayManager* run = GamePlayManager::Instance();
    ASSERT_NE(run, nullptr);
    const auto [with, without] = WithAndWithout(run->vrGameControllerGO.get());
    glm::vec2 offset[2];
    for (int e = 0; e < 2; ++e) {
      const Eye eye = EyeOf(e);
      SCOPED_TRACE(eye.name);
      const Box box = Changed(with, without, eye);
      ASSERT_FALSE(box.empty());
      offset[e] = box.centre() - eye.centre;
      EXPECT_NEAR(offset[e].x, 0, 1.5) << "centred across the lens";
      EXPECT_GT(offset[e].y, 0) << "below the centre, the road ahead stays clear";
      for (int y : {box.minY, box.maxY}) {
        for (int x : {box.minX, box.maxX}) EXPECT_LT(From(eye, x, y), eye.radius);
      }
      EXPECT_EQ(LitOutsideTheLens(with, eye), 0);
    }
    EXPECT_NEAR(offset[0].x, offset[1].x, 1) << "the same place in both eyes: they fuse";
    EXPECT_NEAR(offset[0].y, offset[1].y, 1);
  }

  void Crash() {
    ride_->world().input().SetKey(lw::KeyCode::F, true);
    ride_->world().Step();
    ride_->world().input().SetKey(lw::KeyCode::F, false);
  }

  std::unique_ptr<lw::Window> window_;
  std::unique_ptr<lw::GlRenderer> renderer_;
  std::unique_ptr<ridetest::RideScene> ride_;
  lw::testkit::TempFolder temp_;
  int shot_ = 0;
};

TEST_F(VrRideRender, EachEyesPictureIsARoundLensWithTheDisplayOnIt) {
  Frame(60);
  GamePlayManager* run = GamePlayManager::Instance();
  ASSERT_NE(run, nullptr);
  run->vrGameControllerGO->SetActive(false);
  const lw::PixelImage picture = Frame();
  run->vrGameControllerGO->SetActive(true);
  for (int e = 0; e < 2; ++e) {
    const Eye eye = EyeOf(e);
    SCOPED_TRACE(eye.name);
    // 2 x 0.435 x 320 = 278 pixels across and as many high (an eye of 320 x 360).
    const Box lit = Lit(picture, eye);
    ASSERT_FALSE(lit.empty());
    EXPECT_NEAR(lit.width(), lit.height(), 3) << "a circle, not an ellipse";
    EXPECT_NEAR(lit.width(), 2 * eye.radius, 3);
    EXPECT_NEAR(lit.centre().x, eye.centre.x, 1.5);
    EXPECT_NEAR(lit.centre().y, eye.centre.y, 1.5);
    EXPECT_EQ(LitOutsideTheLens(picture, eye), 0);
    // The round edge itself: lit just inside along the diagonals, black just outside.
    for (glm::vec2 d : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)}) {
      const glm::vec2 inside = eye.centre + glm::normalize(d) * (eye.radius - 4);
      EXPECT_GT(Brightest(PixelAt(picture, int(inside.x), int(inside.y))), 6)
          << "inside the lens at " << inside.x << "," << inside.y;
    }
  }
  ExpectTheDisplayOnTheLenses();
}

// How much redder than green a pixel high in the eye's lens (the sky) is.
int SkyRedness(const lw::PixelImage& image, const Eye& eye) {
  const glm::ivec3 p = PixelAt(image, int(eye.centre.x), int(eye.centre.y) - 110);
  return p.x - p.y;
}

TEST_F(VrRideRender, ACrashTintsOnlyTheLensesAndRideOverSitsOnTheirCentresThenTheRideRestarts) {
  const lw::PixelImage riding = Frame(60);
  Crash();
  const lw::PixelImage crashed = Frame(30);
  GamePlayManager* run = GamePlayManager::Instance();
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(run->healthImage && run->healthImage->activeInHierarchy());
  const auto [tinted, plain] = WithAndWithout(run->healthImage.get());
  for (int e = 0; e < 2; ++e) {
    const Eye eye = EyeOf(e);
    SCOPED_TRACE(eye.name);
    EXPECT_EQ(LitOutsideTheLens(crashed, eye), 0) << "the tint stays off the black";
    const glm::ivec3 centre = PixelAt(tinted, int(eye.centre.x), int(eye.centre.y) - 40);
    const glm::ivec3 before = PixelAt(plain, int(eye.centre.x), int(eye.centre.y) - 40);
    EXPECT_GT(centre.x - centre.y, before.x - before.y + 40) << "red over the lens";
    const Box tint = Changed(tinted, plain, eye);
    ASSERT_FALSE(tint.empty());
    EXPECT_GT(tint.width(), 2 * eye.radius - 24) << "over the whole lens";
    EXPECT_NEAR(tint.centre().x, eye.centre.x, 2);
    EXPECT_NEAR(tint.centre().y, eye.centre.y, 2);
  }

  // The crash's wait ends the VR run: "RIDE OVER" in each eye, on its lens centre.
  ride_->world().StepSeconds(3.1);
  ASSERT_TRUE(run->endDialog_VR && run->endDialog_VR->activeInHierarchy());
  const auto [over, without] = WithAndWithout(run->endDialog_VR.get());
  for (int e = 0; e < 2; ++e) {
    const Eye eye = EyeOf(e);
    SCOPED_TRACE(eye.name);
    const Box box = Changed(over, without, eye);
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.centre().x, eye.centre.x, 1.5) << "centred on the lens";
    EXPECT_NEAR(box.centre().y, eye.centre.y, 1.5);
    EXPECT_GT(box.width(), 150);
    EXPECT_EQ(LitOutsideTheLens(over, eye), 0);
  }

  // Two seconds later the ride starts again, its display on the lenses as before.
  const lw::Ref<GamePlayManager> ended = run;
  ride_->world().StepSeconds(2.5);
  EXPECT_FALSE(ended) << "the scene was loaded again";
  GamePlayManager* again = GamePlayManager::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->endDialog_VR->activeInHierarchy()) << "a fresh ride";
  const lw::PixelImage restarted = Frame(30);
  for (int e = 0; e < 2; ++e) {
    EXPECT_NEAR(SkyRedness(restarted, EyeOf(e)), SkyRedness(riding, EyeOf(e)), 20)
        << "the new ride's lenses are clear of the crash's tint";
  }
  ExpectTheDisplayOnTheLenses();
}

}  // namespace
