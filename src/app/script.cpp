// Script parsing, the built-in commands and the runner.
#include "app/script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>

#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace lw::app {
namespace {

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which bytes
// above 127 can be.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Takes the words from `from` up to but not including `to`. With {scene, Main, Menu, 5}, 1 and 3
// give "Main Menu". Several spaces between unquoted words come back as one.
std::string Join(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += ' ';
    out += words[i];
  }
  return out;
}

// Stream output drops trailing zeros, so messages say "10" and "2.5" where std::to_string would
// say "10.000000".
std::string FormatSeconds(double seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

// A finite decimal number, the whole word.
bool ParseNumber(const std::string& word, double& value) {
  const std::optional<double> parsed = lw::ParseDouble(word);
  // Infinity and NaN are refused here because later range checks would not catch them all: NaN < 0
  // is false. On failure `value` keeps what it had.
  if (!parsed || !std::isfinite(*parsed)) return false;
  value = *parsed;
  return true;
}

// Indexes args without a bounds check, so callers test the number of arguments first.
bool ParseNumbers(const std::vector<std::string>& args, std::size_t from, std::size_t count,
                  std::vector<double>& values, std::string& error) {
  values.clear();
  for (std::size_t i = from; i < from + count; ++i) {
    double v = 0;
    if (!ParseNumber(args[i], v)) {
      error = "'" + args[i] + "' is not a number";
      return false;
    }
    values.push_back(v);
  }
  return true;
}

bool ParseDownUp(const std::string& word, bool& down, std::string& error) {
  const std::string w = Lower(word);
  if (w == "down" || w == "up") {
    down = w == "down";
    return true;
  }
  error = "expected down or up, not '" + word + "'";
  return false;
}

bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// The longest wait or timeout whose frames the run's 64-bit frame counter can hold.
constexpr double kMaxScriptSeconds = 9.2e18 / kScriptFrameRate;

// Rounds to the nearest frame at 60 a second: 0.5 s is 30 frames, 0.01 s is 1 and 0.005 s is 0.
// Call CheckCountable first, as llround has no defined result for a value outside 64 bits.
std::int64_t SecondsToFrames(double seconds) {
  return static_cast<std::int64_t>(std::llround(seconds * kScriptFrameRate));
}

// Tests the upper bound only; a negative number passes, so the callers refuse those themselves.
// The limit of 9.2e18 frames lies just under the largest 64-bit signed value, about 9.22e18.
bool CheckCountable(double seconds, const std::string& word, std::string& error) {
  if (seconds <= kMaxScriptSeconds) return true;
  std::ostringstream limit;
  limit << kMaxScriptSeconds;
  error = "'" + word + "' seconds is more than a run can count (at most " + limit.str() + ")";
  return false;
}

// --- The built-in commands ---------------------------------------------------------------

bool ParseWait(const std::vector<std::string>& args, const ParseContext&, ScriptStep& step,
               std::string& error) {
  double seconds = 0;
  if (args.size() != 1) return Fail(error, "expects one number of seconds");
  if (!ParseNumber(args[0], seconds) || seconds < 0) {
    return Fail(error, "'" + args[0] + "' is not a number of seconds (0 or more)");
  }
  if (!CheckCountable(seconds, args[0], error)) return false;
  const std::int64_t frames = SecondsToFrames(seconds);
  // "wait 0.5" waits at the calls with 0 to 29 frames and is done at 30. "wait 0" is done at its
  // first call, so the next step runs before the same frame.
  step.run = [frames](ScriptContext&, std::int64_t waited) {
    return StepResult{waited >= frames ? StepStatus::Done : StepStatus::Waiting, {}};
  };
  return true;
}

bool ParseAwait(const std::vector<std::string>& args, const ParseContext& context, ScriptStep& step,
                std::string& error) {
  if (args.size() < 2) return Fail(error, "expects 'scene NAME' or 'active OBJECTNAME'");
  // The kind is matched ignoring case; the name after it is kept exactly as written.
  const std::string what = Lower(args[0]);
  if (what != "scene" && what != "active") {
    return Fail(error, "can await 'scene' or 'active', not '" + args[0] + "'");
  }
  // A last word that is a number is the timeout, as long as a name is left before it.
  double timeout = kDefaultAwaitTimeout;
  std::size_t nameEnd = args.size();
  // "await scene Level 2" looks for "Level" with a timeout of 2 s, while "await scene 2" has too
  // few words for a timeout and looks for "2". A name that ends in a number needs quotes, "Level
  // 2", which make it one word.
  if (args.size() >= 3 && ParseNumber(args.back(), timeout)) {
    if (timeout <= 0) return Fail(error, "the timeout must be more than 0 seconds");
    if (!CheckCountable(timeout, args.back(), error)) return false;
    nameEnd = args.size() - 1;
  } else {
    timeout = kDefaultAwaitTimeout;
  }
  const std::string name = Join(args, 1, nameEnd);
  const std::int64_t limit = SecondsToFrames(timeout);
  // Lets ScriptRunner::unfinished() report this step if the run ends while it waits.
  step.mustFinish = true;

  if (what == "scene") {
    // A misspelt scene name is caught while parsing when the names are known, instead of after a
    // full timeout.
    const auto& known = context.sceneNames;
    if (!known.empty() && std::find(known.begin(), known.end(), name) == known.end()) {
      return Fail(error, "there is no scene named '" + name + "'");
    }
    // Captures copies because args is gone when the step runs. The scene is compared before the
    // limit, so arriving on the very last frame still counts. With the default 10 s, the call at
    // 600 frames is the one that fails.
    step.run = [name, limit, timeout](ScriptContext& c, std::int64_t waited) {
      const std::string& now = c.engine.activeScene().name();
      if (now == name) return StepResult{StepStatus::Done, {}};
      if (waited >= limit) {
        return StepResult{StepStatus::Failed, "timed out after " + FormatSeconds(timeout) +
                                                  " s; the running scene is " + now};
      }
      return StepResult{StepStatus::Waiting, {}};
    };
    return true;
  }
  // Object names cannot be checked while parsing, so a wrong one shows up only as a timeout. The
  // limit counts from the step's first call and does not start again when the scene changes.
  step.run = [name, limit, timeout](ScriptContext& c, std::int64_t waited) {
    // Right after a scene switch the new scene's objects exist but none of its behaviours
    // has started: what a script does next would meet a scene not yet set up.
    if (c.framesInScene > 0 && c.engine.Find(name)) return StepResult{StepStatus::Done, {}};
    if (waited >= limit) {
      return StepResult{StepStatus::Failed, "timed out after " + FormatSeconds(timeout) +
                                                " s; no active object is named " + name};
    }
    return StepResult{StepStatus::Waiting, {}};
  };
  return true;
}

bool ParseKey(const std::vector<std::string>& args, const ParseContext&, ScriptStep& step,
              std::string& error) {
  bool down = false;
  if (args.size() != 2) return Fail(error, "expects 'down KEY' or 'up KEY'");
  if (!ParseDownUp(args[0], down, error)) return false;
  const std::optional<KeyCode> key = ParseKeyCode(args[1]);
  if (!key) return Fail(error, "unknown key '" + args[1] + "'");
  // Done at its first call, like the other input steps. "key down W" followed directly by "key up
  // W" therefore runs both before the same frame; a wait between them puts frames in between.
  step.run = [k = *key, down](ScriptContext& c, std::int64_t) {
    c.input.SetKey(k, down);
    return StepResult{};
  };
  return true;
}

bool ParseAxis(const std::vector<std::string>& args, const ParseContext&, ScriptStep& step,
               std::string& error) {
  if (args.size() < 2) return Fail(error, "expects an axis name and a value");
  // The value is the last word and the words before it form the name, so "axis Mouse X 0.5" needs
  // no quotes.
  const std::string name = Join(args, 0, args.size() - 1);
  const std::optional<std::string_view> axis = Input::BuiltInAxis(name);
  if (!axis) {
    return Fail(error,
                "unknown axis '" + name + "' (axes: Horizontal, Vertical, Mouse X, Mouse Y)");
  }
  double value = 0;
  if (!ParseNumber(args.back(), value)) return Fail(error, "'" + args.back() + "' is not a number");
  // The axis name is copied into a string so that the step does not depend on what the view points
  // into.
  step.run = [a = std::string(*axis), v = static_cast<float>(value)](ScriptContext& c,
                                                                     std::int64_t) {
    c.input.SetAxis(a, v);
    return StepResult{};
  };
  return true;
}

bool ParseAccel(const std::vector<std::string>& args, const ParseContext&, ScriptStep& step,
                std::string& error) {
  std::vector<double> v;
  if (args.size() != 3) return Fail(error, "expects three numbers X Y Z (in g)");
  if (!ParseNumbers(args, 0, 3, v, error)) return false;
  step.run = [x = static_cast<float>(v[0]), y = static_cast<float>(v[1]),
              z = static_cast<float>(v[2])](ScriptContext& c, std::int64_t) {
    c.input.SetAcceleration(x, y, z);
    return StepResult{};
  };
  return true;
}

bool ParseTouch(const std::vector<std::string>& args, const ParseContext&, ScriptStep& step,
                std::string& error) {
  bool down = false;
  std::vector<double> v;
  if (args.size() != 3) return Fail(error, "expects 'down X Y' or 'up X Y'");
  // The || stops at the first bad word, so the error speaks of that one.
  if (!ParseDownUp(args[0], down, error) || !ParseNumbers(args, 1, 2, v, error)) return false;
  step.run = [down, x = static_cast<float>(v[0]), y = static_cast<float>(v[1])](ScriptContext& c,
                                                                                std::int64_t) {
    c.input.Touch(down, x, y);
    return StepResult{};
  };
  return true;
}

// type TEXT: the rest of the line as typed text; quotes around all of it are dropped (so
// the text may hold a # or start with a space).
bool ParseType(const std::vector<std::string>& args, const ParseContext&, ScriptStep& step,
               std::string& error) {
  if (args.empty()) return Fail(error, "expects the text to type");
  // Works on the written line and not on args, since splitting into words would lose the spacing:
  // "type a  b" keeps both spaces. ParseScript must have set step.text, trimmed and without its
  // comment, before this runs.
  std::string_view rest = step.text;
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!rest.empty() && !space(rest.front())) rest.remove_prefix(1);  // the verb
  while (!rest.empty() && space(rest.front())) rest.remove_prefix(1);
  // Quotes are dropped only when the one after the opening quote is the last character. "a b" in
  // quotes loses them, but two quoted words side by side keep all four.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"' &&
      rest.find('"', 1) == rest.size() - 1) {
    rest = rest.substr(1, rest.size() - 2);
  }
  // An empty pair of quotes gets here: it counts as one argument, so the first check lets it
  // through.
  if (rest.empty()) return Fail(error, "expects the text to type");
  if (!IsValidUtf8(rest)) return Fail(error, "the text is not valid UTF-8");
  // The text is copied because `rest` is a view into step.text, and the step is moved into the
  // script after parsing.
  step.run = [text = std::string(rest)](ScriptContext& c, std::int64_t) {
    c.input.TypeText(text);
    return StepResult{};
  };
  return true;
}

