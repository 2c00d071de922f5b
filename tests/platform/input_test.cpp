// Input: key edges and quick taps, key names, axis smoothing and explicit axes, touches
// and their phases, the pointer, and the facade without a back-end.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/input/scripted_input.h"
#include "testkit/test_world.h"

namespace {

using lw::Input;
using lw::KeyCode;
using lw::TouchPhase;
using lw::testkit::TestWorld;

// The tests count in these steps: a key held for n frames gives n * kStep until the axis reaches
// 1.
constexpr float kStep = lw::kAxisSensitivity / 60.0f;  // axis change per 1/60 s frame

struct KeyState {
  bool held, down, up;
  // The defaulted comparison lets one EXPECT_EQ check held, down and up together.
  bool operator==(const KeyState&) const = default;
};

KeyState Space() {
  return {Input::GetKey(KeyCode::Space), Input::GetKeyDown(KeyCode::Space),
          Input::GetKeyUp(KeyCode::Space)};
}

TEST(InputKeys, DownAndUpLastOneFrameAndQuickTapsAreNotLost) {
  TestWorld world;
  auto& in = world.input();
  // The back-end collects changes, and Step() makes them visible to Input. Each check below
  // therefore belongs to the frame begun by the Step() before it.
  in.SetKey(KeyCode::Space, true);
  EXPECT_EQ(Space(), (KeyState{false, false, false})) << "seen only from the next frame";
  world.Step();
  EXPECT_EQ(Space(), (KeyState{true, true, false}));
  world.Step();
  EXPECT_EQ(Space(), (KeyState{true, false, false}));
  in.SetKey(KeyCode::Space, false);
  world.Step();
  EXPECT_EQ(Space(), (KeyState{false, false, true}));
  world.Step();
  EXPECT_EQ(Space(), (KeyState{false, false, false}));

  // Pressed and released between two frames: one frame down, the next up.
  in.SetKey(KeyCode::Space, true);
  // Both changes arrive before a single Step(). The release is held over to the next frame, so the
  // press is seen as held and down first, and the up edge follows alone.
  in.SetKey(KeyCode::Space, false);
  world.Step();
  EXPECT_EQ(Space(), (KeyState{true, true, false}));
  EXPECT_TRUE(Input::anyKeyDown());
  world.Step();
  EXPECT_EQ(Space(), (KeyState{false, false, true}));

  // The back key is Escape.
  in.SetKey(KeyCode::Escape, true);
  world.Step();
  EXPECT_TRUE(Input::backKeyDown());
  world.Step();
  EXPECT_FALSE(Input::backKeyDown());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST(InputKeys, NamesParseIgnoringCaseAndRoundTrip) {
  struct Case {
    const char* name;
    std::optional<KeyCode> key;
  };
  // Short forms such as "esc", "left" and "Enter" lead to the same key as the full name. A lone
  // digit means the Alpha key, but "10" is no key, spaces are not trimmed, and "None" does not
  // parse although KeyName can return it.
  const Case cases[] = {
      {"W", KeyCode::W},
      {"a", KeyCode::A},
      {"Escape", KeyCode::Escape},
      {"esc", KeyCode::Escape},
      {"space", KeyCode::Space},
      {"LeftArrow", KeyCode::LeftArrow},
      {"LEFTARROW", KeyCode::LeftArrow},
      {"left", KeyCode::LeftArrow},
      {"Return", KeyCode::Return},
      {"Enter", KeyCode::Return},
      {"1", KeyCode::Alpha1},
      {"alpha0", KeyCode::Alpha0},
      {"F12", KeyCode::F12},
      {"JoystickButton15", KeyCode::JoystickButton15},
      {"Foo", std::nullopt},
      {"None", std::nullopt},
      {"", std::nullopt},
      {"W ", std::nullopt},
      {"10", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(lw::ParseKeyCode(c.name), c.key) << c.name;
  // The loop starts at 1 because a key named "None" could not make the round trip.
  for (std::size_t i = 1; i < lw::kKeyCodeCount; ++i) {
    const auto key = static_cast<KeyCode>(i);
    EXPECT_EQ(lw::ParseKeyCode(lw::KeyName(key)), key) << lw::KeyName(key);
  }
  EXPECT_EQ(lw::KeyName(static_cast<KeyCode>(100000)), "None");
}

TEST(InputAxes, KeyboardAxesEaseInSnapOnReversalAndFallBack) {
  TestWorld world;
  auto& in = world.input();
  in.SetKey(KeyCode::D, true);
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), kStep, 1e-5);
  // Not read for a while: the easing still ran every frame.
  world.Step(9);
  // One frame before the first read and nine after it make ten steps.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 10 * kStep, 1e-5);
  // Forty frames in all have to reach the limit of 1, which needs kAxisSensitivity to be at least
  // 1.5.
  world.Step(30);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);

  // Reversing starts from rest.
  in.SetKey(KeyCode::D, false);
  // The release and the opposite press fall in the same frame. The axis goes from 1 straight to
  // -kStep; easing down from 1 would have given 1 - kStep.
  in.SetKey(KeyCode::LeftArrow, true);
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -kStep, 1e-5);

