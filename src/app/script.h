// Scripts for headless runs: one command a line, run in order between frames.
//
//   # comments and blank lines are allowed
//   wait SECONDS                        let the game run
//   await scene NAME [TIMEOUT]          until NAME is the running scene
//   await active OBJECTNAME [TIMEOUT]   until an active object has that name, in a scene
//                                       whose behaviours have started
//   key down|up KEY                     W, a, Space, Escape, LeftArrow, Return, ...
//   axis NAME VALUE                     Horizontal, Vertical, Mouse X, Mouse Y
//   accel X Y Z                         device acceleration, in g
//   touch down|up X Y                   a finger at a screen position (pixels)
//   type TEXT                           the rest of the line as typed text (UTF-8), for
//                                       the UI field being edited; "quotes" around all
//                                       of it keep a # or outer spaces
//   press OBJECTNAME                    a finger at the centre of the active, interactable
//                                       UI button of that name (fails when there is none
//                                       or the UI's ray cast hits something else there)
//   press? OBJECTNAME                   the same, skipped when it cannot be pressed
//   quit                                end the run
//
// Words are split at spaces; "double quotes" keep spaces in a name. An await gives up
// after TIMEOUT seconds (default 10) and fails the run, as does a run that ends while an
// await is still waiting. Commands come from a table, so a new one is one more row.
// Depends on platform/core, platform/input and platform/ui (the press path).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/scripted_input.h"

namespace lw::app {

inline constexpr double kScriptFrameRate = 60;      // frames per second of script time
inline constexpr double kDefaultAwaitTimeout = 10;  // seconds

// What a step can reach while it runs.
struct ScriptContext {
  Engine& engine;
  ScriptedInput& input;
  // Frames run since the running scene came in (set by the runner); 0 right after a
  // switch, before the new scene's behaviours have started.
  std::int64_t framesInScene = 0;
};

enum class StepStatus { Done, Waiting, Quit, Failed };

struct StepResult {
  StepStatus status = StepStatus::Done;
  std::string error;  // for Failed
};

// A parsed command, called before each frame until it stops Waiting. `framesWaited`
// counts the frames run since its first call (0 at the first call).
using StepAction = std::function<StepResult(ScriptContext&, std::int64_t framesWaited)>;

struct ScriptStep {
  int line = 0;
  std::string text;  // the command as written, without its comment
  StepAction run;
  bool mustFinish = false;  // the run fails if it ends while this step still waits
};

// What a parser may check arguments against.
struct ParseContext {
  std::vector<std::string> sceneNames;  // empty: any scene name is accepted
};

// Fills `step.run` (and `mustFinish`) from the words after the command; on a bad
// argument returns false with the reason in `error`.
using CommandParser =
    std::function<bool(const std::vector<std::string>& args, const ParseContext& context,
                       ScriptStep& step, std::string& error)>;

class CommandTable {
 public:
  // `verb` is matched ignoring case; `usage` is shown in errors ("wait SECONDS").
  void Add(std::string verb, std::string usage, CommandParser parser);
  const CommandParser* Find(std::string_view verb) const;
  const std::string* Usage(std::string_view verb) const;
  std::vector<std::string> verbs() const;  // in the order added

 private:
  struct Entry {
    std::string verb;
    std::string usage;
    CommandParser parser;
  };
  std::vector<Entry> entries_;
};

// wait, await, key, axis, accel, touch, type, press, press?, quit.
CommandTable DefaultCommands();

struct Script {
  std::string name;  // the file, or "script"
  std::vector<ScriptStep> steps;
};

struct ScriptError {
  int line = 0;
  std::string text;
  std::string message;
  // `NAME line N "TEXT": MESSAGE`
  std::string Describe(const std::string& scriptName) const;
};

// Parses a whole script; stops at the first bad line.
bool ParseScript(std::string_view source, const CommandTable& commands, const ParseContext& context,
                 Script& script, ScriptError& error);

// Splits a line into words ("double quotes" keep spaces, # starts a comment). False with
// a message for an unclosed quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& error);

// Runs a script's steps against a running engine, between frames.
class ScriptRunner {
 public:
  enum class Status { Running, Finished, Quit, Failed };

  explicit ScriptRunner(Script script) : script_(std::move(script)) {}

  // Runs every step due before the next frame.
  Status Advance(ScriptContext& context);
  // Called after each frame.
  void FrameDone() {
    framesWaited_++;
    framesInScene_++;
  }
  // "NAME line N "TEXT": what went wrong" after a Failed.
  const std::string& error() const { return error_; }
  // The step still waiting that may not be cut short by the end of the run, or nullptr.
  const ScriptStep* unfinished() const;
  // Marks the run failed because it ended while unfinished() was waiting.
  std::string EndedWhileWaiting(double seconds) const;

 private:
  Script script_;
  std::size_t next_ = 0;
  std::int64_t framesWaited_ = 0;
  bool waiting_ = false;
  std::size_t scenesSeen_ = 0;      // scene switches seen so far
  std::int64_t framesInScene_ = 0;  // frames since the last of them
  std::string error_;
};

}  // namespace lw::app
