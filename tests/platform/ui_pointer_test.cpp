// Pointer routing: the order of down, drag and up events, which target a press hits,
// canvas groups, touches as separate pointers, and the press path scripts use.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace lw::uitest {
namespace {

using Log = std::vector<std::string>;
using UiPointerTest = UiFixture;

// The fixture's buttons write what they receive into events, and comparing the whole log checks
// order as well as content: a missing, extra or early event fails the test.
TEST_F(UiPointerTest, DownDragAndUpArriveInOrderAndAClickNeedsTheUpOnTheSameObject) {
  Canvas* canvas = MakeCanvas();
  MakeButton("A", canvas, {200, 300});
  MakeButton("B", canvas, {600, 300});
  world.Step();

  MouseDown({200, 300});
  EXPECT_EQ(events, (Log{"down A"}));
  // Moves 5 units from the press, which is too little to count as a drag, so the log must not
  // grow.
  MouseMove({205, 300});  // under the drag threshold
  EXPECT_EQ(events, (Log{"down A"}));
  // Now 20 units from the press: this one move yields both "begin A" and the first "drag A", and
  // the next move adds the second drag.
  MouseMove({220, 300});
  MouseMove({230, 305});
  MouseUp({230, 305});
  // The release is still over A, so a click arrives even though a drag took place. It comes after
  // the up and before the end of the drag.
  EXPECT_EQ(events, (Log{"down A", "begin A", "drag A", "drag A", "up A", "click A", "end A"}));

  // Released over another object: the up goes to the pressed one, no click anywhere.
  events.clear();
  MouseDown({200, 300});
  // The pointer jumps 400 units, but only as part of the release, so neither a begin nor a drag is
  // expected before the up.
  MouseUp({600, 300});
  EXPECT_EQ(events, (Log{"down A", "up A"}));

  // Nothing under the pointer: nothing happens, and the selection is cleared.
  events.clear();
  Click({400, 550});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ui.eventSystem().currentSelectedGameObject(), nullptr);
}

TEST_F(UiPointerTest, ButtonListenersRunDownUpThenClickAndNotWhenNotInteractable) {
  Canvas* canvas = MakeCanvas();
  Button* button = MakeButton("Play", canvas, {400, 300});
  Log order;
  // The button's own listeners are logged apart from the fixture's events, so this checks the
  // order in which the Button itself raises them.
  button->onPointerDown.AddListener([&] { order.push_back("down"); });
  button->onPointerUp.AddListener([&] { order.push_back("up"); });
  button->onClick.AddListener([&] { order.push_back("click"); });
  world.Step();
  Click({400, 300});
  EXPECT_EQ(order, (Log{"down", "up", "click"}));
  EXPECT_EQ(ui.eventSystem().currentSelectedGameObject(), button->gameObject())
      << "a press selects";

  // Emptied so that the next check sees only the click on the locked button. All three listeners
  // must stay silent, down and up included, not just onClick.
  order.clear();
  button->interactable = false;
  Click({400, 300});
  EXPECT_TRUE(order.empty());
}

