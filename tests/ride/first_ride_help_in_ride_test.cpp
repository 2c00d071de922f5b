// The first-ride help in the real ride scenes: every level builds it, it explains the
// controls of the chosen mode (keys, tilt, arrow buttons, steering wheel, VR head tilt;
// a gamepad when one is connected) in labels that fit the screen, follows a change made
// on the pause panel, lets the ride's controls be used through it, and a touch closes
// its instructions one frame later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/controls_help.h"
#include "controls/input_system.h"
#include "framework/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "road/traffic_spawner.h"
#include "scenes/level_scenes.h"
#include "testkit/test_world.h"

namespace {

struct Mode {
  const char* name;
  bool keyboard;
  int steer;
  int throttle;
  bool vr;
  const char* mustMention;  // a word of the rows that explains this mode's steering
};

const Mode kModes[] = {
    {"keys", true, 0, 1, false, "A D / ARROWS"},      {"tilt", false, 0, 0, false, "TILT"},
    {"buttons", false, 1, 1, false, "ARROWS (LEFT)"}, {"wheel", false, 2, 0, false, "WHEEL (LEFT)"},
    {"vr", false, 1, 1, true, "TILT YOUR HEAD"},
};

// One ride scene as built for the given mode, driven through the UI.
class HelpRide {
 public:
  HelpRide(const std::string& level, const Mode& mode)
      : world_(std::vector<lw::SceneDef>{Scene(level, mode.keyboard)}) {
    lw::Screen::SetSize(1280, 720);
    world_.engine().AddSystem(&physics_);
    world_.engine().AddSystem(&ui_);
    world_.store().SetInt(PrefKeys::SteerMode, mode.steer);
    world_.store().SetInt(PrefKeys::ControllerType, mode.steer);
    world_.store().SetInt(PrefKeys::ThrottleMode, mode.throttle);
    world_.store().SetInt(PrefKeys::VrMode, mode.vr ? 1 : 0);
    world_.store().SetFloat(PrefKeys::SteerSpeed, 14);
    loaded_ = world_.Load(level);
    if (!loaded_) return;
    world_.Step(3);
    for (auto* spawner : lw::FindObjectsOfType<TrafficSpawner>()) spawner->isActive = false;
  }

  static lw::SceneDef Scene(const std::string& level, bool keyboard) {
    for (LevelTuning t : AllLevelTunings()) {
      if (t.name != level) continue;
      t.hud.useKeyboard = keyboard;
      return LevelScene(t);
    }
    return LevelScene(Level1Tuning());
  }

  bool loaded() const { return loaded_; }
  lw::testkit::TestWorld& world() { return world_; }
  lw::UiSystem& ui() { return ui_; }

  static ControlsHelp* Help() { return lw::FindObjectOfType<ControlsHelp>(); }

  // The help's labels on the screen now, in order, with their screen rects.
  std::vector<lw::Text*> ShownTexts() {
    ui_.Layout();
    std::vector<lw::Text*> out;
    lw::GameObject* root = lw::GameObject::Find("FirstRideHelp");
    if (!root) return out;
    for (lw::Text* t : root->GetComponentsInChildren<lw::Text>()) {
      if (t->gameObject()->activeInHierarchy() && !t->text.empty()) out.push_back(t);
    }
    return out;
  }
  std::vector<std::string> Words() {
    std::vector<std::string> out;
    for (lw::Text* t : ShownTexts()) out.push_back(t->text);
    return out;
  }

  glm::vec2 Centre(const std::string& name) {
    ui_.Layout();
    auto buttons = lw::UiSystem::FindPressableButtons(name);
    EXPECT_FALSE(buttons.empty()) << name;
    if (buttons.empty()) return {-1, -1};
    return lw::RectTransform::Of(buttons.front()->gameObject())->screenRect().center();
  }
  void Tap(const std::string& name) {
    const glm::vec2 c = Centre(name);
    const int finger = world_.input().TouchDown(c.x, c.y);
    world_.Step();
    world_.input().TouchUp(finger, c.x, c.y);
    world_.Step();
  }

