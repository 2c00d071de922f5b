// The shared UI builders' own rules: where a button's icon and caption go and how large
// the caption is, a dialog's backdrop holding the pointer, and click listeners that
// outlive their targets.
#include "platform/ui/ui_builder.h"

#include <gtest/gtest.h>

#include <string>

#include "ui_fixture.h"

namespace lw::uitest {
namespace {

namespace ui = ui_build;

using UiBuilderTest = UiFixture;

// Returns null for a missing child, so the test can also check that a face without an icon or
// caption creates no object for it.
GameObject* ChildOf(Button* button, const std::string& name) {
  Transform* t = button->transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}

TEST_F(UiBuilderTest, ButtonFacesPlaceTheIconBesideOrAboveTheCaptionAndFitTheCaption) {
  Canvas* canvas = MakeCanvas();
  enum class Icon { None, Centred, Left, Top };
  // One row per face layout, with the icon side in canvas units and the font size it should lead
  // to. The sides scale with the button: 111.6 is 0.62 of 180 and 47.12 is 0.62 of 76, while an
  // icon above its caption takes half of 90. The last two rows share a size and differ in the
  // caption, so the drop from 23 to 16 comes from the longer word.
  const struct {
    const char* what;
    glm::vec2 size;
    ui::ButtonFace face;
    Icon icon;
    float iconSide;
    int fontSize;  // 0: no caption
  } cases[] = {
      {"icon alone, turned", {180, 180}, ui::Icon("arrow", 90), Icon::Centred, 111.6f, 0},
      {"short caption: by the height", {340, 72}, ui::Caption("RESUME"), Icon::None, 0, 30},
      {"narrow button: by the caption's width", {110, 110}, ui::Caption("HORN"), Icon::None, 0, 28},
      {"wide with icon", {360, 76}, ui::Caption("WATCH", "coin"), Icon::Left, 47.12f, 31},
      {"square with icon", {90, 90}, ui::Caption("TILT", "steer"), Icon::Top, 45, 23},
      {"square, long caption under the icon",
       {90, 90},
       ui::Caption("ARROWS", "arrow"),
       Icon::Top,
       45,
       16},
  };
  float x = 0;
  for (const auto& k : cases) {
    Button* b = ui::MakeButton(k.what, canvas->transform(), ui::kBottomLeft, {x, 0}, k.size,
                               "button", {1, 0.5f, 0, 1}, k.face);
    // The row runs past the right edge of the 800 unit canvas, which does no harm because only
    // rects are compared and nothing is clicked.
    x += k.size.x + 10;
    // Layout runs within the frame, so the rects below can be read only after a step.
    world.Step();
    SCOPED_TRACE(k.what);
    const UiRect button = ScreenRectOf(b->gameObject());
    EXPECT_EQ(b->GetComponent<Image>()->sprite.name, "button");
    EXPECT_TRUE(b->GetComponent<Image>()->raycastTarget) << "the background takes the press";

    GameObject* iconGo = ChildOf(b, "Icon");
    GameObject* captionGo = ChildOf(b, "Caption");
    // These two checks are ASSERTs because the Left and Top branches below use captionGo without
    // testing it for null.
    ASSERT_EQ(iconGo != nullptr, k.icon != Icon::None);
    ASSERT_EQ(captionGo != nullptr, k.fontSize != 0);
    if (iconGo) {
      auto* image = iconGo->GetComponent<Image>();
      EXPECT_EQ(image->sprite.name, k.face.icon);
      EXPECT_FALSE(image->raycastTarget) << "presses go through the icon to the button";
      EXPECT_NEAR(iconGo->transform()->localEulerAngles().z, k.face.iconTurn, 1e-3f);
      const UiRect icon = ScreenRectOf(iconGo);
      // The size is read from the icon's own rect, in canvas units, while the placement checks use
      // screen rects.
      EXPECT_NEAR(RectTransform::Of(iconGo)->rect().width(), k.iconSide, 0.01f);
      EXPECT_NEAR(RectTransform::Of(iconGo)->rect().height(), k.iconSide, 0.01f);
      // Both rects are axis-aligned, so two opposite corners inside the button mean that the whole
      // icon is inside.
      EXPECT_TRUE(button.Contains(icon.min) && button.Contains(icon.max));
      if (k.icon == Icon::Centred) {
        EXPECT_NEAR(icon.center().x, button.center().x, 0.01f);
        EXPECT_NEAR(icon.center().y, button.center().y, 0.01f);
      }
      if (k.icon == Icon::Left) {
        EXPECT_NEAR(icon.center().y, button.center().y, 0.01f);
        EXPECT_LT(icon.center().x, ScreenRectOf(captionGo).min.x) << "the caption is right of it";
      }
      if (k.icon == Icon::Top) {
        EXPECT_NEAR(icon.center().x, button.center().x, 0.01f);
        // Screen y grows upwards, so the icon's lower edge must be at or above the caption's upper
        // edge.
        EXPECT_GE(icon.min.y, ScreenRectOf(captionGo).max.y) << "the caption is under it";
      }
    }
    if (captionGo) {
      auto* text = captionGo->GetComponent<Text>();
      EXPECT_EQ(text->text, k.face.caption);
      EXPECT_EQ(text->fontSize, k.fontSize);
      EXPECT_FALSE(text->wrap) << "a caption sized to fit stays on one line";
      EXPECT_FALSE(text->raycastTarget);
      EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
      const UiRect caption = ScreenRectOf(captionGo);
      EXPECT_TRUE(button.Contains(caption.min) && button.Contains(caption.max));
      // Without an icon the caption has the full width of the button to itself.
      if (k.icon == Icon::None) {
        EXPECT_FLOAT_EQ(caption.width(), button.width());
      }
    }
  }
}

TEST_F(UiBuilderTest, ADialogStartsHiddenAndOnceShownItsBackdropHoldsThePointer) {
  Canvas* canvas = MakeCanvas();
  // Made before the dialogs on the same canvas, so that their backdrops come on top of it.
  MakeButton("Under", canvas, {100, 100});
  ui::DialogStyle style;
  style.boxColor = {0.1f, 0.1f, 0.1f, 1};
  style.titleSize = 40;
  style.title.color = {1, 0.8f, 0.2f, 1};
  ui::Dialog dialog = ui::MakeDialog("Offer", canvas->transform(), {400, 300}, "TITLE", style);
  EXPECT_FALSE(dialog.root->activeSelf());
  // The last argument makes a dialog start shown; left out, as above, it starts hidden.
  GameObject* open = ui::MakeDialog("Open", canvas->transform(), {400, 300}, "", style, true).root;
  EXPECT_TRUE(open->activeSelf());
  // Hidden again so that its backdrop cannot catch the clicks below, above all the last one, which
  // has to reach the button.
  open->SetActive(false);

  dialog.root->SetActive(true);
  world.Step();
  EXPECT_EQ(dialog.box->gameObject()->name, "Box");
  const UiRect box = ScreenRectOf(dialog.box->gameObject());
  // Centre and size happen to have equal numbers here: a 400 x 300 box in the middle of 800 x 600
  // spans x 200 to 600 and y 150 to 450, which leaves (100, 100) outside it.
  EXPECT_EQ(box.center(), glm::vec2(400, 300));
  EXPECT_EQ(box.size(), glm::vec2(400, 300));
  GameObject* title = dialog.box->Find("Title")->gameObject();
  EXPECT_EQ(title->GetComponent<Text>()->text, "TITLE");
  EXPECT_EQ(title->GetComponent<Text>()->fontSize, 40);
  EXPECT_EQ(title->GetComponent<Text>()->color, style.title.color);
  EXPECT_TRUE(box.Contains(ScreenRectOf(title).min) && box.Contains(ScreenRectOf(title).max));

  // The button lies beside the box, under the backdrop.
  events.clear();
  Click({100, 100});
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(events.empty()) << events.front();
  dialog.root->SetActive(false);
  Click({100, 100});
  // The same click now gets through, which shows that it was the dialog that held the earlier one
  // and not a wrong position.
  EXPECT_EQ(events, (std::vector<std::string>{"down Under", "up Under", "click Under"}));
}

TEST_F(UiBuilderTest, ClickListenersReachTheirTargetOnlyWhileItExists) {
  Canvas* canvas = MakeCanvas();
  GameObject* target = NewGameObject("Target");
  Button* button = ui::MakeButton("Hide", canvas->transform(), ui::kCentre, {0, 0}, {100, 50},
                                  "button", {1, 1, 1, 1}, ui::Caption("HIDE"));
  int calls = 0;
  // The target is passed apart from the callback and handed back as a reference. Capturing it in
  // the lambda instead would bypass the check that it still exists.
  ui::OnClick(button, target, [&calls](GameObject& g) {
    ++calls;
    g.layer = 5;
  });
  ui::OnClick(nullptr, target, [&calls](GameObject&) { ++calls; });  // no button: ignored
  world.Step();
  ASSERT_TRUE(button->Press());
  // A count of exactly 1 also shows that the listener given a null button was not attached to this
  // one.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(target->layer, 5);

  Destroy(target);
  world.Step();
  ASSERT_TRUE(button->Press()) << "the button itself still works";
  // The count stays at 1 because the listener is skipped as a whole, not run with a dead object.
  EXPECT_EQ(calls, 1) << "a removed target is left alone";
}

}  // namespace
}  // namespace lw::uitest
