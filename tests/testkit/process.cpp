/*
 * Starts child processes for tests and collects their exit status and output. RunProgram goes
 * through a shell and a pipe, while RunCurrentTestInChild spawns this executable directly with a
 * rebuilt environment.
 */
#include "testkit/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "testkit/test_world.h"

extern char** environ;

namespace lw::testkit {

ProcessOutcome RunProgram(const std::string& program, const std::string& args,
                          const std::string& env) {
  // stderr goes to a file so that stdout holds only what the program printed there.
  TempFolder scratch;
  const std::string errFile = (scratch / "stderr.txt").string();
  const std::string command = env + " '" + program + "' " + args + " 2>'" + errFile + "'";
  ProcessOutcome o;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return o;
  char buffer[4096];
  // The pipe is drained to its end before pclose waits, so a child with much output is not cut
  // off.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) o.out.append(buffer, n);
  const int status = pclose(pipe);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.err = ReadText(errFile);
  return o;
}

std::string WithoutLeakCheck() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return "ASAN_OPTIONS='" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
         "detect_leaks=0'";
}

// The child enters the calling test from its start, so that test needs a sign, such as a variable
// in extraEnv, to know it is the child and not spawn again.
int RunCurrentTestInChild(const std::vector<std::string>& extraEnv,
                          const std::filesystem::path& logPath) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& x : extraEnv) {
      // The comparison includes the equals sign, so A=1 replaces an inherited A but not AB. Each
      // extra entry must contain one.
      replaced |= entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
    }
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  // These pointers lead into the strings of env, which must stay unchanged until the spawn.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return -1;
  std::string self = "/proc/self/exe";
  std::string filter =
      std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  char* argv[] = {self.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // Duplicating the descriptor gives both streams one file offset, so neither overwrites the
  // other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace lw::testkit
