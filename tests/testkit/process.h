// Running programs from tests: the leanway binary built with the tests (stdout, stderr
// and exit code kept), and this very test binary again with only the current test, for
// checks that need a fresh process (a back-end that reads its settings once per process).
// Depends on GoogleTest and POSIX (popen, posix_spawn).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lw::testkit {

struct ProcessOutcome {
  int code = -1;  // exit status; -1 when it could not run or did not exit normally
  std::string out, err;
};

// Runs `program` through the shell: `args` and `env` (assignments put before the command)
// are shell words, so quote paths in them.
ProcessOutcome RunProgram(const std::string& program, const std::string& args,
                          const std::string& env = "");

#ifdef LEANWAY_BINARY  // defined for the test programs, not for the kit itself
// The leanway binary built with the tests, as RunProgram runs it.
inline ProcessOutcome RunLeanway(const std::string& args, const std::string& env = "") {
  return RunProgram(LEANWAY_BINARY, args, env);
}
#endif

// An `env` for RunLeanway that keeps ASAN_OPTIONS but turns the child's leak check off,
// for runs whose libraries (Mesa, SDL) leave allocations at exit.
std::string WithoutLeakCheck();

// Runs the current test alone in a child process of this test binary, with `extraEnv`
// ("NAME=value", replacing any inherited NAME) added to the environment; its stdout and
// stderr go to `logPath`. Returns the exit status, -1 as above.
int RunCurrentTestInChild(const std::vector<std::string>& extraEnv,
                          const std::filesystem::path& logPath);

// The whole file as text; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

}  // namespace lw::testkit