bool ParseQuit(const std::vector<std::string>& args, const ParseContext&, ScriptStep& step,
               std::string& error) {
  if (!args.empty()) return Fail(error, "takes no arguments");
  step.run = [](ScriptContext&, std::int64_t) { return StepResult{StepStatus::Quit, {}}; };
  return true;
}

// press NAME / press? NAME: a finger at the centre of the topmost active, interactable
// button of that object name, through the UI's own ray cast; `press` fails the run when
// there is none or something else is hit there (a panel over it).
CommandParser PressParser(bool optional) {
  // One parser serves both verbs; `optional` decides whether a button that cannot be pressed fails
  // the run or is passed over.
  return [optional](const std::vector<std::string>& args, const ParseContext&, ScriptStep& step,
                    std::string& error) {
    if (args.empty()) return Fail(error, "expects the object name of a button");
    const std::string name = Join(args, 0, args.size());
    // The tap is tried once and never waits. A button that appears later needs an "await active"
    // step before this one.
    step.run = [name, optional](ScriptContext&, std::int64_t) {
      const UiSystem::TapResult tap = UiSystem::TapButton(name);
      if (tap.pressed || optional) return StepResult{};
      if (!tap.found) {
        return StepResult{StepStatus::Failed, "no active, interactable button is named " + name};
      }
      // Here the button was found but the tap did not press it; the message names what was hit, or
      // says nothing was.
      return StepResult{StepStatus::Failed,
                        "a finger at the centre of the button " + name + " hits " +
                            (tap.hit.empty() ? "nothing" : tap.hit + " instead")};
    };
    return true;
  };
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The table

void CommandTable::Add(std::string verb, std::string usage, CommandParser parser) {
  // Verbs are stored in lower case, which lets Find and Usage lower only the word they are given.
  std::string key = Lower(verb);
  auto same = [&](const Entry& e) { return e.verb == key; };
  // Adding a known verb replaces its row, and the new row goes to the end of the order. `same`
  // refers to `key`, so `key` may be moved from only after this line.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), same), entries_.end());
  entries_.push_back({std::move(key), std::move(usage), std::move(parser)});
}

// The pointer leads into entries_, so a later Add can make it invalid. An unknown verb gives
// nullptr.
const CommandParser* CommandTable::Find(std::string_view verb) const {
  const std::string key = Lower(verb);
  for (const Entry& e : entries_) {
    if (e.verb == key) return &e.parser;
  }
  return nullptr;
}

// Follows the same matching as Find, so a word that has a parser there has a usage here.
const std::string* CommandTable::Usage(std::string_view verb) const {
  const std::string key = Lower(verb);
  for (const Entry& e : entries_) {
    if (e.verb == key) return &e.usage;
  }
  return nullptr;
}

std::vector<std::string> CommandTable::verbs() const {
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.verb);
  return out;
}

