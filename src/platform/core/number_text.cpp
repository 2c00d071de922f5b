#include "platform/core/number_text.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace lw {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

// "nan" or "nan(" letters, digits and '_' ")".
bool IsNan(std::string_view text) {
  if (text.size() < 3 || !EqualsIgnoringCase(text.substr(0, 3), "nan")) return false;
  text.remove_prefix(3);
  if (text.empty()) return true;
  if (text.front() != '(' || text.back() != ')') return false;
  for (char c : text.substr(1, text.size() - 2)) {
    const bool ok = IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view unsignedPart = text.substr(negative ? 1 : 0);
  if (EqualsIgnoringCase(unsignedPart, "inf") || EqualsIgnoringCase(unsignedPart, "infinity")) {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  if (IsNan(unsignedPart)) {
    return negative ? -std::numeric_limits<double>::quiet_NaN()
                    : std::numeric_limits<double>::quiet_NaN();
  }

  // The grammar is checked here, so the stream below only ever converts a plain number.
  std::size_t i = negative ? 1 : 0;
  std::size_t digits = 0;
  bool nonZero = false;
  const auto readDigits = [&] {
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) nonZero |= text[i] != '0';
  };
  readDigits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    readDigits();
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponentStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == exponentStart) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  // The classic locale's '.' whatever the global C and C++ locales are; the conversion is
  // the library's own, correctly rounded.
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  // Libraries differ in how they flag a range error (libstdc++ gives the largest double on
  // overflow; libc++ infinity, and fails a denormal result too), so the value decides.
  constexpr double kMax = std::numeric_limits<double>::max();
  if (in.fail() && std::fabs(value) >= kMax) return std::nullopt;  // overflow
  if (std::isinf(value)) return std::nullopt;
  if (value == 0 && nonZero) return std::nullopt;  // underflow to zero
  return value;
}

}  // namespace lw
