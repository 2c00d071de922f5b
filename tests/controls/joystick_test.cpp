// Joystick: the knob follows a drag within its range on the allowed axes and returns to
// rest on release, called directly and through the UI on a canvas.
#include "controls/joystick.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "testkit/test_world.h"

namespace {

struct DragCase {
  Joystick::AxisOption axes;
  glm::vec2 pointer;
  glm::vec3 expected;
};

TEST(JoystickTest, DragIsClampedToTheRangeOnTheAllowedAxes) {
  lw::testkit::TestWorld world;
  const glm::vec3 rest{200, 150, 5};
  const std::vector<DragCase> cases = {
      {Joystick::Both, {450, 150}, {300, 150, 5}},      // 250 right, range 100
      {Joystick::Both, {140.7f, 80.2f}, {141, 81, 5}},  // -59.3, -69.8 truncate toward 0
      {Joystick::Both, {-5000, 900}, {100, 250, 5}},
      {Joystick::OnlyVertical, {450, 190}, {200, 190, 5}},
      {Joystick::OnlyHorizontal, {230, 600}, {230, 150, 5}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.axes));
    auto& engine = world.engine();
    engine.BeginBuild();
    lw::GameObject* go = engine.CreateGameObject("Knob");
    go->transform()->SetPosition(rest);
    auto* knob = go->AddComponent<Joystick>();
    knob->axesToUse = c.axes;
    engine.EndBuild();

    EXPECT_EQ(knob->m_StartPos, rest);
    knob->OnPointerDown(c.pointer);
    EXPECT_EQ(go->transform()->position(), rest);
    knob->OnDrag(c.pointer);
    EXPECT_EQ(go->transform()->position(), c.expected);
    knob->OnPointerUp(c.pointer);
    EXPECT_EQ(go->transform()->position(), rest);
  }
}

}  // namespace

// The same knob on a canvas, moved by a finger through the UI: a press alone leaves it, a
// drag moves it within range on its axes, a release brings it back to where the layout
// put it.
TEST(JoystickTest, FingerDragOnACanvas) {
  lw::UiSystem ui;
  lw::testkit::TestWorld world;
  world.engine().AddSystem(&ui);
  lw::Screen::SetSize(800, 600);
  struct Case {
    Joystick::AxisOption axes;
    glm::vec2 to;        // finger position, pixels
    glm::vec2 expected;  // knob position, pixels
  };
  // The knob rests at (200, 150): 250 right is clamped to 100, 40 down is kept.
  const std::vector<Case> cases = {
      {Joystick::Both, {450, 110}, {300, 110}},
      {Joystick::OnlyHorizontal, {450, 110}, {300, 150}},
      {Joystick::OnlyVertical, {450, 110}, {200, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.axes));
    auto& engine = world.engine();
    engine.BeginBuild();
    lw::GameObject* canvasGo = engine.CreateGameObject("Canvas");
    auto* canvas = canvasGo->AddComponent<lw::Canvas>();
    canvas->scaleMode = lw::CanvasScaleMode::ConstantPixelSize;
    lw::GameObject* go = engine.CreateGameObject("Knob", canvasGo->transform());
    lw::RectTransform::Of(go)->Place({0, 0}, {200, 150}, {80, 80});
    lw::RectTransform::Of(go)->pivot = {0.5f, 0.5f};
    go->AddComponent<lw::Image>();
    auto* knob = go->AddComponent<Joystick>();
    knob->axesToUse = c.axes;
    engine.EndBuild();
    world.Step();
    const glm::vec3 rest{200, 150, go->transform()->position().z};
    EXPECT_EQ(knob->m_StartPos, rest);

    const int finger = world.input().TouchDown(205, 152);
    world.Step();
    EXPECT_EQ(go->transform()->position(), rest) << "a press alone does not move it";
    world.input().TouchMove(finger, (205 + c.to.x) / 2, (152 + c.to.y) / 2);
    world.Step();
    world.input().TouchMove(finger, c.to.x, c.to.y);
    world.Step();
    EXPECT_EQ(glm::vec2(go->transform()->position()), c.expected);
    world.input().TouchUp(finger, c.to.x, c.to.y);
    world.Step();
    EXPECT_EQ(go->transform()->position(), rest);
    world.Step();  // the layout keeps it there
    EXPECT_EQ(go->transform()->position(), rest);
    engine.Destroy(canvasGo);
    world.Step();
  }
}