  // Released: back towards 0 at the gravity rate, and not past it.
  world.Step(19);
  in.SetKey(KeyCode::LeftArrow, false);
  world.Step(5);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  // Twenty frames of LeftArrow give -20 * kStep and five frames of release take back five, leaving
  // -15 * kStep. This sum needs the release rate to equal kAxisSensitivity, and kAxisSensitivity
  // to be at most 3, or the axis would have stopped at -1 before the twentieth frame.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -(20 - 5) * kStep, 1e-4);
  world.Step(60);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);

  // Opposite keys cancel; Vertical follows W/S and the up/down arrows.
  in.SetKey(KeyCode::A, true);
  in.SetKey(KeyCode::D, true);
  in.SetKey(KeyCode::UpArrow, true);
  world.Step(3);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 3 * kStep, 1e-5);
}

// Reads the axis in FixedUpdate and Update with the game paused: the easing runs on the
// unscaled clock and is the same whichever callback reads it first.
class AxisReader : public lw::Behaviour {
 public:
  std::vector<float> fixed, update;

 protected:
  void FixedUpdate() override { fixed.push_back(lw::Input::GetAxis("Vertical")); }
  void Update() override { update.push_back(lw::Input::GetAxis("Vertical")); }
};

TEST(InputAxes, EasingIgnoresTheTimeScaleAndFixedSteps) {
  TestWorld world;
  auto* reader = lw::NewGameObject("reader")->AddComponent<AxisReader>();
  world.input().SetKey(KeyCode::W, true);
  world.Step(6);
  ASSERT_EQ(reader->update.size(), 6u);
  EXPECT_NEAR(reader->update.back(), 6 * kStep, 1e-5);
  ASSERT_FALSE(reader->fixed.empty());
  // FixedUpdate runs before Update, and the last fixed step may belong to an earlier frame than
  // the last Update. Its value can therefore be smaller but not larger.
  EXPECT_LE(reader->fixed.back(), reader->update.back());
  // Game time now all but stands still, yet six more frames must add six more steps, 12 * kStep in
  // all.
  lw::Time::SetTimeScale(0.00000000001f);
  world.Step(6);
  EXPECT_NEAR(reader->update.back(), 12 * kStep, 1e-5);
}

TEST(InputAxes, ExplicitValuesAreReadDirectlyAndMouseAxesFollowTheMotion) {
  TestWorld world;
  auto& in = world.input();
  in.SetKey(KeyCode::D, true);
  // D alone would push the axis towards +1. The explicit value wins over the key and is read
  // without easing, so GetAxis and GetAxisRaw agree in the first frame.
  in.SetAxis("Horizontal", -0.25f);
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.25f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.25f);
  in.ClearAxis("Horizontal");
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1) << "the keys again";

  in.SetAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
  world.Step();
  // The bad value is refused with an error in the log, and the axis reads 0 instead of passing NaN
  // on to the game.
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_TRUE(world.log().Contains("must be a finite number", lw::LogLevel::Error));

  in.SetMousePosition(100, 50);
  // This frame fixes the starting point, so the motion measured next counts from (100, 50).
  world.Step();
  in.SetMousePosition(110, 40);
  in.SetMousePosition(120, 45);
  world.Step();
  // Two moves within one frame add up: x goes 100, 110, 120, which is 20, and y goes 50, 40, 45,
  // which is -5.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 20 * lw::kMouseAxisScale);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -5 * lw::kMouseAxisScale);
  EXPECT_EQ(Input::mousePosition(), glm::vec3(120, 45, 0));
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0) << "no motion this frame";

  // The NaN above has already logged an error, so the count has to start afresh.
  world.log().Clear();
  EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Throttle"), 0);
  EXPECT_EQ(world.log().errors(), 1) << "one line per unknown name";

  // The answer carries the built-in spelling, whatever case was asked for.
  EXPECT_EQ(Input::BuiltInAxis("mouse x"), "Mouse X");
  EXPECT_EQ(Input::BuiltInAxis("horizontal"), "Horizontal");
  EXPECT_EQ(Input::BuiltInAxis("Sideways"), std::nullopt);
}

