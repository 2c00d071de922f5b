// Keyboard and gamepad navigation: the first arrow picks a start, arrows move by
// geometry past what cannot be used, explicit links, Enter submits, and the highlight
// shows only for a selection made by keys.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace lw::uitest {
namespace {

using UiNavigationTest = UiFixture;

GameObject* Selected(UiSystem& ui) { return ui.eventSystem().currentSelectedGameObject(); }

int Highlights() {
  int n = 0;
  for (const UiDrawItem& item : CollectUiDrawList(800, 600))
    n += item.kind == UiDrawItem::Kind::Highlight;
  return n;
}

TEST_F(UiNavigationTest, ArrowsMoveAmongUsableSelectablesByGeometryAndEnterSubmits) {
  Canvas* canvas = MakeCanvas();
  // Two rows of three: top row y 400, bottom row y 200.
  Button* grid[2][3];
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) {
      const std::string name = std::string(row == 0 ? "Top" : "Bottom") + std::to_string(col);
      grid[row][col] = MakeButton(name, canvas, {200.0f + 200.0f * col, 400.0f - 200.0f * row});
    }
  }
  grid[0][1]->interactable = false;            // skipped
  grid[1][1]->gameObject()->SetActive(false);  // skipped
  world.Step();
  EXPECT_EQ(Selected(ui), nullptr);
  EXPECT_EQ(Highlights(), 0);

  struct Step {
    KeyCode key;
    std::string expected;
  };
  const Step steps[] = {
      {KeyCode::DownArrow, "Top0"},   // nothing selected: the top-left one
      {KeyCode::RightArrow, "Top2"},  // past the one that is not interactable
      {KeyCode::RightArrow, "Top2"},  // nothing further: stays
      {KeyCode::DownArrow, "Bottom2"}, {KeyCode::LeftArrow, "Bottom0"},  // past the inactive one
      {KeyCode::UpArrow, "Top0"},
  };
  for (const Step& s : steps) {
    Key(s.key);
    ASSERT_NE(Selected(ui), nullptr);
    EXPECT_EQ(Selected(ui)->name, s.expected) << KeyName(s.key);
  }
  EXPECT_EQ(Highlights(), 1);

  events.clear();
  int clicks = 0;
  grid[0][0]->onClick.AddListener([&] { ++clicks; });
  Key(KeyCode::Return);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"submit Top0"}));
  Key(KeyCode::KeypadEnter);
  EXPECT_EQ(clicks, 2);

  // A pointer press selects without the highlight; a press on nothing clears it.
  Click({600, 200});
  EXPECT_EQ(Selected(ui)->name, "Bottom2");
  EXPECT_EQ(Highlights(), 0);
  Click({400, 560});
  EXPECT_EQ(Selected(ui), nullptr);
  Key(KeyCode::Return);
  EXPECT_EQ(clicks, 2) << "nothing selected, nothing submitted";

  // Switched off: arrows do nothing.
  ui.eventSystem().sendNavigationEvents = false;
  Key(KeyCode::DownArrow);
  EXPECT_EQ(Selected(ui), nullptr);
}

TEST_F(UiNavigationTest, ExplicitLinksFirstSelectedAndHeldArrowsRepeat) {
  Canvas* canvas = MakeCanvas();
  Button* a = MakeButton("A", canvas, {200, 300});
  Button* b = MakeButton("B", canvas, {400, 300});
  Button* c = MakeButton("C", canvas, {600, 300});
  Button* d = MakeButton("D", canvas, {800 - 50, 300});
  a->navigation.mode = Navigation::Mode::Explicit;
  a->navigation.selectOnRight = c->gameObject();
  c->navigation.mode = Navigation::Mode::None;  // can be reached, never left by keys
  ui.eventSystem().firstSelected = a->gameObject();
  world.Step();

  Key(KeyCode::LeftArrow);
  EXPECT_EQ(Selected(ui), a->gameObject()) << "firstSelected starts";
  Key(KeyCode::RightArrow);
  EXPECT_EQ(Selected(ui), c->gameObject()) << "the explicit link, not the nearest";
  Key(KeyCode::RightArrow);
  EXPECT_EQ(Selected(ui), c->gameObject());

  // Held: one move at once, then one every 0.1 s after half a second (real time).
  ui.eventSystem().SetSelectedGameObject(b->gameObject());
  c->navigation.mode = Navigation::Mode::Automatic;
  world.input().SetKey(KeyCode::RightArrow, true);
  world.Step();
  EXPECT_EQ(Selected(ui), c->gameObject());
  world.StepSeconds(0.4);
  EXPECT_EQ(Selected(ui), c->gameObject());
  world.StepSeconds(0.2);
  EXPECT_EQ(Selected(ui), d->gameObject());
  world.input().SetKey(KeyCode::RightArrow, false);
  world.Step();
}

}  // namespace
}  // namespace lw::uitest