TEST_F(UiPointerTest, ThePressGoesToTheTopmostRaycastTarget) {
  // Each case starts from the same overlapping pair. The arrange step changes one thing, and
  // expected names the button that must then take the whole press.
  struct Case {
    std::string name;
    std::function<void(GameObject* under, GameObject* over)> arrange;
    std::string expected;  // the object that takes the press
  };
  const std::vector<Case> cases = {
      {"the later sibling is on top", [](GameObject*, GameObject*) {}, "Over"},
      {"not a raycast target",
       [](GameObject*, GameObject* over) { over->GetComponent<Image>()->raycastTarget = false; },
       "Under"},
      {"inactive", [](GameObject*, GameObject* over) { over->SetActive(false); }, "Under"},
      {"image disabled",
       [](GameObject*, GameObject* over) { over->GetComponent<Image>()->SetEnabled(false); },
       "Under"},
      {"in a group that lets pointers through",
       [](GameObject*, GameObject* over) {
         // The group sits on the upper button itself. Its image is still enabled and still a
         // raycast target, so only this flag lets the press through to Under.
         over->AddComponent<CanvasGroup>()->blocksRaycasts = false;
       },
       "Under"},
      {"an invisible group still blocks",
       [](GameObject*, GameObject* over) { over->AddComponent<CanvasGroup>()->alpha = 0; }, "Over"},
      {"sibling order changed",
       [](GameObject* under, GameObject*) {
         // The parent is read before detaching, since afterwards transform()->parent() would no
         // longer give it. Coming back puts Under behind Over in the sibling list, so Under
         // becomes the later sibling and is drawn on top.
         Transform* parent = under->transform()->parent();
         under->transform()->SetParent(nullptr, false);
         under->transform()->SetParent(parent, false);
       },
       "Under"},
  };
  for (const Case& k : cases) {
    Canvas* canvas = MakeCanvas("Canvas " + k.name);
    // The centres are 20 units apart, and the press at x 410 falls between them, where both
    // buttons lie. The expected name therefore depends on the arrangement and not on the position.
    GameObject* under = MakeButton("Under", canvas, {400, 300})->gameObject();
    GameObject* over = MakeButton("Over", canvas, {420, 300})->gameObject();
    k.arrange(under, over);
    world.Step();
    // Starts the log afresh, because the cases share the fixture's events and would otherwise see
    // each other's entries.
    events.clear();
    Click({410, 300});
    EXPECT_EQ(events, (Log{"down " + k.expected, "up " + k.expected, "click " + k.expected}))
        << k.name;
    // The canvases of earlier cases stay in the world. Switching this one off keeps its buttons,
    // which sit at the same place, from taking the next case's press.
    canvas->gameObject()->SetActive(false);
  }
}

TEST_F(UiPointerTest, AHigherSortingOrderWinsAndChildrenDrawOverParents) {
  Canvas* front = MakeCanvas("Front", 5);
  Canvas* back = MakeCanvas("Back", 0);  // made later, still underneath
  MakeButton("BackButton", back, {400, 300});
  GameObject* panel = MakeButton("Panel", front, {400, 300}, {300, 300})->gameObject();
  // Panel is 300 by 300 around (400, 300), so its lower left corner is (250, 150). Inner at (150,
  // 150) from there is centred on (400, 300), right under the press.
  GameObject* inner = Node("Inner", panel, {150, 150}, {50, 50});
  inner->AddComponent<Image>();  // no handler: the press bubbles up to the panel
  world.Step();
  // Raycast reports the object that was hit, even if it handles nothing. The search for a handler
  // up the parents is a separate step, which the next press shows.
  EXPECT_EQ(ui.Raycast({400, 300}), inner);
  Click({400, 300});
  EXPECT_EQ(events, (Log{"down Panel", "up Panel", "click Panel"}));

  // Puts Front below Back's order of 0 on a live canvas. The same press must now reach the button
  // that Panel covered a moment ago.
  front->sortingOrder = -1;
  events.clear();
  Click({400, 300});
  EXPECT_EQ(events, (Log{"down BackButton", "up BackButton", "click BackButton"}));
}

