// The two analytics sinks: the recorder and the JSON-lines file.
#include "platform/services/analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/class_state.h"
#include "platform/core/data_dir.h"
#include "platform/core/log.h"
#include "platform/core/rotating_file.h"
#include "platform/core/time.h"

namespace lw {
namespace {

// The recorded list is emptied by Clear, while the file stays open until it is closed, replaced or
// fails a write.
struct AnalyticsState {
  std::vector<AnalyticsEvent> recorded;
  RotatingFile file;
};

// Built on first use, so it is ready whatever order the namespace-level objects are initialised
// in.
AnalyticsState& S() {
  static AnalyticsState state;
  return state;
}

// The recorder is per run; the file belongs to the data folder and stays open.
const ClassState kAnalyticsState{ClassSingleton(
    "Analytics recorder", [] { Analytics::Clear(); }, [] { return S().recorded.empty(); },
    [] { S().recorded.push_back({}); })};

void CloseFileQuietly() { S().file.Close(); }

}  // namespace

void Analytics::LogEvent(const std::string& name) {
  if (name.empty()) {
    Log::Warning("analytics: an event without a name was not recorded");
    return;
  }
  AnalyticsState& s = S();
  // Built once, so the file line and the recorded event carry the same frame and time.
  AnalyticsEvent event{name, Time::frameCount(), Time::realtimeSinceStartup()};
  if (s.file.IsOpen()) {
    nlohmann::json line = {{"event", event.name}, {"frame", event.frame}, {"time", event.time}};
    // Without indentation and with line breaks in names escaped, each event stays on one line.
    // Bytes that are not valid UTF-8 are replaced, where the default handler would throw.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Flushed at once: the file is for reading after a crash too.
    if (!s.file.Append(text)) {
      Log::Error("analytics: cannot write to " + s.file.path().string() + " (" +
                 std::strerror(errno) + "); events are kept in memory only");
      // With the file closed, later events skip this branch, so the error is logged once and not
      // for each event.
      CloseFileQuietly();
    }
  }
  // Reached whether or not the file took the event. The move comes last because the line above is
  // built from the event.
  s.recorded.push_back(std::move(event));
}

// This is the live list: a later LogEvent may move its elements and Clear empties it, so do not
// keep iterators or element references across those calls.
const std::vector<AnalyticsEvent>& Analytics::recorded() { return S().recorded; }

// Copies the names, so the result outlives a Clear.
std::vector<std::string> Analytics::recordedNames() {
  std::vector<std::string> names;
  names.reserve(S().recorded.size());
  for (const AnalyticsEvent& e : S().recorded) names.push_back(e.name);
  return names;
}

void Analytics::Clear() { S().recorded.clear(); }

bool Analytics::OpenFile(const std::filesystem::path& path) {
  // The earlier file is closed before the new one is tried, so a failed open leaves no file in
  // use.
  CloseFileQuietly();
  AnalyticsState& s = S();
  if (!s.file.Open(path)) {
    Log::Error("analytics: cannot open " + path.string() + " (" + std::strerror(errno) +
               "); events are kept in memory only");
    return false;
  }
  return true;
}

bool Analytics::OpenInDataDir() { return OpenFile(DataDir::current() / kAnalyticsFileName); }

void Analytics::CloseFile() { CloseFileQuietly(); }

std::filesystem::path Analytics::filePath() { return S().file.path(); }

void Analytics::SetFileLimit(std::size_t bytes) { S().file.SetLimit(bytes); }

}  // namespace lw
