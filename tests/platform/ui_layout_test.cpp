// Layout: anchors, pivots and sizes against the screen at several sizes and scale modes,
// a hand-moved Transform kept, and the Transform's scale in the drawn rect and the hits.
#include <gtest/gtest.h>

#include "platform/window/screen.h"
#include "ui_fixture.h"

namespace lw::uitest {
namespace {

using UiLayoutTest = UiFixture;

void ExpectRect(const UiRect& r, glm::vec4 want, const std::string& what) {
  EXPECT_NEAR(r.min.x, want.x, 0.01f) << what;
  EXPECT_NEAR(r.min.y, want.y, 0.01f) << what;
  EXPECT_NEAR(r.max.x, want.z, 0.01f) << what;
  EXPECT_NEAR(r.max.y, want.w, 0.01f) << what;
}

TEST_F(UiLayoutTest, AnchorsPivotsAndSizesFollowTheScreenThroughTheCanvasScale) {
  Canvas* canvas = MakeCanvas();
  // Top-right corner, 10 units in.
  GameObject* corner = NewGameObject("Corner", canvas->transform());
  auto* c = corner->AddComponent<RectTransform>();
  c->SetAnchors({1, 1}, {1, 1});
  c->pivot = {1, 1};
  c->anchoredPosition = {-10, -10};
  c->sizeDelta = {100, 50};
  // Stretched with insets left 10, bottom 20, right 30, top 40.
  GameObject* stretch = NewGameObject("Stretch", canvas->transform());
  stretch->AddComponent<RectTransform>()->Stretch({10, 20, 30, 40});
  // A panel at the bottom left and a child centred in it, offset 10 to the right.
  GameObject* panel = NewGameObject("Panel", canvas->transform());
  panel->AddComponent<RectTransform>()->Place({0, 0}, {100, 100}, {200, 200});
  GameObject* child = NewGameObject("Child", panel->transform());
  auto* ch = child->AddComponent<RectTransform>();
  ch->anchoredPosition = {10, 0};
  ch->sizeDelta = {50, 50};

  struct Case {
    int width, height;
    float match;  // width 0 .. height 1
    float scale;
  };
  const Case cases[] = {
      {800, 600, 0, 1},                    // the reference itself
      {1600, 1200, 0, 2},                  // twice as large
      {1280, 720, 1, 1.2f},                // wide screen matched on the height
      {1600, 600, 0.5f, std::sqrt(2.0f)},  // halfway between 2 (width) and 1 (height), in log space
  };
  for (const Case& k : cases) {
    const std::string what = std::to_string(k.width) + "x" + std::to_string(k.height);
    canvas->matchWidthOrHeight = k.match;
    lw::Screen::SetSize(k.width, k.height);
    world.Step();
    EXPECT_NEAR(canvas->scaleFactor(), k.scale, 1e-4f) << what;
    const float s = k.scale, w = static_cast<float>(k.width), h = static_cast<float>(k.height);
    ExpectRect(ScreenRectOf(corner), {w - 110 * s, h - 60 * s, w - 10 * s, h - 10 * s},
               what + " corner");
    ExpectRect(ScreenRectOf(stretch), {10 * s, 20 * s, w - 30 * s, h - 40 * s}, what + " stretch");
    ExpectRect(ScreenRectOf(child), {185 * s, 175 * s, 235 * s, 225 * s}, what + " child");
    EXPECT_TRUE(child->GetComponent<RectTransform>()->ContainsScreenPoint(glm::vec2(210, 200) * s))
        << what;
    EXPECT_FALSE(child->GetComponent<RectTransform>()->ContainsScreenPoint(glm::vec2(240, 200) * s))
        << what;
  }
}

TEST_F(UiLayoutTest, ConstantPixelSizeAndObjectsWithoutARectFillTheirParent) {
  Canvas* canvas = MakeCanvas();
  canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  canvas->constantScaleFactor = 1.5f;
  GameObject* panel = Node("Panel", canvas, {200, 100}, {100, 100});
  GameObject* plain = NewGameObject("Plain", panel->transform());  // no RectTransform
  lw::Screen::SetSize(1000, 500);
  world.Step();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  ExpectRect(ScreenRectOf(panel), {225, 75, 375, 225}, "panel");
  ASSERT_NE(plain->GetComponent<RectTransform>(), nullptr) << "added at the first layout";
  ExpectRect(ScreenRectOf(plain), {225, 75, 375, 225}, "stretched over the panel");
}

TEST_F(UiLayoutTest, AHandMovedTransformIsKeptAndItsScaleShrinksTheRectAndItsHits) {
  Canvas* canvas = MakeCanvas();
  Button* button = MakeButton("Knob", canvas, {400, 300}, {100, 100});
  world.Step();
  ExpectRect(ScreenRectOf(button->gameObject()), {350, 250, 450, 350}, "at rest");

  // A dragged knob moves its Transform; the layout takes that into the anchored position.
  Transform* t = button->transform();
  t->SetPosition(t->position() + glm::vec3(30, -20, 0));
  world.Step();
  ExpectRect(ScreenRectOf(button->gameObject()), {380, 230, 480, 330}, "moved");
  EXPECT_EQ(button->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(430, 280));
  world.Step();
  ExpectRect(ScreenRectOf(button->gameObject()), {380, 230, 480, 330},
             "moved once, not each frame");

  // Half scale about the pivot: the drawn rect and the hit area shrink alike.
  t->SetLocalScale({0.5f, 0.5f, 1});
  world.Step();
  ExpectRect(ScreenRectOf(button->gameObject()), {405, 255, 455, 305}, "half size");
  Click({470, 320});  // inside the full-size rect only
  EXPECT_TRUE(events.empty());
  Click({450, 300});
  EXPECT_EQ(events, (std::vector<std::string>{"down Knob", "up Knob", "click Knob"}));
}

}  // namespace
}  // namespace lw::uitest
