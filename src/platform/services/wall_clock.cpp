// Local date and time, and its text form.
#include "platform/services/wall_clock.h"

#include <cstdio>
#include <ctime>

#include "platform/core/class_state.h"

namespace lw {
namespace {

// Holds the optional test time that Now prefers over the system clock. FormatLocal and ParseLocal
// convert between a time point and fixed-width local text, both going through the C library's
// calendar fields and the device's time zone.
std::optional<WallClock::TimePoint>& Fixed() {
  static std::optional<WallClock::TimePoint> fixed;
  return fixed;
}

const ClassState kClockState{ClassSingleton(
    "WallClock fixed time", [] { Fixed().reset(); }, [] { return !Fixed(); },
    [] { Fixed() = WallClock::TimePoint{}; })};

}  // namespace

WallClock::TimePoint WallClock::now() {
  return Fixed() ? *Fixed() : std::chrono::system_clock::now();
}

void WallClock::SetForTests(std::optional<TimePoint> now) { Fixed() = now; }

void WallClock::AdvanceForTests(std::chrono::seconds by) {
  // The first advance freezes the clock at the present moment; from then on it moves only when
  // told to.
  if (!Fixed()) Fixed() = std::chrono::system_clock::now();
  *Fixed() += by;
}

std::string WallClock::FormatLocal(TimePoint t) {
  const std::time_t secs =
      std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
  std::tm local{};
  localtime_r(&secs, &local);
  char text[80];  // room for any int in each field, so nothing is ever cut
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::optional<WallClock::TimePoint> WallClock::ParseLocal(const std::string& text) {
  int mon = 0, day = 0, year = 0, hour = 0, min = 0, sec = 0, used = 0;
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &mon, &day, &year, &hour, &min, &sec,
                  &used) != 6 ||
      used != 19) {
    return std::nullopt;
  }
  if (mon < 1 || mon > 12 || day < 1 || day > 31 || year < 1970 || year > 9999 || hour > 23 ||
      min > 59 || sec > 60 || hour < 0 || min < 0 || sec < 0) {
    return std::nullopt;
  }
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = mon - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = min;
  local.tm_sec = sec;
  local.tm_isdst = -1;
  const std::time_t secs = std::mktime(&local);
  // mktime moves an impossible date (31 February) on; such a text was not ours.
  if (secs == static_cast<std::time_t>(-1) || local.tm_mday != day || local.tm_mon != mon - 1) {
    return std::nullopt;
  }
  // libstdc++'s clock counts nanoseconds in 64 bits (it ends in April 2262); a later moment
  // would overflow it. libc++'s counts microseconds and goes on for millennia: the bound is
  // the nanosecond one on both, so a stored time reads the same on every build.
  using std::chrono::seconds;
  using Nanoseconds = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;
  constexpr auto kFirst =
      std::chrono::floor<seconds>(Nanoseconds::min()).time_since_epoch().count();
  constexpr auto kLast = std::chrono::floor<seconds>(Nanoseconds::max()).time_since_epoch().count();
  if (secs < kFirst + 1 || secs > kLast - 1) return std::nullopt;
  return std::chrono::system_clock::from_time_t(secs);
}

}  // namespace lw
