/*
 * Each line goes through Write, which counts warnings and errors, prints to stderr and the open
 * file under one mutex, then calls the sinks. The static methods share a single LogState; its two
 * counters are atomic, so reading or resetting them takes no lock.
 */
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace lw {
namespace {

struct LogState {
  std::mutex mutex;
  LogLevel consoleLevel = LogLevel::Info;
  std::FILE* file = nullptr;
  // Ordered by id, so sinks are called in the order they were added.
  std::map<int, Log::Sink> sinks;
  int nextSink = 1;
  std::atomic<std::size_t> errors{0};
  std::atomic<std::size_t> warnings{0};
};

LogState& State() {
  // Built on first use, so logging also works during static initialisation.
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  if (level == LogLevel::Error) s.errors++;
  if (level == LogLevel::Warning) s.warnings++;
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (level >= s.consoleLevel) {
      std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
      std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
      // Flushed per line, so lines already logged survive a crash of the process.
      std::fflush(s.file);
    }
    // The loop below walks this copy, so a sink removed meanwhile may still get this line.
    sinks = s.sinks;
  }
  // Sinks run outside the lock so a sink may log or remove itself.
  for (auto& [id, sink] : sinks) sink(level, line);
}

void Log::SetConsoleLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().consoleLevel = level;
}

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The old file is closed first, so a failed open leaves no log file.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextSink++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

std::size_t Log::ErrorCount() { return State().errors; }
std::size_t Log::WarningCount() { return State().warnings; }
void Log::ResetCounts() {
  State().errors = 0;
  State().warnings = 0;
}

}  // namespace lw
