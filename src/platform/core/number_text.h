// Reading a decimal number from text the same way on every standard library and in every
// locale. std::from_chars for floating point is missing from the Android NDK's libc++, and
// strtod and streams follow the process's locale (a "," decimal point after a setlocale).
// Depends on nothing but the standard library.
#pragma once

#include <optional>
#include <string_view>

namespace lw {

// The whole text as a double, in std::from_chars' general format: an optional '-' (no
// '+', no spaces), digits with an optional '.', an optional exponent ('e' or 'E', a sign,
// digits), or "inf", "infinity", "nan", "nan(letters, digits, _)" in any case. nullopt for
// anything else, for trailing text, and for a number out of range: one that rounds to
// infinity, or to zero while its digits are not all zeros (a denormal result is kept).
std::optional<double> ParseDouble(std::string_view text);

}  // namespace lw
