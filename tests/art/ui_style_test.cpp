// The UI style's widgets as a player meets them: a scroll bar shows only while there is
// something to scroll, a chosen option's ring follows the choice, and titles and numbers
// are set in the display face (installed by scripts/setup.sh), not its fallback.
#include "art/ui_style.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_elements.h"
#include "testkit/test_world.h"

namespace {

namespace style = art::style;

class UiStyleTest : public ::testing::Test {
 protected:
  void Build(const std::function<void()>& build) {
    world.engine().BeginBuild();
    build();
    world.engine().EndBuild();
  }
  lw::testkit::TestWorld world;
};

TEST_F(UiStyleTest, AScrollBarShowsOnlyWhileThereIsSomethingToScroll) {
  lw::Scrollbar* bar = nullptr;
  Build([&] {
    lw::GameObject* root = lw::ui_build::Node("Root", nullptr);
    bar = style::Scrollbar("Bar", root->transform(), {0, 0}, {1, 0.1f},
                           lw::ScrollbarDirection::LeftToRight);
  });
  auto* track = bar->GetComponent<lw::Image>();
  auto* handle = bar->handleRect->gameObject()->GetComponent<lw::Image>();
  const struct {
    float size;
    bool shown;
  } cases[] = {{0.4f, true}, {1.0f, false}, {0.99f, true}, {1.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    bar->SetSize(c.size);
    world.Step();
    EXPECT_EQ(track->enabled(), c.shown);
    EXPECT_EQ(handle->enabled(), c.shown);
    EXPECT_EQ(bar->interactable, c.shown) << "a hidden bar takes no drags";
  }
}

TEST_F(UiStyleTest, TheSelectionRingFollowsTheChoice) {
  lw::Button* a = nullptr;
  Build([&] {
    lw::GameObject* root = lw::ui_build::Node("Root", nullptr);
    a = style::Button("A", root->transform(), {0.5f, 0.5f}, {0, 0}, {200, 60}, style::Caption("A"),
                      style::Tone::Quiet);
  });
  EXPECT_EQ(a->transform()->Find("Selected"), nullptr) << "no ring until one is asked for";
  style::SetSelected(a->gameObject(), true);
  lw::Transform* ring = a->transform()->Find("Selected");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->gameObject()->activeSelf());
  style::SetSelected(a->gameObject(), false);
  EXPECT_FALSE(ring->gameObject()->activeSelf());
  style::SetSelected(a->gameObject(), true);
  EXPECT_EQ(a->transform()->Find("Selected"), ring) << "one ring, shown again";
}

TEST_F(UiStyleTest, TitlesAndNumbersUseTheDisplayFace) {
  if (!lw::TextMetrics::available()) GTEST_SKIP() << "no DejaVu fonts on this machine";
  for (style::Role role : {style::Role::Title, style::Role::Heading, style::Role::Number}) {
    EXPECT_EQ(style::LookOf(role).face, lw::FontStyle::Display);
  }
  EXPECT_EQ(lw::TextMetrics::FaceInUse(lw::kUiFaceDisplay), lw::kUiFaceDisplay)
      << lw::kUiFontFiles[lw::kUiFaceDisplay] << " is missing: run scripts/setup.sh";
  // Drawn in its own face: the same figures measure differently from DejaVu Sans Bold.
  const lw::TextStyle bold{40, true, false, 1.0f, false};
  lw::TextStyle display = bold;
  display.display = true;
  EXPECT_NE(lw::TextMetrics::Measure("2147483647", display, 0).x,
            lw::TextMetrics::Measure("2147483647", bold, 0).x);
}

}  // namespace
