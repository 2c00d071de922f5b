// Joystick: the knob follows a drag within its range on the allowed axes and returns to
// rest on release.
#include "controls/joystick.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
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