// Returns the table by value, so a caller can add rows or replace a built-in one in its own copy.
CommandTable DefaultCommands() {
  CommandTable table;
  table.Add("wait", "wait SECONDS", ParseWait);
  table.Add("await", "await scene NAME [TIMEOUT] | await active OBJECTNAME [TIMEOUT]", ParseAwait);
  table.Add("key", "key down|up KEY", ParseKey);
  table.Add("axis", "axis NAME VALUE", ParseAxis);
  table.Add("accel", "accel X Y Z", ParseAccel);
  table.Add("touch", "touch down|up X Y", ParseTouch);
  table.Add("type", "type TEXT", ParseType);
  table.Add("press", "press OBJECTNAME", PressParser(false));
  // The question mark is simply part of the verb, since words are split at spaces.
  table.Add("press?", "press? OBJECTNAME", PressParser(true));
  table.Add("quit", "quit", ParseQuit);
  return table;
}

// ---------------------------------------------------------------------------------------
// Parsing

std::string ScriptError::Describe(const std::string& scriptName) const {
  return scriptName + " line " + std::to_string(line) + " \"" + text + "\": " + message;
}

// After a false return `words` still holds the words before the open quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::size_t i = 0;
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (i < line.size()) {
    if (space(line[i])) {
      ++i;
      continue;
    }
    // A # counts as a comment here only where a word would start. Lines from ParseScript have
    // already been cut by WithoutComment.
    if (line[i] == '#') break;
    // A quote opens a quoted word only at the start of a word; inside a word it is an ordinary
    // character. An empty pair gives an empty word, and text directly after the closing quote
    // starts a new word.
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        error = "a quote is not closed";
        return false;
      }
      words.emplace_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && !space(line[i])) ++i;
    words.emplace_back(line.substr(start, i - start));
  }
  return true;
}

