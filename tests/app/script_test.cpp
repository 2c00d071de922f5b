// Scripts: what parses, what is refused (naming the line), and how steps wait.
#include "app/script.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/headless.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "testkit/test_world.h"

namespace {

using lw::app::ParseContext;
using lw::app::Script;
using lw::app::ScriptError;
using lw::app::ScriptRunner;

// Checks the script language from text to a finished run. ParseScript turns text into steps
// through a CommandTable, a ScriptRunner carries them out, and the last tests go through
// RunHeadless with scenes built here. A runner is driven in a fixed order: Advance before the
// frame, then the world's Step, then FrameDone. One Advance goes through steps until one has to
// wait, so instant commands cost no frames and waits can be checked as exact frame counts. The
// names in kScenes are the scenes that 'await scene' may use in the parse tests.
const ParseContext kScenes{{"Demo", "Demo2", "Main Menu"}};

// Sets the name on the script before parsing and leaves the step list or the error in the caller's
// objects, so a test can look at either after the call.
bool Parse(const std::string& text, Script& script, ScriptError& error) {
  script.name = "run.txt";
  return lw::app::ParseScript(text, lw::app::DefaultCommands(), kScenes, script, error);
}

TEST(ScriptParse, AcceptsEveryCommandWithCommentsBlankLinesQuotesAndCrlf) {
  // The text opens with a UTF-8 byte order mark, and one line ends in CRLF. Neither may reach the
  // first command or a step's text. Verbs, down/up and key names are also given in unusual case.
  const std::string text =
      "\xEF\xBB\xBF# a ride\n"
      "\n"
      "wait 0.5   # half a second\n"
      "WAIT 0\r\n"
      "await scene Demo2\n"
      "await scene \"Main Menu\" 3\n"
      "await active Banner 2.5\n"
      "await active Rider Light\n"
      "key down W\n"
      "key UP escape\n"
      "axis Horizontal -1\n"
      "axis mouse x 0.25\n"
      "accel 0.1 -1 0\n"
      "touch down 10 20\n"
      "touch up 10.5 20\n"
      "quit\n";
  Script script;
  ScriptError error;
  ASSERT_TRUE(Parse(text, script, error)) << error.Describe("run.txt");
  ASSERT_EQ(script.steps.size(), 14u);
  EXPECT_EQ(script.steps[0].line, 3);
  EXPECT_EQ(script.steps[0].text, "wait 0.5");
  EXPECT_EQ(script.steps[1].text, "WAIT 0");
  // mustFinish separates the two kinds of waiting: a plain wait may be cut short by the end of the
  // run, an await may not.
  EXPECT_FALSE(script.steps[0].mustFinish);
  EXPECT_TRUE(script.steps[2].mustFinish);
  EXPECT_EQ(script.steps.back().line, 16);
}

TEST(ScriptParse, ABadLineIsNamedWithItsNumberAndText) {
  struct Case {
    std::string line;
    std::string message;  // a part of the message
  };
  // Each message is only a part of the full one, so wording around it may change freely. In the
  // last row the byte C3 opens a two-byte UTF-8 character that has no second byte.
  const std::vector<Case> cases = {
      {"jump 3", "unknown command 'jump'"},
      {"wait", "expects one number of seconds"},
      {"wait soon", "'soon' is not a number of seconds"},
      {"wait -1", "is not a number of seconds (0 or more)"},
      {"wait 1x", "'1x' is not a number"},
      {"wait nan", "'nan' is not a number"},
      {"wait inf", "'inf' is not a number"},
      {"await", "expects 'scene NAME' or 'active OBJECTNAME'"},
      {"await scene", "expects 'scene NAME'"},
      {"await level Demo", "can await 'scene' or 'active', not 'level'"},
      {"await scene Nowhere", "there is no scene named 'Nowhere'"},
      {"await scene Demo 0", "the timeout must be more than 0 seconds"},
      // Beyond what the frame counter holds: 2e17 s is more than 2^63 frames.
      {"wait 2e17", "more than a run can count"},
      {"wait 1e308", "more than a run can count"},
      {"await scene Demo 1e308", "more than a run can count"},
      {"await active Banner 2e17", "more than a run can count"},
      {"key down", "expects 'down KEY' or 'up KEY'"},
      {"key press W", "expected down or up, not 'press'"},
      {"key down Hyperspace", "unknown key 'Hyperspace'"},
      {"axis Sideways 1", "unknown axis 'Sideways'"},
      {"axis Horizontal left", "'left' is not a number"},
      {"axis Horizontal", "expects an axis name and a value"},
      {"accel 1 2", "expects three numbers X Y Z"},
      {"accel 1 y 2", "'y' is not a number"},
      {"touch down 5", "expects 'down X Y' or 'up X Y'"},
      {"touch sideways 5 5", "expected down or up"},
      {"quit now", "takes no arguments"},
      {"await active \"Rider", "a quote is not closed"},
      {"type", "expects the text to type"},
      {"type \"\"", "expects the text to type"},
      {"type caf\xC3", "the text is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    Script script;
    ScriptError error;
    // The bad line comes third, after a comment and a good command, so a count that left out
    // comments would give 2 and fail.
    EXPECT_FALSE(Parse("# first\nwait 1\n" + c.line + "\nquit\n", script, error)) << c.line;
    EXPECT_EQ(error.line, 3) << c.line;
    EXPECT_EQ(error.text, c.line);
    EXPECT_NE(error.message.find(c.message), std::string::npos)
        << c.line << " gave: " << error.message;
    const std::string described = error.Describe("run.txt");
    // rfind with position 0 can only match at the start, so this demands that the description
    // begins with the script name, line number and quoted line.
    EXPECT_EQ(described.rfind("run.txt line 3 \"" + c.line + "\": ", 0), 0u) << described;
  }
}

// A scene that shows an object named "Late" after a given number of frames.
class ShowAfter : public lw::Behaviour {
 public:
  // Updates left until the target is shown: with 5, the fifth Update shows it. The count is
  // lowered before the test, so a start value of 0 goes to -1 and misses the moment.
  int frames = 0;
  lw::Ref<lw::GameObject> target;

 protected:
  void Update() override {
    if (--frames == 0 && target) target->SetActive(true);
  }
};

// Two empty scenes and a context on the world's engine and input. The context must stay declared
// after the world, because members are initialised in declaration order and it is built from the
// world.
struct RunnerFixture : ::testing::Test {
  lw::testkit::TestWorld world{{{"A", [] { return std::vector<lw::SceneStep>{}; }},
                                {"B", [] { return std::vector<lw::SceneStep>{}; }}}};
  lw::app::ScriptContext context{world.engine(), world.input()};

  // Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and cannot be used in a
  // function that returns a runner. After a failed parse the test therefore goes on with whatever
  // the script holds.
  ScriptRunner Make(const std::string& text) {
    Script script;
    ScriptError error;
    script.name = "t";
    EXPECT_TRUE(lw::app::ParseScript(text, lw::app::DefaultCommands(), {{"A", "B"}}, script, error))
        << error.message;
    return ScriptRunner(std::move(script));
  }
  // Frames run until the runner stops being Running (at most `limit`).
  int RunUntilNotRunning(ScriptRunner& runner, ScriptRunner::Status& status, int limit = 1000) {
    int frames = 0;
    // Advance comes first in the condition, so it is called once more than the frames counted, and
    // steps that need no waiting run even when 0 is returned. If the limit ends the loop, status
    // is still Running.
    while ((status = runner.Advance(context)) == ScriptRunner::Status::Running && frames < limit) {
      world.Step();
      runner.FrameDone();
      ++frames;
    }
    return frames;
  }
};

TEST_F(RunnerFixture, WaitsCountFramesAtSixtyASecond) {
  ScriptRunner runner = Make("wait 0.5\nwait 0\nwait 0.01\nkey down Space\n");
  ScriptRunner::Status status;
  // 0.5 s is 30 frames at 60 a second, 0 s passes at once, and 0.01 s is 0.6 of a frame but still
  // costs a whole one.
  EXPECT_EQ(RunUntilNotRunning(runner, status), 30 + 0 + 1);
  EXPECT_EQ(status, ScriptRunner::Status::Finished);
  // The key goes down in the Advance that reports Finished, after which the loop steps no more.
  // One further frame is needed before GetKeyDown can see it.
  world.Step();
  EXPECT_TRUE(lw::Input::GetKeyDown(lw::KeyCode::Space));
}

TEST_F(RunnerFixture, AwaitsSucceedAtOnceOrWhenTheConditionHoldsAndFailAtTheirTimeout) {
  ASSERT_TRUE(world.Load("A"));
  auto* late = lw::NewGameObject("Late");
  late->SetActive(false);
  auto* shower = lw::NewGameObject("shower")->AddComponent<ShowAfter>();
  shower->frames = 5;
  shower->target = late;

  ScriptRunner runner = Make("await scene A\nawait active Late 1\nquit\n");
  ScriptRunner::Status status;
  // 'await scene A' passes at once. The fifth frame shows Late, and the next Advance sees it and
  // goes straight on to quit, so neither the passed await nor the quit adds a frame.
  EXPECT_EQ(RunUntilNotRunning(runner, status), 5);
  EXPECT_EQ(status, ScriptRunner::Status::Quit);

  ScriptRunner failing = Make("wait 0.1\nawait scene B 0.5\n");
  // The wait takes 6 frames and the timeout 30 more: an await's time runs from when its own step
  // begins, not from the start of the script.
  EXPECT_EQ(RunUntilNotRunning(failing, status), 6 + 30);
  EXPECT_EQ(status, ScriptRunner::Status::Failed);
  EXPECT_EQ(failing.error(),
            "t line 2 \"await scene B 0.5\": timed out after 0.5 s; the running scene is A");
}

TEST_F(RunnerFixture, TypeSendsTheRestOfTheLineAsTypedText) {
  // The comment and the space before it are cut, while the double space inside the text stays. The
  // one-frame wait puts the first text in a frame of its own; the two later lines have no wait
  // between them and land in the same frame.
  ScriptRunner runner = Make(
      "type Caf\xC3\xA9  au lait # not typed\n"
      "wait 0.01\n"
      "type \"  # kept \"\n"
      "type \"a\" b\n");
  // Plays one whole frame and returns the text typed in it, read after the step while that frame's
  // input is still current.
  const auto frame = [&] {
    runner.Advance(context);
    world.Step();
    runner.FrameDone();
    return lw::Input::inputString();
  };
  EXPECT_EQ(frame(), "Caf\xC3\xA9  au lait");
  EXPECT_EQ(frame(), "  # kept \"a\" b") << "quotes only go when they hold the whole text";
  // Typed text lasts for one frame only, so with the script at its end the third frame has none.
  EXPECT_EQ(frame(), "");
}

TEST_F(RunnerFixture, AnAwaitCutShortByTheEndOfTheRunIsReported) {
  ScriptRunner runner = Make("await active Nobody\n");
  // No timeout is given and the step still waits, so a default limit applies that has not run out
  // at the first Advance.
  EXPECT_EQ(runner.Advance(context), ScriptRunner::Status::Running);
  ASSERT_NE(runner.unfinished(), nullptr);
  EXPECT_EQ(runner.EndedWhileWaiting(2),
            "t line 1 \"await active Nobody\": the run ended after 2 s while still waiting");

  ScriptRunner waiting = Make("wait 5\n");
  EXPECT_EQ(waiting.Advance(context), ScriptRunner::Status::Running);
  EXPECT_EQ(waiting.unfinished(), nullptr) << "a plain wait may be cut short";
}

TEST(ScriptTable, NewCommandsAreOneMoreRow) {
  lw::app::CommandTable table = lw::app::DefaultCommands();
  std::vector<std::int64_t> tapped;  // the frame each tap ran in
  // A row is a verb, its usage line and a parse function. That function checks the arguments and
  // either fills step.run or sets an error and returns false; ParseScript then adds the usage to
  // the error.
  table.Add("tap", "tap OBJECTNAME",
            [&tapped](const std::vector<std::string>& args, const ParseContext&,
                      lw::app::ScriptStep& step, std::string& error) {
              if (args.size() != 1) {
                error = "expects one object name";
                return false;
              }
              // The lambda keeps a reference to tapped, which must outlive the script and its
              // runner. A default StepResult means the step is done, so each tap runs once.
              step.run = [&tapped](lw::app::ScriptContext&, std::int64_t) {
                tapped.push_back(lw::Time::frameCount());
                return lw::app::StepResult{};
              };
              return true;
            });
  EXPECT_EQ(table.verbs().back(), "tap");
  Script script;
  ScriptError error;
  EXPECT_FALSE(lw::app::ParseScript("tap\n", table, {}, script, error));
  EXPECT_EQ(error.message, "expects one object name (usage: tap OBJECTNAME)");
  ASSERT_TRUE(
      lw::app::ParseScript("tap Btn_Next\nwait 0.05\ntap Btn_Back\n", table, {}, script, error))
      << error.message;

  // The new row runs in its place among the stock ones.
  lw::testkit::TestWorld world;
  lw::app::ScriptContext context{world.engine(), world.input()};
  ScriptRunner runner(std::move(script));
  int frames = 0;
  while (runner.Advance(context) == ScriptRunner::Status::Running && frames < 100) {
    world.Step();
    runner.FrameDone();
    ++frames;
  }
  // Advancing a finished runner reports Finished again and repeats no step; a repeat would show up
  // as an extra entry in tapped.
  EXPECT_EQ(runner.Advance(context), ScriptRunner::Status::Finished);
  // The first tap runs before any frame, at count 0. The wait of 0.05 s is 3 frames, so the second
  // runs at count 3.
  EXPECT_EQ(tapped, (std::vector<std::int64_t>{0, 3}));
}

}  // namespace

// --- press and press? in a headless run -----------------------------------------------

namespace {

// Keeps the count in the store because the run's summary reports the store, which is where the
// tests read it once the scene is gone.
void Count(const char* key) { lw::PlayerPrefs::SetInt(key, lw::PlayerPrefs::GetInt(key, 0) + 1); }

// A menu with a button that counts presses (under a see-through overlay), one that is
// locked, one that is hidden, one that a panel covers and one whose label fills it.
std::vector<lw::SceneStep> PressMenu() {
  return {[] {
    lw::GameObject* root = lw::NewGameObject("Canvas");
    root->AddComponent<lw::Canvas>();
    // Boxes are 120 wide and the buttons stand 200 apart, so they do not overlap each other. Only
    // boxes placed at the same point, such as Covered and Cover, share a centre.
    auto box = [&](const std::string& name, lw::Transform* parent, glm::vec2 at) {
      lw::GameObject* go = lw::NewGameObject(name, parent);
      go->AddComponent<lw::RectTransform>()->Place({0, 0}, at, {120, 40});
      return go;
    };
    auto button = [&](const std::string& name, glm::vec2 at) {
      lw::GameObject* go = box(name, root->transform(), at);
      go->AddComponent<lw::Image>();
      return go->AddComponent<lw::Button>();
    };
    button("Play", {100, 100})->onClick.AddListener([] { Count("Presses"); });
    button("Locked", {300, 100})->interactable = false;
    button("Hidden", {500, 100})->gameObject()->SetActive(false);
    button("Covered", {700, 100})->onClick.AddListener([] { Count("CoveredPresses"); });
    lw::Button* labelled = button("Labelled", {900, 100});
    labelled->onClick.AddListener([] { Count("LabelledPresses"); });
    lw::GameObject* caption = box("Caption", labelled->transform(), {0, 0});
    caption->AddComponent<lw::Text>()->text = "GO";
    // Stretching makes the label fill its button, so a finger at the button's centre lands on the
    // label and not on the button's own image.
    lw::RectTransform::Of(caption)->Stretch();
    // Later siblings are drawn, and hit, over earlier ones.
    box("Cover", root->transform(), {700, 100})->AddComponent<lw::Image>();
    box("Glass", root->transform(), {100, 100})->AddComponent<lw::Image>()->raycastTarget = false;
  }};
}

// Runs the script with PressMenu as the only scene. The one second is an upper limit on the run,
// so the waits in a script must fit within it.
lw::app::RunResult RunPressScript(const lw::testkit::TempFolder& data, const std::string& script) {
  lw::app::RunOptions options;
  options.buildOrder = {{"PressMenu", PressMenu}};
  options.dataDir = data.path().string();
  options.scriptText = script;
  options.seconds = 1;
  return lw::app::RunHeadless(options);
}

TEST(ScriptPress, PressesTheNamedButtonAndFailsClearlyWhenNoneCanBePressed) {
  lw::testkit::TempFolder data;
  lw::app::RunResult r = RunPressScript(data,
                                        "wait 0.1\n"
                                        "press Play\n"
                                        "press? Locked\n"
                                        "press? Hidden\n"
                                        "press? Nobody\n"
                                        "PRESS \"Play\"\n");
  ASSERT_EQ(r.exitCode, 0) << r.error;
  // Two plain presses of Play, one with the verb in capitals and the name in quotes. The three
  // 'press?' lines find nothing to press and are passed over without failing the run.
  EXPECT_EQ(r.summary["store"]["Presses"], 2);

  struct Case {
    std::string name;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"Locked", "no active, interactable button is named Locked"},
      {"Hidden", "no active, interactable button is named Hidden"},
      {"Nobody", "no active, interactable button is named Nobody"},
  };
  for (const Case& k : cases) {
    r = RunPressScript(data, "press Play\npress " + k.name + "\nwait 0.5\n");
    EXPECT_EQ(r.exitCode, lw::app::kExitRunFailed) << k.name;
    EXPECT_NE(r.error.find("line 2 \"press " + k.name + "\": " + k.message), std::string::npos)
        << r.error;
    EXPECT_EQ(r.summary["frames"], 0) << "the run stops at the failed press";
  }

