/*
 * Makes sure an X display is there for code that opens windows: an existing DISPLAY is used as it
 * is, otherwise an Xvfb child is started and DISPLAY pointed at it. The object has to be built
 * before anything reads DISPLAY and must outlive its users, because the destructor stops the
 * server it started. Failures leave a reason in why_ instead of throwing.
 */
#include "testkit/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/core/log.h"

namespace lw {
namespace {

std::string FindOnPath(const std::string& name) {
  const char* path = getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The <= lets a trailing empty entry count: "/a:" is searched as "/a" and then the current
  // directory.
  while (start <= all.size()) {
    const std::size_t end = all.find(':', start);
    const std::string dir =
        all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
  const char* display = getenv("DISPLAY");
  if (display && *display) {
    available_ = true;
    return;
  }
  const std::string xvfb = FindOnPath("Xvfb");
  if (xvfb.empty()) {
    why_ = "DISPLAY is not set and there is no Xvfb to start";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    why_ = std::string("cannot start Xvfb: ") + std::strerror(errno);
    return;
  }
  // The child writes the display number it chose to our pipe (-displayfd).
  const std::string fd = std::to_string(fds[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args = {xvfb,   "-displayfd", fd,    "-screen", "0",
                                   screen, "-nolisten",  "tcp", "-noreset"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change before execv.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // The server goes with us, however we end (a test that aborts leaves none behind).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal would ever come, so the child leaves
    // by itself.
    if (getppid() != parent) _exit(1);
    if (devNull >= 0) dup2(devNull, 2);  // its chatter
    close(fds[0]);
    execv(xvfb.c_str(), argv.data());
    _exit(127);
  }
  if (devNull >= 0) close(devNull);
  // With our copy of the write end open, a server that dies early would never show as end of file,
  // and the read loop would sit out its timeout.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    why_ = std::string("cannot start Xvfb: ") + std::strerror(errno);
    return;
  }
  pid_ = pid;
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The number may arrive in pieces, "9" then "9\n", so reading goes on to the newline; the 10 s
  // limit applies to each wait.
  while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
    char buffer[32];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    why_ = "Xvfb started but named no display";
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    // Already reaped here, so the destructor must not signal this pid again.
    pid_ = -1;
    return;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  // The final 0 keeps a value the user has already set.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  available_ = true;
  Log::Info("display: started Xvfb on :" + number);
}

VirtualDisplay::~VirtualDisplay() {
  // Besides having nothing to stop, kill with 0 or -1 would reach a whole group of processes.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  unsetenv("DISPLAY");
}

}  // namespace lw
