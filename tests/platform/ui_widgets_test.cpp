// Widget behaviour: fill clamping, slider range and dragging, toggle events, scroll bars
// linked to a scroll view, text input limits and events, and fades on real time while
// the game is paused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/time.h"
#include "ui_fixture.h"

namespace lw::uitest {
namespace {

using UiWidgetTest = UiFixture;

TEST_F(UiWidgetTest, FillAmountIsClampedAndAFillOfZeroDrawsNothing) {
  Canvas* canvas = MakeCanvas();
  auto* image = Node("Bar", canvas, {400, 300}, {200, 20})->AddComponent<Image>();
  image->filled = true;
  const float inf = std::numeric_limits<float>::infinity();
  // Values past either end go to that end, infinities included. NaN has a row of its own because
  // it compares false with everything, so a plain min and max may let it through; here it has to
  // become 0.
  const struct {
    float in, out;
  } cases[] = {{0.25f, 0.25f}, {-1, 0}, {7, 1}, {inf, 1}, {-inf, 0}, {std::nanf(""), 0}, {1, 1}};
  for (const auto& k : cases) {
    image->SetFillAmount(k.in);
    EXPECT_FLOAT_EQ(image->fillAmount(), k.out) << k.in;
  }
  image->SetFillAmount(0.5f);
  auto items = CollectUiDrawList(800, 600);
  // Guards the items[0] reads below; the bar is the only graphic on the canvas.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].fill, UiDrawItem::Fill::Horizontal);
  EXPECT_FLOAT_EQ(items[0].fillAmount, 0.5f);
  image->SetFillAmount(0);
  // A fill of zero leaves the item out of the list altogether, rather than listing one with no
  // width.
  EXPECT_TRUE(CollectUiDrawList(800, 600).empty());
}

TEST_F(UiWidgetTest, SliderValuesStayInRangeNotifyOnChangeAndFollowThePointer) {
  Canvas* canvas = MakeCanvas();
  GameObject* go = Node("Volume", canvas, {400, 300}, {200, 20});
  go->AddComponent<Image>();
  auto* slider = go->AddComponent<Slider>();
  GameObject* fill = Node("Fill", go, {100, 10}, {0, 0});
  slider->fillRect = fill->GetComponent<RectTransform>();
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  struct Case {
    float min, max;
    bool whole;
    float in, out;
  };
  // The columns are min, max, whole numbers, value in, value out. 14.6 in whole numbers rounds to
  // 15, 25 in the reversed range 20..10 stops at the larger end, 20, and NaN becomes 0.
  const Case cases[] = {
      {0, 1, false, 0.3f, 0.3f},
      {0, 1, false, 2, 1},
      {0, 1, false, -2, 0},
      {10, 20, false, 5, 10},
      {10, 20, true, 14.6f, 15},
      {20, 10, false, 25, 20},  // reversed range
      {0, 1, false, std::nanf(""), 0},
  };
  for (const Case& k : cases) {
    slider->minValue = k.min;
    slider->maxValue = k.max;
    slider->wholeNumbers = k.whole;
    // Set after the range and the whole-number flag, since the value is checked against those in
    // force.
    slider->SetValueWithoutNotify(k.in);
    EXPECT_FLOAT_EQ(slider->value(), k.out) << k.min << ".." << k.max << " <- " << k.in;
  }
  slider->minValue = 0;
  slider->maxValue = 100;
  slider->wholeNumbers = false;
  slider->SetValueWithoutNotify(0);
  heard.clear();
  slider->SetValue(40);
  slider->SetValue(40);
  EXPECT_EQ(heard, (std::vector<float>{40})) << "only changes notify";

  // Pressed at a quarter of its width, dragged past its right end.
  world.Step();
  // The slider is 200 wide and centred on x 400, so it spans 300 to 500, and a press at 350 is
  // (350 - 300) / 200 = 0.25 of 100. The press alone sets the value, before any move.
  MouseDown({350, 300});
  EXPECT_FLOAT_EQ(slider->value(), 25);
  MouseMove({420, 300});
  MouseMove({900, 300});
  MouseUp({900, 300});
  EXPECT_FLOAT_EQ(slider->value(), 100);
  world.Step();
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1.0f) << "the fill follows";
  // 40 comes from SetValue, 25 from the press, 60 from the move to 420 (120 / 200) and 100 from
  // the move to 900, clamped. The release at the same place adds nothing.
  const std::vector<float> want{40, 25, 60, 100};
  ASSERT_EQ(heard.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(heard[i], want[i], 1e-3f) << i;

  slider->interactable = false;
  // This press would give 25 if the slider still listened.
  MouseDown({350, 300});
  MouseUp({350, 300});
  EXPECT_FLOAT_EQ(slider->value(), 100);
}

TEST_F(UiWidgetTest, ToggleFlipsOnClickAndSubmitAndShowsItsCheckMarkOnlyWhenOn) {
  Canvas* canvas = MakeCanvas();
  GameObject* go = Node("Music", canvas, {400, 300}, {60, 60});
  go->AddComponent<Image>()->sprite = Sprite{"button"};
  auto* toggle = go->AddComponent<Toggle>();
  auto* check = Node("Check", go, {30, 30}, {40, 40})->AddComponent<Image>();
  check->sprite = Sprite{"tick"};
  toggle->graphic = check;
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

  // Counts check marks in the draw list, so the test sees what is drawn and not just the toggle's
  // state.
  auto ticks = [] {
    int n = 0;
    for (const UiDrawItem& item : CollectUiDrawList(800, 600)) n += item.sprite == "tick";
    return n;
  };
  world.Step();
  EXPECT_EQ(ticks(), 0);
  Click({400, 300});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(ticks(), 1);
  // Turns the toggle off without an event, which is why no false shows up in the list checked at
  // the end.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(ticks(), 0);
  toggle->SetIsOn(false);  // no change, no event
  Key(KeyCode::Return);    // the click selected it: Enter flips it back on
  EXPECT_TRUE(toggle->isOn());
  toggle->interactable = false;
  Click({400, 300});
  EXPECT_TRUE(toggle->isOn());
  // One event from the click and one from Enter; the silent change, the call that changed nothing
  // and the click while not interactable left none.
  EXPECT_EQ(heard, (std::vector<bool>{true, true}));
}

TEST_F(UiWidgetTest, AScrollViewAndItsScrollbarMoveTogetherWithinTheContent) {
  Canvas* canvas = MakeCanvas();
  GameObject* viewGo = Node("View", canvas, {400, 300}, {200, 200});
  viewGo->AddComponent<Image>();
  viewGo->AddComponent<RectMask2D>();
  auto* scroll = viewGo->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  // Content four times the view's height, its top at the view's top.
  GameObject* contentGo = NewGameObject("Content", viewGo->transform());
  auto* content = contentGo->AddComponent<RectTransform>();
  // Anchored along the view's top edge with the pivot at its own top, the content hangs down from
  // there. The anchors meet vertically, so sizeDelta.y is the full height: 800 in a view of 200
  // leaves 600 to scroll.
  content->SetAnchors({0, 1}, {1, 1});
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, 800};
  GameObject* barGo = Node("Bar", canvas, {520, 300}, {20, 200});
  barGo->AddComponent<Image>();
  auto* bar = barGo->AddComponent<Scrollbar>();
  GameObject* handle = Node("Handle", barGo, {10, 100}, {0, 0});
  bar->handleRect = handle->GetComponent<RectTransform>();
  scroll->content = content;
  scroll->verticalScrollbar = bar;
  std::vector<glm::vec2> heard;
  scroll->onValueChanged.AddListener([&](glm::vec2 p) { heard.push_back(p); });
  world.Step();

  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "the top is shown";
  // The handle's size is the share of the content in view, 200 / 800.
  EXPECT_NEAR(bar->size(), 0.25f, 1e-4f);
  EXPECT_NEAR(bar->value(), 1.0f, 1e-4f);