namespace {
// Returns a view into the same text, so the result lives only as long as the source does.
std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The line up to its comment (a # outside quotes).
std::string_view WithoutComment(std::string_view line) {
  // With an unclosed quote the rest of the line, including a #, stays in, which lets SplitWords
  // report the quote at the start of a word.
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}
}  // namespace

bool ParseScript(std::string_view source, const CommandTable& commands, const ParseContext& context,
                 Script& script, ScriptError& error) {
  // The script's name is left alone. After a false return the steps hold the lines before the bad
  // one, so the result must be checked before running them.
  script.steps.clear();
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);  // a UTF-8 mark
  int lineNumber = 0;
  std::size_t pos = 0;
  // With no newline left, `end` is the source size and `pos` becomes one more, which ends the
  // loop. For "quit" that is 4, then 5. A source that ends in a newline gives one last empty line,
  // which is skipped.
  while (pos <= source.size()) {
    const std::size_t end = std::min(source.find('\n', pos), source.size());
    std::string_view raw = source.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    // Trimming also takes off the carriage return of Windows line endings.
    const std::string_view text = Trim(WithoutComment(raw));
    if (text.empty()) continue;

    // The line and text are filled in before anything can fail, so the returns below need to set
    // only the message. Success clears it all at the end.
    error = ScriptError{lineNumber, std::string(text), {}};
    std::vector<std::string> words;
    if (!SplitWords(text, words, error.message)) return false;
    if (words.empty()) continue;
    const CommandParser* parser = commands.Find(words.front());
    if (!parser) {
      std::string verbs;
      for (const std::string& v : commands.verbs()) verbs += (verbs.empty() ? "" : ", ") + v;
      error.message = "unknown command '" + words.front() + "' (commands: " + verbs + ")";
      return false;
    }
    ScriptStep step;
    step.line = lineNumber;
    // Must be set before the parser is called, because ParseType reads its argument from here.
    step.text = std::string(text);
    const std::vector<std::string> args(words.begin() + 1, words.end());
    if (!(*parser)(args, context, step, error.message)) {
      // Usage cannot be nullptr here, as Find has just matched the same word in the same table.
      error.message += " (usage: " + *commands.Usage(words.front()) + ")";
      return false;
    }
    script.steps.push_back(std::move(step));
  }
  error = {};
  return true;
}