 private:
  lw::UiSystem ui_;
  lw::PhysicsWorld physics_;
  lw::testkit::TestWorld world_;
  bool loaded_ = false;
};

bool Contains(const std::vector<std::string>& words, const std::string& w) {
  for (const std::string& s : words) {
    if (s.find(w) != std::string::npos) return true;
  }
  return false;
}

void EveryModeIn(const std::string& level) {
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(level + " " + mode.name);
    HelpRide ride(level, mode);
    ASSERT_TRUE(ride.loaded());
    ControlsHelp* help = HelpRide::Help();
    ASSERT_NE(help, nullptr) << "the scene builds the help";
    EXPECT_TRUE(help->gameObject()->activeInHierarchy()) << "a first ride shows it";
    EXPECT_EQ(help->shown().vr, mode.vr);
    EXPECT_EQ(help->shown().keyboard, mode.keyboard);
    EXPECT_EQ(ride.world().store().GetInt(PrefKeys::FirstHelp, -1), -1);
    // Drawn over the ride's display and under the panels that cover the ride.
    auto order = [](const char* name) {
      lw::Transform* canvas = lw::GameObject::Find("RideCanvas")->transform();
      lw::Transform* t = canvas->Find(name);
      return t ? t->GetSiblingIndex() : -1;
    };
    EXPECT_GT(order("FirstRideHelp"), order(mode.vr ? "VrGameController" : "GameController"));
    EXPECT_LT(order("FirstRideHelp"), order("HealthImage"));
    EXPECT_LT(order("FirstRideHelp"), order("PauseMenu"));

    // The rows of this mode are the words on the screen, with the title and tap hint.
    const std::vector<std::string> words = ride.Words();
    EXPECT_TRUE(Contains(words, "HOW TO RIDE"));
    EXPECT_TRUE(Contains(words, mode.mustMention)) << "explains the steering";
    for (const HelpRow& row : ControlsHelp::Rows(help->shown())) {
      EXPECT_TRUE(Contains(words, row.control)) << row.control;
      EXPECT_TRUE(Contains(words, row.action)) << row.action;
    }
    EXPECT_EQ(Contains(words, "TO CLOSE"), !mode.vr) << "no tapping in the viewer";
    if (mode.keyboard) {
      EXPECT_TRUE(Contains(words, "CLICK TO CLOSE"));
    }

    // Legible: a readable size, on the screen, inside the help's box, and one title
    // per eye in VR.
    for (lw::Text* t : ride.ShownTexts()) {
      EXPECT_GE(t->fontSize, 22) << t->text;
      const lw::UiRect r = lw::RectTransform::Of(t->gameObject())->screenRect();
      EXPECT_GE(r.min.x, 0) << t->text;
      EXPECT_LE(r.max.x, 1280) << t->text;
      EXPECT_GE(r.min.y, 0) << t->text;
      EXPECT_LE(r.max.y, 720) << t->text;
      lw::Transform* box = t->transform();
      while (box && box->gameObject()->name != "HelpBox") box = box->parent();
      ASSERT_NE(box, nullptr) << t->text;
      const lw::UiRect b = lw::RectTransform::Of(box->gameObject())->screenRect();
      EXPECT_TRUE(b.min.y <= r.min.y + 0.5f && r.max.y <= b.max.y + 0.5f) << t->text;
    }
    int titles = 0;
    for (const std::string& w : words) titles += w == "HOW TO RIDE";
    EXPECT_EQ(titles, mode.vr ? 2 : 1);

    // Ten seconds of riding: seen in full, stored, gone.
    ride.world().StepSeconds(10.1);
    EXPECT_EQ(ride.world().store().GetInt(PrefKeys::FirstHelp, -1), 3);
    EXPECT_TRUE(ride.Words().empty());
    EXPECT_EQ(ride.world().log().errors(), 0);
  }
}

