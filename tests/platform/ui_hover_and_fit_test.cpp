// Two things the UI does for every screen: the mouse's hover state on selectables (a
// brighter tint, a faint frame on a clear face, nothing for fingers or a mouse that never
// moved), and texts that shrink to fit their rects instead of running over them.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/text_metrics.h"
#include "ui_fixture.h"

namespace lw::uitest {
namespace {

class UiHoverTest : public UiFixture {
 protected:
  // The drawn colour of `image`, and how many highlight frames are drawn.
  glm::vec4 Drawn(const Image* image) {
    for (const UiDrawItem& item : CollectUiDrawList(800, 600)) {
      if (item.kind == UiDrawItem::Kind::Quad && item.sprite == image->sprite.name)
        return item.color;
    }
    return glm::vec4(-1.0f);
  }
  int Frames() {
    int n = 0;
    for (const UiDrawItem& item : CollectUiDrawList(800, 600))
      n += item.kind == UiDrawItem::Kind::Highlight ? 1 : 0;
    return n;
  }
};

TEST_F(UiHoverTest, TheMouseOverAButtonBrightensItAndAClearFaceGetsAFaintFrame) {
  Canvas* canvas = MakeCanvas();
  Button* blue = MakeButton("Blue", canvas, {200, 300});
  auto* face = blue->GetComponent<Image>();
  face->sprite = Sprite{"Blue"};
  face->color = {0.2f, 0.4f, 0.8f, 1};
  Button* clear = MakeButton("Clear", canvas, {600, 300});
  clear->GetComponent<Image>()->color = {0, 0, 0, 0};
  world.Step();
  const glm::vec4 normal = Drawn(face);

  // A mouse that never moved (a headless run, a phone) hovers nothing, not even what lies
  // under the origin; nor does the first place the pointer is found at (a window opening
  // under it).
  Button* corner = MakeButton("Corner", canvas, {50, 50}, {120, 120});
  world.Step(3);
  EXPECT_FALSE(corner->isHovered());
  MouseMove({200, 300});
  EXPECT_FALSE(blue->isHovered());

  MouseMove({201, 300});
  EXPECT_TRUE(blue->isHovered());
  const glm::vec4 hovered = Drawn(face);
  EXPECT_GT(hovered.z, normal.z + 0.05f) << "brighter";
  EXPECT_NEAR(hovered.w, normal.w, 1e-6f);
  EXPECT_EQ(Frames(), 0) << "a coloured face needs no frame";

  // Held down it is pressed, not hovered.
  MouseDown({201, 300});
  EXPECT_FALSE(blue->isHovered());
  MouseUp({201, 300});

  MouseMove({600, 300});
  EXPECT_FALSE(blue->isHovered());
  EXPECT_LT(Drawn(face).z, hovered.z) << "back to its plain (here: selected) tint";
  EXPECT_TRUE(clear->isHovered());
  EXPECT_EQ(Frames(), 1) << "a clear face shows the hover by a frame";

  MouseMove({400, 500});
  EXPECT_FALSE(clear->isHovered());
  EXPECT_EQ(Frames(), 0);

  // A finger on the screen hovers nothing.
  MouseMove({200, 300});
  ASSERT_TRUE(blue->isHovered());
  const int finger = world.input().TouchDown(600, 500);
  world.Step();
  EXPECT_FALSE(blue->isHovered());
  world.input().TouchUp(finger, 600, 500);
  world.Step();
}

TEST_F(UiHoverTest, ATextTooBigForItsRectShrinksToFitAndOneThatFitsKeepsItsSize) {
  if (!TextMetrics::available()) GTEST_SKIP() << "no DejaVu fonts on this machine";
  Canvas* canvas = MakeCanvas();
  struct Case {
    const char* text;
    glm::vec2 size;
    bool wrap;
    bool fit;   // resizeTextForBestFit
    int drawn;  // expected size: 0 = smaller than 30 and fitting, else exactly
  };
  const Case cases[] = {
      {"Night Highway", {400, 60}, true, true, 30},    // fits as it is
      {"Night Highway", {150, 50}, false, true, 0},    // one line, too wide: shrinks
      {"Night Highway", {150, 50}, true, true, 0},     // two lines too tall: shrinks
      {"Night Highway", {150, 50}, false, false, 30},  // shrinking switched off
      {"Night Highway", {0, 0}, false, true, 30},      // a rect of no size: as it is
      {"10000 COINS", {30, 10}, false, true, 12},      // never below the minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.size.x));
    GameObject* go = Node("Label", canvas, {400, 300}, c.size);
    auto* text = go->AddComponent<Text>();
    text->text = c.text;
    text->fontSize = 30;
    text->fontStyle = FontStyle::Bold;
    text->wrap = c.wrap;
    text->resizeTextForBestFit = c.fit;
    text->resizeTextMinSize = 12;
    world.Step();
    float drawn = -1;
    for (const UiDrawItem& item : CollectUiDrawList(800, 600)) {
      if (item.kind == UiDrawItem::Kind::Text) drawn = item.fontSize;
    }
    if (c.drawn > 0) {
      EXPECT_EQ(drawn, static_cast<float>(c.drawn));
    } else {
      EXPECT_LT(drawn, 30.0f);
      const glm::vec2 size =
          TextMetrics::Measure(c.text, {static_cast<int>(drawn), true, c.wrap, 1.0f}, c.size.x);
      EXPECT_LE(size.x, c.size.x + 0.5f);
      EXPECT_LE(size.y, c.size.y + 0.5f);
      // One pixel more would not have fitted.
      const glm::vec2 bigger =
          TextMetrics::Measure(c.text, {static_cast<int>(drawn) + 1, true, c.wrap, 1.0f}, c.size.x);
      EXPECT_TRUE(bigger.x > c.size.x + 0.5f || bigger.y > c.size.y + 0.5f);
    }
    Destroy(go);
    world.Step();
  }
}

}  // namespace
}  // namespace lw::uitest