// ---------------------------------------------------------------------------------------
// Running

ScriptRunner::Status ScriptRunner::Advance(ScriptContext& context) {
  // Compares the length of the history and not the scene's name, so a new entry is noticed even if
  // it names the same scene again.
  const std::size_t switches = context.engine.sceneHistory().size();
  if (switches != scenesSeen_) {
    scenesSeen_ = switches;
    framesInScene_ = 0;
  }
  // Set once for each Advance, so the steps run in this call all see the same count.
  context.framesInScene = framesInScene_;
  // Steps that are done at once follow each other within this call; the loop leaves at the first
  // step that waits, quits or fails.
  while (next_ < script_.steps.size()) {
    const ScriptStep& step = script_.steps[next_];
    // A step's first call sees 0. While it waits, waiting_ stays true and FrameDone adds one a
    // frame, so its calls see 0, 1, 2 and so on.
    if (!waiting_) framesWaited_ = 0;
    const StepResult result = step.run(context, framesWaited_);
    switch (result.status) {
      case StepStatus::Waiting:
        // next_ stays where it is, so the next Advance calls this same step again.
        waiting_ = true;
        return Status::Running;
      case StepStatus::Done:
        waiting_ = false;
        ++next_;
        break;
      case StepStatus::Quit:
        waiting_ = false;
        // Moves past the quit, so a further Advance would go on with the steps after it.
        ++next_;
        return Status::Quit;
      case StepStatus::Failed:
        // next_ stays on the failed step; a further Advance would run it again with its wait
        // counted from 0.
        waiting_ = false;
        error_ = ScriptError{step.line, step.text, result.error}.Describe(script_.name);
        return Status::Failed;
    }
  }
  return Status::Finished;
}

const ScriptStep* ScriptRunner::unfinished() const {
  // waiting_ is set only by a step that returned Waiting, so steps that were never reached do not
  // count as unfinished.
  if (!waiting_ || next_ >= script_.steps.size()) return nullptr;
  const ScriptStep& step = script_.steps[next_];
  return step.mustFinish ? &step : nullptr;
}

// Gives an empty string when nothing needed to finish; a plain "wait" cut short is such a case, as
// it leaves mustFinish false. It only builds the message, and error() does not change.
std::string ScriptRunner::EndedWhileWaiting(double seconds) const {
  const ScriptStep* step = unfinished();
  if (!step) return {};
  return ScriptError{step->line, step->text,
                     "the run ended after " + FormatSeconds(seconds) + " s while still waiting"}
      .Describe(script_.name);
}

}  // namespace lw::app