TEST(FirstRideHelpInRide, Level1ExplainsEveryMode) { EveryModeIn("Level1"); }
TEST(FirstRideHelpInRide, Level2ExplainsEveryMode) { EveryModeIn("Level2"); }
TEST(FirstRideHelpInRide, Level3ExplainsEveryMode) { EveryModeIn("Level3"); }
TEST(FirstRideHelpInRide, Level4ExplainsEveryMode) { EveryModeIn("Level4"); }

TEST(FirstRideHelpInRide, AGamepadIsExplainedWhereItSteers) {
  ControlsSituation s;
  s.gamepad = true;
  s.keyboard = true;
  EXPECT_TRUE(Contains({ControlsHelp::Rows(s).back().control}, "PAD"));
  s.keyboard = false;  // tilt: the stick makes up the tilt on a computer
  bool stick = false;
  for (const HelpRow& row : ControlsHelp::Rows(s)) stick |= row.control == "GAMEPAD STICK";
  EXPECT_TRUE(stick);
  s.vr = true;
  EXPECT_EQ(ControlsHelp::Rows(s).front().control, "HEAD OR STICK");
  for (const bool keys : {false, true}) {
    s = {};
    s.keyboard = keys;
    for (const HelpRow& row : ControlsHelp::Rows(s)) {
      EXPECT_EQ(row.control.find("PAD"), std::string::npos) << "no pad: " << row.control;
    }
  }
}

TEST(FirstRideHelpInRide, FollowsThePausePanelAndLetsTheControlsWorkThroughIt) {
  const Mode keys = kModes[0];
  HelpRide ride("Level2", keys);
  ASSERT_TRUE(ride.loaded());
  EXPECT_TRUE(Contains(ride.Words(), "A D / ARROWS"));

  // Keys to the arrow buttons on the pause panel, pressed as Return presses them (a touch
  // there would close the instructions, as any touch does): the help now explains those.
  ride.world().input().SetKey(lw::KeyCode::Escape, true);
  ride.world().Step();
  ride.world().input().SetKey(lw::KeyCode::Escape, false);
  ride.world().Step();
  ASSERT_TRUE(GamePlayManager::isPaused);
  ASSERT_TRUE(lw::UiSystem::PressButton("ArrowIcon"));
  ride.world().Step();
  ASSERT_TRUE(lw::UiSystem::PressButton("ResumeButton"));
  ride.world().Step(2);
  ASSERT_FALSE(GamePlayManager::isPaused);
  std::vector<std::string> words = ride.Words();
  EXPECT_TRUE(Contains(words, "ARROWS (LEFT)"));
  EXPECT_FALSE(Contains(words, "A D / ARROWS"));
  EXPECT_TRUE(Contains(words, "TAP TO CLOSE"));

  // A finger on the throttle under the help: the throttle takes it, and the instructions
  // close one frame later (the help's own 10 seconds keep counting).
  BikeController* bike = BikeController::Static.get();
  ASSERT_NE(bike, nullptr);
  const glm::vec2 gas = ride.Centre("GasRight");
  const int finger = ride.world().input().TouchDown(gas.x, gas.y);
  ride.world().Step();
  EXPECT_TRUE(bike->isThrottle) << "the help takes no pointer hits";
  ride.world().Step();
  EXPECT_TRUE(ride.Words().empty()) << "the tap closed the instructions";
  ride.world().StepSeconds(1);
  EXPECT_TRUE(bike->isThrottle);
  ride.world().input().TouchUp(finger, gas.x, gas.y);
  ride.world().StepSeconds(10);
  EXPECT_EQ(ride.world().store().GetInt(PrefKeys::FirstHelp, -1), 3);
  EXPECT_EQ(ride.world().log().errors(), 0);
}

}  // namespace
