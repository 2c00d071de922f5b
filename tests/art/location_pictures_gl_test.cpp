// A location's picture through the OpenGL renderer: each of the four is a real picture
// (many colours, not the sky alone) and differs from the others; drawing one leaves the
// running scene as it was: its RenderSettings, its frame (the picture's world is gone from
// it) and the frame count. The null renderer draws none.
#include <gtest/gtest.h>

#include <set>

#include "art/location_pictures.h"
#include "platform/core/game_object.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_visuals.h"
#include "platform/render_fixture.h"

namespace {

using lw::rendertest::Difference;

int Variety(const lw::PixelImage& image) {
  std::set<int> seen;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    seen.insert((image.rgba[i] / 16) << 8 | (image.rgba[i + 1] / 16) << 4 | image.rgba[i + 2] / 16);
  }
  return static_cast<int>(seen.size());
}

class LocationPictureGl : public lw::rendertest::GlFixture {};

TEST_F(LocationPictureGl, EachLocationIsDrawnApartFromTheRunningScene) {
  Start([] {
    lw::GameObject* eye = lw::NewGameObject("Eye");
    eye->AddComponent<lw::Camera>()->backgroundColor = {0.9f, 0.1f, 0.1f, 1};
    lw::RenderSettings::current().skybox = false;  // the scene's frame: flat red
  });
  const lw::RenderSettings::Values before = lw::RenderSettings::current();
  const lw::PixelImage frameBefore = Frame();
  const auto frames = renderer_->stats().frames;

  std::vector<lw::PixelImage> pictures;
  for (int i = 0; i < 4; ++i) {
    pictures.push_back(art::DrawLocationPicture(i, 160, 90));
    ASSERT_EQ(pictures.back().width, 160) << i;
    ASSERT_EQ(pictures.back().height, 90) << i;
    EXPECT_GT(Variety(pictures.back()), 40) << "location " << i << " shows more than a sky";
  }
  for (int i = 0; i < 4; ++i) {
    for (int j = i + 1; j < 4; ++j) EXPECT_GT(Difference(pictures[i], pictures[j]), 8) << i << j;
  }

  EXPECT_EQ(renderer_->stats().frames, frames);
  EXPECT_EQ(lw::RenderSettings::current().skybox, before.skybox);
  EXPECT_EQ(lw::RenderSettings::current().fogColor, before.fogColor);
  EXPECT_EQ(lw::RenderSettings::current().skyTop, before.skyTop);
  EXPECT_EQ(lw::GameObject::Find("LocationPictureStudio"), nullptr);
  EXPECT_LT(Difference(Frame(), frameBefore), 1) << "the next frame is the scene's own again";
}

TEST(LocationPictureNull, TheNullRendererDrawsNoPicture) {
  lw::NullRenderer null;
  lw::Renderer::Install(&null);
  lw::testkit::TestWorld world;
  EXPECT_TRUE(art::DrawLocationPicture(0, 160, 90).empty());
  lw::Renderer::Install(nullptr);
}

}  // namespace
