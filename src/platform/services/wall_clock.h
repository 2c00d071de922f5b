// The device's local date and time, and its text form: "MM/dd/yyyy HH:mm:ss" (date, then
// time to whole seconds), written and read back in the same format, so a stored moment
// drops the fraction of a second. Tests can set the clock. Main thread only.
// Depends on nothing.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace lw {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint now();  // the set time, else the system clock
  static void SetForTests(std::optional<TimePoint> now);
  static void AdvanceForTests(std::chrono::seconds by);  // the set time moves on

  // Local date and time as text, to whole seconds.
  static std::string FormatLocal(TimePoint t);
  // Reads FormatLocal's text back; nullopt for anything else (other text, impossible
  // dates, trailing characters, moments the clock cannot hold: after April 2262).
  static std::optional<TimePoint> ParseLocal(const std::string& text);
};

}  // namespace lw
