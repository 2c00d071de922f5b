// The engine log: info, warning and error lines to the console through SDL_Log (stderr on
// the desktop, the system log on a phone), to an optional file in the data folder and to
// any number of in-memory sinks (tests, the headless summary).
// Every line stays one line of bounded length: line breaks in it are written as "\n"
// and "\r", and a line longer than kMaxLineBytes is cut with a note of what was left out.
// The file is rotated at a size limit, keeping one old copy ("<file>.1").
// Depends on core/rotating_file.h and SDL2's log (the .cpp only). Thread-safe; lines keep the order
// in which they were written.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace lw {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
 public:
  static constexpr std::size_t kMaxLineBytes = 4096;

  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Lines below this level are not printed to the console (sinks and the file get all).
  static void SetConsoleLevel(LogLevel level);
  // Also append every line to this file; an empty path closes it.
  static bool OpenFile(const std::string& path);
  // Bytes of the file before it is rotated (4 MB unless set).
  static void SetFileLimit(std::size_t bytes);

  // Adds a sink called for every line; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Errors written since start (or since ResetCounts).
  static std::size_t errorCount();
  static std::size_t warningCount();
  static void ResetCounts();
};

}  // namespace lw
