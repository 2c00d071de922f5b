// The command line of `leanway` and the program around it (main() only forwards here):
//
//   leanway [--headless] [--scene NAME] [--seconds S] [--script FILE] [--data-dir DIR]
//           [--seed N] [--autopilot] [--vr] [--gles] [--screenshot FILE] [--size WxH]
//   leanway --dump-store [--data-dir DIR]
//   leanway --help
//
// A run prints its summary (headless.h) on stdout and nothing else; logs go to stderr and
// to the data folder. Exit codes: 0 done, 1 the run failed (the summary's "error"), 2 bad
// options, an unknown scene or a bad script. Without --headless the run is headless too
// (the window comes with its back-end), and stderr says so.
// Depends on app/headless.h, app/store_dump.h and CLI11.
#pragma once

#include <optional>
#include <ostream>

#include "app/headless.h"

namespace lw::app {

struct Options {
  bool headless = false;
  bool dumpStore = false;
  bool timed = false;              // --seconds or --script was given
  std::string screenshot;          // --screenshot: the window's last frame as a PNG
  bool gles = false;               // --gles (or LEANWAY_GLES=1): an OpenGL ES 3.0 context
  int width = 1280, height = 720;  // --size WxH: the window (headless: the screen)
  RunOptions run;
};

// Parses argv into `options`. Returns an exit code when the program should stop here:
// 0 after --help (printed on `out`), 2 after a bad command line (a message on `err`).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options,
                                    std::ostream& out, std::ostream& err);

// The whole program; returns its exit code.
int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace lw::app