  lw::app::Script script;
  lw::app::ScriptError error;
  EXPECT_FALSE(lw::app::ParseScript("press?\n", lw::app::DefaultCommands(), {}, script, error));
  EXPECT_NE(error.message.find("press? OBJECTNAME"), std::string::npos) << error.message;
}

// `press` is a finger at the button's centre: what the UI's ray cast hits there gets it.
TEST(ScriptPress, APanelOverAButtonTakesTheFingerAndTheButtonsOwnLabelDoesNot) {
  lw::testkit::TempFolder data;
  // Exit code 0 is part of the check: the covered 'press?' is skipped quietly, while either plain
  // press would have failed the run had its button not been reachable.
  lw::app::RunResult r = RunPressScript(data, "press? Covered\npress Labelled\npress Play\n");
  ASSERT_EQ(r.exitCode, 0) << r.error;
  EXPECT_FALSE(r.summary["store"].contains("CoveredPresses")) << "press? skips a covered button";
  EXPECT_EQ(r.summary["store"].value("LabelledPresses", 0), 1) << "the label is part of its button";
  EXPECT_EQ(r.summary["store"].value("Presses", 0), 1)
      << "an overlay that takes no hits covers nothing";

  // The same covered button with a plain press is an error, and the message names the object that
  // was hit, so a script's writer can see what is in the way.
  r = RunPressScript(data, "press Covered\nwait 0.5\n");
  EXPECT_EQ(r.exitCode, lw::app::kExitRunFailed);
  EXPECT_NE(r.error.find("line 1 \"press Covered\": a finger at the centre of the button "
                         "Covered hits Cover instead"),
            std::string::npos)
      << r.error;
  EXPECT_EQ(r.summary["frames"], 0);
}

// A scene that loads the next one from its first Start, and one whose Start marks the store.
class LoadsNext : public lw::Behaviour {
 protected:
  void Start() override { lw::SceneManager::LoadScene("Next"); }
};
class MarksStart : public lw::Behaviour {
 protected:
  // The mark is written by Start, not by the step that builds the object, so it tells a scene that
  // has started from one that is merely loaded.
  void Start() override { lw::PlayerPrefs::SetInt("NextStarted", 1); }
};

TEST(ScriptAwait, AnActiveObjectCountsOnceTheNewScenesBehavioursHaveStarted) {
  lw::testkit::TempFolder data;
  lw::app::RunOptions options;
  options.buildOrder = {{"First",
                         [] {
                           return std::vector<lw::SceneStep>{
                               [] { lw::NewGameObject("a")->AddComponent<LoadsNext>(); }};
                         }},
                        {"Next", [] {
                           return std::vector<lw::SceneStep>{
                               [] { lw::NewGameObject("Late")->AddComponent<MarksStart>(); }};
                         }}};
  options.dataDir = data.path().string();
  options.scriptText = "await active Late 1\nquit\n";
  options.seconds = 2;
  const lw::app::RunResult r = lw::app::RunHeadless(options);
  ASSERT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(r.summary["scenes"], (nlohmann::ordered_json{"First", "Next"}));
  EXPECT_TRUE(r.summary.at("store").contains("NextStarted"))
      << "the await passed before Next had started";
  // In frame 1 First starts and asks for Next; in frame 2 Next's behaviours start, and only then
  // does the await pass and quit end the run. An await content with Late merely existing would end
  // a frame sooner, without the mark.
  EXPECT_EQ(r.summary["frames"], 2);
}

}  // namespace
