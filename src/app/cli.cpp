// Options with CLI11, then a headless run or a store dump.
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/desktop.h"
#include "app/store_dump.h"
#include "platform/core/number_text.h"
#include "platform/window/screen.h"

namespace lw::app {
namespace {

// A raw string: each line break and space below reaches the --help text as typed, and a comment
// sign inside it would be printed too.
constexpr const char* kFooter =
    R"(Scripts (--script), one command a line, run in order; # starts a comment:
  wait SECONDS                       let the game run
  await scene NAME [TIMEOUT]         until NAME is the running scene (default timeout 10 s)
  await active OBJECTNAME [TIMEOUT]  until an active object has that name
  key down|up KEY                    W, a, Space, Escape, LeftArrow, Return, ...
  axis NAME VALUE                    Horizontal, Vertical, Mouse X, Mouse Y
  accel X Y Z                        device acceleration, in g
  touch down|up X Y                  a finger at a screen position, in pixels
  type TEXT                          the rest of the line as typed text, into the field being
                                     edited ("quotes" around it keep a # or outer spaces)
  press OBJECTNAME                   pointer down and up on that active UI button (fails if none)
  press? OBJECTNAME                  the same, skipped when there is no such button
  quit                               end the run
An await that times out, or is still waiting when the run ends, fails the run.

A run prints one JSON object on stdout: scene, frames, seconds, scenes, events, links,
store, ride (in a ride scene), log_errors (and error when it failed). Logs go to stderr and to leanway.log in the data
folder, which also holds the saved state (leanway.db) and analytics.jsonl.

Exit codes: 0 done, 1 the run failed, 2 bad options, unknown scene, bad script or a data
folder that cannot be used.)";

// CLI11 takes a returned text as the error and an empty one as approval. The check sees the raw
// argument; CLI11 does its own conversion into the bound field afterwards.
CLI::Validator SecondsValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::optional<double> value = lw::ParseDouble(text);
        // The finite test has to be there for NaN, which compares false with both bounds and would
        // otherwise pass.
        if (!value || !std::isfinite(*value) || *value < 0 || *value > 1e9) {
          return "must be a number of seconds from 0 to 1e9, not '" + text + "'";
        }
        return {};
      },
      "");
}

// "WxH" from 1x1 to 8192x8192.
bool ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first lowercase x, so "1280X720" is refused, and "1x2x3" fails because its
  // second part, "2x3", is not a whole number.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  // Takes a part only when the number fills it: "12a" stops early, and an empty part, as in
  // "1280x", gives an error code. The value is written before its range is tested, so after a
  // false return the outputs may have changed: "9000x720" leaves 9000 in width.
  auto whole = [](std::string_view part, int& value) {
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    return ec == std::errc() && end == part.data() + part.size() && value >= 1 && value <= 8192;
  };
  return whole(std::string_view(text).substr(0, x), width) &&
         whole(std::string_view(text).substr(x + 1), height);
}

// Parses into throwaway numbers just to accept or refuse the text; ParseCommandLine parses the
// same text again for the real fields.
CLI::Validator SizeValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        int w = 0, h = 0;
        if (!ParseSize(text, w, h)) {
          return "must be WIDTHxHEIGHT in pixels, each from 1 to 8192, not '" + text + "'";
        }
        return {};
      },
      "");
}

CLI::Validator SeedValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        // Parsing as unsigned refuses a minus sign, so "-1" is an error and does not wrap round to
        // the largest seed. One past the maximum gives an out-of-range code, and "1e3" stops at
        // the e.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size()) {
          return "must be a whole number from 0 to 18446744073709551615, not '" + text + "'";
        }
        return {};
      },
      "");
}

}  // namespace