  scroll->SetVerticalNormalizedPosition(0);
  // The view covers y 200 to 400 with y growing upwards, so at position 0 the content's lower edge
  // rests on 200.
  EXPECT_NEAR(ScreenRectOf(contentGo).min.y, 200, 0.01f) << "the bottom of the content in view";
  // The bar is read after a frame has passed. In the other direction, bar->SetValue below is
  // expected to move the view at once.
  world.Step();
  EXPECT_NEAR(bar->value(), 0.0f, 1e-4f);
  ASSERT_FALSE(heard.empty());
  EXPECT_NEAR(heard.back().y, 0.0f, 1e-4f);

  // The bar drives the view; out-of-range values are clamped.
  bar->SetValue(0.5f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
  bar->SetValue(3);
  EXPECT_FLOAT_EQ(bar->value(), 1);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
  bar->numberOfSteps = 5;
  // Five steps give the stops 0, 0.25, 0.5, 0.75 and 1, and 0.3 is nearest to 0.25.
  bar->SetValue(0.3f);
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);

  // Dragging the content down past its top stops at the top.
  scroll->SetVerticalNormalizedPosition(0.5f);
  world.Step();
  MouseDown({400, 300});
  MouseMove({400, 290});  // the drag begins here
  MouseMove({400, -300});
  MouseUp({400, -300});
  // From the middle, 300 of the content lies above the view. The drag goes down by almost 600, so
  // without the stop the content's top would end far below the view's.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
  EXPECT_NEAR(ScreenRectOf(contentGo).max.y, 400, 0.01f);

