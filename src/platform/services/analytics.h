// Analytics: named events (no parameters) the game reports, such as a ride started or a
// bike bought. Each event goes to two sinks: a JSON-lines file in the data folder
// (`analytics.jsonl`, one {"event", "frame", "time"} object a line, appended across runs;
// at 4 MB it is rotated to "analytics.jsonl.1", one old copy kept)
// and an in-memory recorder that tests and the headless summary read.
//
// Main thread only: there is no locking. Work on other threads (service providers)
// reaches the main thread through MainThread::Post before it reports events.
// Depends on core/time.h, core/log.h, core/data_dir.h and nlohmann_json.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lw {

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

struct AnalyticsEvent {
  std::string name;
  std::int64_t frame = 0;  // Time::frameCount() when reported
  double time = 0;         // Time::realtimeSinceStartup() when reported, in seconds
};

class Analytics {
 public:
  // Records the event and appends it to the file, if one is open. An empty name is
  // refused with a warning line.
  static void LogEvent(const std::string& name);

  // Every event since start or since the last Clear, in order.
  static const std::vector<AnalyticsEvent>& recorded();
  static std::vector<std::string> recordedNames();
  static void Clear();  // the recorder only; the file keeps what it has

  // Appends events to `path` from now on (the folder must exist). False, with an error
  // line, when it cannot be opened; events are then only recorded in memory. A write
  // that fails later is logged once and the file is closed.
  static bool OpenFile(const std::filesystem::path& path);
  // Opens kAnalyticsFileName in the data folder (DataDir::current()).
  static bool OpenInDataDir();
  static void CloseFile();
  static std::filesystem::path filePath();  // empty when no file is open
  // Bytes of the file before it is rotated to "<file>.1" (4 MB unless set).
  static void SetFileLimit(std::size_t bytes);
};

}  // namespace lw