// Binds each option to a field of `options`, so a field whose option is absent keeps its default.
// The option pointers are kept for the exclusions and for asking later whether an option was
// given. An empty result tells Main to go on.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options,
                                    std::ostream& out, std::ostream& err) {
  CLI::App app("Leanway, a motorbike riding game.", "leanway");
  app.footer(kFooter);
  auto* headless = app.add_flag("--headless", options.headless,
                                "Run on the null video and audio back-ends with a virtual clock "
                                "at 60 frames per second");
  auto* scene = app.add_option("--scene", options.run.scene,
                               "The scene to start in (default: the first of the build order)")
                    ->type_name("NAME");
  auto* seconds = app.add_option("--seconds", options.run.seconds,
                                 "Stop after S seconds of game clock, S x 60 frames (default " +
                                     std::to_string(static_cast<int>(kDefaultSeconds)) +
                                     "; a window stays until it is closed)")
                      ->check(SecondsValidator())
                      ->type_name("S");
  // The file has to exist when the options are parsed, so a wrong path is a usage error before
  // anything starts. Its contents are not read here.
  auto* script = app.add_option("--script", options.run.scriptPath,
                                "Drive the run from a script (format below)")
                     ->check(CLI::ExistingFile.description(""))
                     ->type_name("FILE");
  auto* dataDir =
      app.add_option("--data-dir", options.run.dataDir,
                     "Keep the saved state, logs and analytics in DIR (also $LEANWAY_DATA_DIR), so "
                     "runs never touch a player's data")
          ->type_name("DIR");
  auto* seed = app.add_option("--seed", options.run.seed,
                              "Seed the random source, so a seed reproduces a run (default " +
                                  std::to_string(kDefaultSeed) + ")")
                   ->check(SeedValidator())
                   ->type_name("N");
  auto* autopilot = app.add_flag("--autopilot", options.run.autopilot, "Ride without a script");
  auto* vr = app.add_flag("--vr", options.run.vr,
                          "Ride in VR mode (the split view) this time; the saved choice is kept");
  // CLI11 applies an exclusion both ways, so --gles with --headless is refused in either order.
  auto* gles = app.add_flag("--gles", options.gles,
                            "Draw on OpenGL ES 3.0, as a phone does, instead of OpenGL 3.3 core "
                            "(also LEANWAY_GLES=1)")
                   ->excludes(headless);
  auto* screenshot =
      app.add_option("--screenshot", options.screenshot,
                     "Save the window's last frame as a PNG (with --seconds: ride, save, quit)")
          ->type_name("FILE")
          ->excludes(headless);
  // Bound by reference, so it has to live until parse() has run. It stays empty when --size is
  // absent, as the validator refuses an empty size.
  std::string size;
  auto* sizeOption = app.add_option("--size", size,
                                    "The window's size in pixels (headless: the screen's), "
                                    "default 1280x720")
                         ->check(SizeValidator())
                         ->type_name("WxH");
  // Excludes the options that shape a run, but not --data-dir, which tells the dump where to read.
  // A new run option needs its own line here, or a dump would silently ignore it.
  app.add_flag("--dump-store", options.dumpStore,
               "Print every saved key with its kind and value as one JSON object")
      ->excludes(headless)
      ->excludes(scene)
      ->excludes(seconds)
      ->excludes(script)
      ->excludes(seed)
      ->excludes(autopilot)
      ->excludes(vr)
      ->excludes(gles)
      ->excludes(screenshot)
      ->excludes(sizeOption);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help by throwing as well, with exit code 0. Its various codes for real
    // errors all become kExitUsage.
    if (e.get_exit_code() == 0) {  // --help
      out << app.help();
      return 0;
    }
    err << "leanway: " << e.what() << "\nRun 'leanway --help' for the options.\n";
    return kExitUsage;
  }
  // The count tells an explicitly empty folder name, such as from an unset shell variable, from an
  // option not given; the field alone looks the same in both cases.
  if (dataDir->count() > 0 && options.run.dataDir.empty()) {
    err << "leanway: --data-dir: the folder name is empty\nRun 'leanway --help' for the options.\n";
    return kExitUsage;
  }
  // Goes by presence, not value, so --seconds 0 also makes a timed run.
  options.timed = seconds->count() > 0 || script->count() > 0;
  // The result can be ignored because SizeValidator has already accepted this text.
  if (!size.empty()) ParseSize(size, options.width, options.height);
  // The variable can only switch the mode on: a value of 0 does not undo --gles. An unknown value
  // gets a warning and the run goes on, unlike a bad option.
  if (const char* env = std::getenv("LEANWAY_GLES"); env && !options.headless) {
    const std::string value = env;
    if (value == "1") {
      options.gles = true;
    } else if (value != "0" && !value.empty()) {
      err << "leanway: LEANWAY_GLES is '" << value << "'; taking it as 0 (it is 1 or 0)\n";
    }
  }
  return std::nullopt;
}

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options options;
  if (std::optional<int> code = ParseCommandLine(argc, argv, options, out, err)) return *code;

  if (options.dumpStore) {
    DumpResult dump = DumpStore(options.run.dataDir);
    // Notes go to stderr so that stdout holds nothing but the JSON.
    err << dump.notes;
    if (dump.exitCode == 0) {
      // The replace handler puts a substitute character for bytes that are not valid UTF-8; the
      // default handler would throw on them.
      out << dump.values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    return dump.exitCode;
  }

  RunResult result;
  bool ran = false;
  if (!options.headless) {
    DesktopOptions desktop;
    // A copy, so the endless play time set below stays out of options.run. If no window opens, the
    // headless fallback then runs for the parsed or default seconds, not for a billion.
    desktop.run = options.run;
    desktop.timed = options.timed;
    // Played by hand: until the window closes.
    if (!options.timed) desktop.run.seconds = 1e9;
    desktop.screenshot = options.screenshot;
    desktop.window.gles = options.gles;
    desktop.window.width = options.width;
    desktop.window.height = options.height;
    std::string why;
    // An empty result means the window or renderer did not start. A run that started and then
    // failed still returns a result, and its exit code is passed on without a second, headless
    // try.
    if (std::optional<RunResult> windowed = RunDesktop(desktop, why)) {
      result = std::move(*windowed);
      ran = true;
    } else if (!options.screenshot.empty()) {
      err << "leanway: no window (" << why << "); --screenshot needs one\n";
      return kExitRunFailed;
    } else {
      err << "leanway: no window (" << why << "); running headless\n";
    }
  }
  if (!ran) {
    // Set before the run starts, so that --size also holds for a headless run and for the
    // fallback.
    lw::Screen::SetSize(options.width, options.height);
    result = RunHeadless(options.run);
  }
  if (!result.summary.is_null()) out << DumpSummary(result.summary) << '\n';
  // A failed run has logged its error already; one that could not start says why here.
  if (result.summary.is_null() && !result.error.empty()) err << "leanway: " << result.error << '\n';
  out.flush();
  return result.exitCode;
}

}  // namespace lw::app