  // The mask clips what lies outside the view, for drawing and for hits.
  MakeButton("Hidden", contentGo, {100, 500});  // on the screen below the view
  // At its top position the content spans y -400 to 400. Child y 500 is therefore screen y 100,
  // under the view, and child y 750 is screen y 350, inside it. The two clicks below use these
  // points.
  MakeButton("Shown", contentGo, {100, 750});
  world.Step();
  events.clear();
  Click({400, 100});
  EXPECT_TRUE(events.empty());
  Click({400, 350});
  EXPECT_EQ(events, (std::vector<std::string>{"down Shown", "up Shown", "click Shown"}));
  for (const UiDrawItem& item : CollectUiDrawList(800, 600)) {
    if (item.clipped) {
      // The clip is left, bottom, right, top of the view: 200 x 200 around (400, 300).
      EXPECT_EQ(item.clip, glm::vec4(300, 200, 500, 400));
    }
  }
}

TEST_F(UiWidgetTest, InputFieldKeepsItsLimitAndContentTypeAndReportsTheEndOfAnEdit) {
  Canvas* canvas = MakeCanvas();
  GameObject* go = Node("Name", canvas, {400, 300}, {300, 40});
  go->AddComponent<Image>();
  auto* field = go->AddComponent<InputField>();
  auto* shown = Node("Text", go, {150, 20}, {280, 30})->AddComponent<Text>();
  auto* placeholder = Node("Placeholder", go, {150, 20}, {280, 30})->AddComponent<Text>();
  placeholder->text = "Your name";
  field->textComponent = shown;
  field->placeholder = placeholder;
  field->characterLimit = 5;
  std::vector<std::string> changed, ended;
  field->onValueChanged.AddListener([&](const std::string& t) { changed.push_back(t); });
  field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

  field->SetText("Leanway rider");
  EXPECT_EQ(field->text(), "Leanw");
  EXPECT_EQ(shown->text, "Leanw");
  field->SetText("\xC3\xA9t\xC3\xA9 long");  // counted in characters, not bytes
  // Five characters in seven bytes, as each é takes two.
  EXPECT_EQ(field->text(), "\xC3\xA9t\xC3\xA9 l");
  field->contentType = InputField::ContentType::IntegerNumber;
  field->SetText("-12a3-4");
  // The leading minus stays, while the letter and the second minus go. Filtering comes before the
  // limit: cutting to five characters first would leave only -123.
  EXPECT_EQ(field->text(), "-1234");
  field->SetText("");
  auto texts = [] {
    std::vector<std::string> out;
    for (const UiDrawItem& item : CollectUiDrawList(800, 600)) {
      if (item.kind == UiDrawItem::Kind::Text) out.push_back(item.text);
    }
    return out;
  };
  // An empty field draws its placeholder and no item for its own text.
  EXPECT_EQ(texts(), (std::vector<std::string>{"Your name"}));

  // Clicked, typed into, ended with Enter.
  field->contentType = InputField::ContentType::Standard;
  world.Step();
  Click({400, 300});
  EXPECT_TRUE(field->isFocused());
  // Letters pass because the type is Standard again. The 7 is typed and then removed, so the text
  // goes a, ab, ab7, ab, abc, and each stage appears in the changes checked below.
  for (KeyCode k : {KeyCode::A, KeyCode::B, KeyCode::Alpha7, KeyCode::Backspace, KeyCode::C})
    Key(k);
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(texts(), (std::vector<std::string>{"abc"}));
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  // Exactly one entry: the SetText calls above report a change but not the end of an edit.
  EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
  Key(KeyCode::D);
  EXPECT_EQ(field->text(), "abc") << "no typing once the edit ended";
  EXPECT_EQ(changed, (std::vector<std::string>{"Leanw", "\xC3\xA9t\xC3\xA9 l", "-1234", "", "a",
                                               "ab", "ab7", "ab", "abc"}));
}

TEST_F(UiWidgetTest, FadesOnRealTimeRunWhileTheGameIsPausedAndGameTimeFadesWait) {
  Canvas* canvas = MakeCanvas();
  auto* real = Node("Real", canvas, {200, 300}, {100, 100})->AddComponent<Image>();
  auto* game = Node("Game", canvas, {600, 300}, {100, 100})->AddComponent<Text>();
  game->text = "paused";
  world.Step();
  // Nearly stopped rather than zero: half a real second adds about 5e-12 s of game time, too
  // little to move the alpha of the game-time fade.
  Time::SetTimeScale(0.00000000001f);
  real->CrossFadeAlpha(0, 1, true);
  game->CrossFadeAlpha(0, 1, false);
  world.StepSeconds(0.5);
  // Half of a one-second fade from 1 to 0; the tolerance leaves room for whole frames.
  EXPECT_NEAR(real->fadeAlpha(), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(game->fadeAlpha(), 1.0f);
  EXPECT_TRUE(real->isFading());
  // The drawn colour carries the fade.
  for (const UiDrawItem& item : CollectUiDrawList(800, 600)) {
    // Only the image is a quad, so the text, still at full alpha, is not checked here.
    if (item.kind == UiDrawItem::Kind::Quad) {
      EXPECT_NEAR(item.color.w, 0.5f, 0.02f);
    }
  }
  world.StepSeconds(0.6);
  // 0.5 and 0.6 s together pass the one-second duration, so the fade has ended exactly on its
  // target.
  EXPECT_FLOAT_EQ(real->fadeAlpha(), 0.0f);
  EXPECT_FALSE(real->isFading());
  Time::SetTimeScale(1);
  world.StepSeconds(0.5);
  // The waiting fade made no real progress while paused, so half a second at normal speed brings
  // it to the middle.
  EXPECT_NEAR(game->fadeAlpha(), 0.5f, 0.02f);
  // A fade starts from where the last one is now; zero duration sets it at once.
  game->CrossFadeAlpha(1, 0, false);
  EXPECT_FLOAT_EQ(game->fadeAlpha(), 1.0f);
  EXPECT_EQ(CollectUiDrawList(800, 600).size(), 1u) << "a fully faded image is not drawn";
}

}  // namespace
}  // namespace lw::uitest