TEST(InputTouches, PhasesFollowTheFingerAndTheFirstTouchIsThePointer) {
  TestWorld world;
  auto& in = world.input();
  const int id = in.Touch(true, 10, 20);
  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, id);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 20));
  // The first finger also acts as mouse button 0, so code written for the mouse sees the same
  // press.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));

  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  in.TouchMove(id, 15, 20);
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));

  // The nearest finger leaves, at the place it was lifted.
  const int second = in.Touch(true, 300, 300);
  EXPECT_NE(second, id);
  // A release without an id goes to the nearest finger. The first, at (15, 20), is about 7 units
  // from (20, 25), while the second is hundreds away.
  EXPECT_EQ(in.Touch(false, 20, 25), id);
  world.Step();
  // A lifted finger stays in the list for one frame so that its Ended phase can be read. After
  // that the second finger moves up to index 0.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20, 25));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButton(0)) << "another finger is still down";
  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, second);

  in.TouchUp(second, 300, 300, /*canceled=*/true);
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  // A canceled touch still raises the up edge, so a button pressed by it does not stay held.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), glm::vec3(300, 300, 0)) << "the pointer stays put";
}

TEST(InputTouches, ATapBetweenTwoFramesBeginsThenEnds) {
  TestWorld world;
  auto& in = world.input();
  in.Touch(true, 5, 5);
  in.Touch(false, 6, 5);
  world.Step();
  // As with keys, the end of the touch waits a frame, so Began is not lost.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(in.TouchDown(1, 1), 0) << "finger ids are reused once free";
}

TEST(InputTouches, BadRequestsGetALogLineAndASafeAnswer) {
  TestWorld world;
  EXPECT_EQ(world.input().Touch(false, 1, 1), -1);
  EXPECT_EQ(world.log().warnings(), 1);
  world.Step();
  // There is no touch at index 0. The answer is a placeholder with finger id -1, and the error is
  // counted apart from the warning above.
  const lw::Touch none = Input::GetTouch(0);
  EXPECT_EQ(none.fingerId, -1);
  EXPECT_EQ(none.phase, TouchPhase::Canceled);
  EXPECT_EQ(world.log().errors(), 1);
  EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST(InputPointer, MouseButtonsTiltAndJoysticks) {
  TestWorld world;
  auto& in = world.input();
  in.SetMouseButton(1, true);
  in.SetMouseButton(0, true);
  // Button 0 is tapped within one frame and follows the same rule as a key: down now, up in the
  // next frame.
  in.SetMouseButton(0, false);
  in.SetAcceleration(0.5f, -1, 0);
  in.SetJoystickNames({"Pad One"});
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::acceleration(), glm::vec3(0.5f, -1, 0));
  EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad One"}));
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButton(1));

  in.SetAcceleration(std::numeric_limits<float>::infinity(), 0, 0);
  // Button 1 is still held here, so releasing everything must give it an up edge in the next
  // frame.
  in.ReleaseAll();
  world.Step();
  EXPECT_EQ(Input::acceleration(), glm::vec3(0.5f, -1, 0)) << "kept the last finite value";
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST(InputFacade, WithoutABackEndNothingIsPressedAndABackEndUninstallsItself) {
  {
    // The inner block ends the world and its input back-end, after which Input::current() must be
    // null and each query below has to give its resting answer.
    TestWorld world;
    world.input().SetKey(KeyCode::W, true);
    world.Step();
    EXPECT_EQ(Input::current(), &world.input());
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
  }
  EXPECT_EQ(Input::current(), nullptr);
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::acceleration(), glm::vec3(0));
  EXPECT_TRUE(Input::GetJoystickNames().empty());
}

}  // namespace
