/*
 * Turns each logged line into a single line of limited length and hands it to the console, to a
 * log file if one is open, and to the registered sinks. The public calls all meet in Write, which
 * counts errors and warnings first, then writes console and file under one lock, and calls the
 * sinks after releasing it. The console level filters the console alone; file, sinks and counts
 * get every line. All state sits in one shared object that is made on first use.
 */
#include "platform/core/log.h"

#include <SDL_log.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/rotating_file.h"

namespace lw {
namespace {

// The mutex guards everything here except the two counters, which are atomic and are read and
// changed without it.
struct LogState {
  std::mutex mutex;
  LogLevel consoleLevel = LogLevel::Info;
  RotatingFile file;
  std::map<int, Log::Sink> sinks;
  int nextSink = 1;
  std::atomic<std::size_t> errors{0};
  std::atomic<std::size_t> warnings{0};
};

LogState& State() {
  // A local static is built on first use and only once even with several threads, so code that
  // logs during static initialisation finds it ready.
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

SDL_LogPriority PriorityOf(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return SDL_LOG_PRIORITY_INFO;
    case LogLevel::Warning:
      return SDL_LOG_PRIORITY_WARN;
    case LogLevel::Error:
      return SDL_LOG_PRIORITY_ERROR;
  }
  return SDL_LOG_PRIORITY_INFO;
}

// On the desktop SDL's own output would print the line a second time, with its own prefix;
// ours prints it once, as the terminal has always shown it (SDL's own messages included).
// On a phone SDL's output is the system log.
void PrintToTerminal(void*, int, SDL_LogPriority priority, const char* message) {
  // SDL's critical messages print as errors, and its debug and verbose ones carry no prefix, like
  // info.
  const char* prefix = priority >= SDL_LOG_PRIORITY_ERROR  ? Prefix(LogLevel::Error)
                       : priority == SDL_LOG_PRIORITY_WARN ? Prefix(LogLevel::Warning)
                                                           : Prefix(LogLevel::Info);
  std::fprintf(stderr, "%s%s\n", prefix, message);
}

void ToConsole(LogLevel level, std::string_view line) {
#if !defined(__ANDROID__)
  // The static's initialiser runs once, on the first line that reaches the console. SDL messages
  // before that still go to SDL's own output.
  static const bool installed = [] {
    SDL_LogSetOutputFunction(PrintToTerminal, nullptr);
    return true;
  }();
  (void)installed;
#endif
  // The length is passed because a string_view need not end in a null. The fixed format keeps a
  // percent sign in the line from being read as a directive.
  SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, PriorityOf(level), "%.*s",
                 static_cast<int>(line.size()), line.data());
}

// The line as written everywhere: one line, of bounded length.
std::string OneLine(std::string_view line) {
  std::string out;
  const std::size_t keep = std::min(line.size(), Log::kMaxLineBytes);
  // With a limit of 10 and a three-byte UTF-8 character in bytes 8 to 10, the cut steps back from
  // 10 to 8 and drops that character whole. The limit counts input bytes, so escaped line breaks
  // and the closing note can make the result longer.
  std::size_t cut = keep;
  // Cut between characters, not inside one.
  while (cut > 0 && cut < line.size() && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  out.reserve(cut + 40);
  for (std::size_t i = 0; i < cut; ++i) {
    if (line[i] == '\n') {
      out += "\\n";
    } else if (line[i] == '\r') {
      out += "\\r";
    } else {
      out += line[i];
    }
  }
  if (cut < line.size()) {
    out += " ... (" + std::to_string(line.size() - cut) + " more bytes not logged)";
  }
  return out;
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view raw) {
  LogState& s = State();
  if (level == LogLevel::Error) s.errors++;
  if (level == LogLevel::Warning) s.warnings++;
  const std::string text = OneLine(raw);
  const std::string_view line = text;
  std::map<int, Sink> sinks;
  {
    // Holding the lock over both outputs keeps lines from different threads in the same order in
    // each. The mutex is not recursive, so nothing called in here may log through Log.
    std::lock_guard lock(s.mutex);
    if (level >= s.consoleLevel) ToConsole(level, line);
    if (s.file.IsOpen()) s.file.Append(std::string(Prefix(level)) + text + "\n");
    // Another thread may remove a sink after this copy is taken, and that sink still gets this
    // line.
    sinks = s.sinks;
  }
  // Sinks run outside the lock so a sink may log or remove itself.
  for (auto& [id, sink] : sinks) sink(level, line);
}

void Log::SetConsoleLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().consoleLevel = level;
}

// Closes the current file before anything else, so a failed open leaves no file logging. An empty
// path just turns file logging off and counts as success.
bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.file.Close();
  if (path.empty()) return true;
  return s.file.Open(path);
}

void Log::SetFileLimit(std::size_t bytes) {
  std::lock_guard lock(State().mutex);
  State().file.SetLimit(bytes);
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer sink.
  int id = s.nextSink++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

std::size_t Log::errorCount() { return State().errors; }
std::size_t Log::warningCount() { return State().warnings; }
void Log::ResetCounts() {
  State().errors = 0;
  State().warnings = 0;
}

}  // namespace lw