TEST_F(UiPointerTest, ACanvasGroupThatIsNotInteractableStopsItsButtons) {
  Canvas* canvas = MakeCanvas();
  GameObject* dialog = Node("Dialog", canvas, {400, 300}, {400, 300});
  auto* group = dialog->AddComponent<CanvasGroup>();
  Button* ok = MakeButton("Ok", dialog, {200, 150});
  int clicks = 0;
  ok->onClick.AddListener([&] { ++clicks; });
  // Ok's own interactable flag stays true. The group above it is what makes IsInteractable()
  // false, so both routes, the pointer and PressButton, have to take the parents into account.
  group->interactable = false;
  world.Step();
  Click({400, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(ok->IsInteractable());
  EXPECT_FALSE(UiSystem::PressButton("Ok")) << "scripts cannot press it either";

  // A nested group may ignore its parents.
  GameObject* inner = Node("Inner", dialog, {200, 150}, {100, 50});
  ok->transform()->SetParent(inner->transform(), false);
  // Placed anew for its new parent. Inner's corner is at (350, 275), so the old offset of (200,
  // 150) would put Ok around (550, 425), away from the press at (400, 300).
  ok->GetComponent<RectTransform>()->Place({0, 0}, {50, 25}, {100, 50});
  // Dialog's group is still not interactable. The click counts because the flag on Inner's group
  // ends the influence of the groups above it.
  inner->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
  world.Step();
  Click({400, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, EachFingerIsItsOwnPointerAndADragElsewhereCancelsTheClick) {
  Canvas* canvas = MakeCanvas();
  MakeButton("Left", canvas, {200, 300});
  // A scroll view whose content holds a button: dragging the content cancels that press.
  GameObject* view = Node("View", canvas, {600, 300}, {200, 200});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = Node("Content", view, {100, 100}, {200, 600});
  scroll->content = content->GetComponent<RectTransform>();
  // Content is centred in View and Item in Content, so Item lies at (600, 300), where the second
  // finger goes down.
  MakeButton("Item", content, {100, 300}, {100, 50}, true);
  world.Step();

  ScriptedInput& in = world.input();
  // TouchDown returns an id for the finger, and later moves and lifts name it. Both fingers go
  // down before the same step, so one frame has to handle two presses.
  const int a = in.TouchDown(200, 300);
  const int b = in.TouchDown(600, 300);
  world.Step();
  EXPECT_EQ(events, (Log{"down Left", "down Item"}));
  in.TouchMove(b, 600, 340);  // a drag past the threshold
  world.Step();
  // The scroll view takes over the drag. Item gets its up at once, while the finger is still down,
  // and Left's press is untouched.
  EXPECT_EQ(events, (Log{"down Left", "down Item", "up Item"}));
  in.TouchUp(a, 200, 300);
  in.TouchUp(b, 600, 340);
  world.Step();
  world.Step();
  // Lifting finger b adds nothing, as Item already had its up and lost its click. Finger a never
  // moved, so Left gets both up and click.
  EXPECT_EQ(events, (Log{"down Left", "down Item", "up Item", "up Left", "click Left"}));
}

TEST_F(UiPointerTest, PressFindsTheTopmostActiveInteractableButtonOfThatName) {
  Canvas* back = MakeCanvas("Back", 0);
  Canvas* front = MakeCanvas("Front", 1);
  // The two buttons called Next do not overlap, so the choice between them rests on the canvas
  // order, 1 over 0, and not on a point on the screen.
  Button* lower = MakeButton("Next", back, {400, 300});
  Button* upper = MakeButton("Next", front, {100, 100});
  Button* hidden = MakeButton("Hidden", front, {100, 300});
  Button* locked = MakeButton("Locked", front, {100, 500});
  hidden->gameObject()->SetActive(false);
  locked->interactable = false;
  int lowerClicks = 0, upperClicks = 0;
  lower->onClick.AddListener([&] { ++lowerClicks; });
  upper->onClick.AddListener([&] { ++upperClicks; });
  world.Step();

  // The counts are read with no step in between: down, up and click have all run by the time
  // PressButton returns.
  EXPECT_TRUE(UiSystem::PressButton("Next"));
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 0);
  EXPECT_EQ(events, (Log{"down Next", "up Next", "click Next"}))
      << "handlers on the button see the press";
  // Three separate reasons to return false: the button is inactive, it is not interactable, or no
  // button has that name.
  EXPECT_FALSE(UiSystem::PressButton("Hidden"));
  EXPECT_FALSE(UiSystem::PressButton("Locked"));
  EXPECT_FALSE(UiSystem::PressButton("Nobody"));

  // With the upper one inactive the search goes on to the lower canvas instead of giving up at the
  // first match by name.
  upper->gameObject()->SetActive(false);
  EXPECT_TRUE(UiSystem::PressButton("Next"));
  EXPECT_EQ(lowerClicks, 1);
}

}  // namespace
}  // namespace lw::uitest
