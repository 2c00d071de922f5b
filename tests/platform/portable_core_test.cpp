// The stand-ins for what the Android NDK's libc++ lacks: ParseDouble (floating-point
// std::from_chars) and JoiningThread (std::jthread). The parse must read exactly what
// std::from_chars read before, whole-text, in any locale.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/joining_thread.h"
#include "platform/core/number_text.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct ParseCase {
  const char* text;
  std::optional<double> want;  // nullopt: rejected
};

void ExpectParses(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    const std::optional<double> got = lw::ParseDouble(c.text);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << '"' << c.text << '"';
    if (!got) continue;
    // Bit for bit: -0 is not 0, and the nearest double is the only right answer.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*c.want))
        << '"' << c.text << "\" read as " << *got;
  }
}

TEST(ParseDouble, ReadsPlainNumbersToTheNearestDouble) {
  ExpectParses({
      {"0", 0.0},
      {"-0", -0.0},
      {"1", 1.0},
      {"1.5", 1.5},
      {"1.", 1.0},
      {".5", 0.5},
      {"-.5", -0.5},
      {"00012", 12.0},
      {"0.1", 0.1},
      {"1e5", 1e5},
      {"1E5", 1e5},
      {"1e+5", 1e5},
      {"1e-5", 1e-5},
      {"1e0005", 1e5},
      {"1e-0", 1.0},
      {"-0e5", -0.0},
      {"0e999999999999999999", 0.0},
      {"0.30000001192092896", static_cast<double>(0.3f)},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
      {"9007199254740993", 9007199254740992.0},  // halfway: to even
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"3e-324", std::numeric_limits<double>::denorm_min()},
      {"1e-320", 1e-320},
  });
}

TEST(ParseDouble, ReadsInfinityAndNanInAnyCase) {
  ExpectParses({
      {"inf", kInf},
      {"-inf", -kInf},
      {"Inf", kInf},
      {"infinity", kInf},
      {"-INFINITY", -kInf},
  });
  for (const char* text : {"nan", "NaN", "-nan", "nan()", "nan(123)", "NAN(abc_1)"}) {
    const std::optional<double> got = lw::ParseDouble(text);
    ASSERT_TRUE(got) << text;
    EXPECT_TRUE(std::isnan(*got)) << text;
    EXPECT_EQ(std::signbit(*got), text[0] == '-') << text;
  }
}

TEST(ParseDouble, RejectsWhatFromCharsRejectedOrReadOnlyInPart) {
  ExpectParses({
      {"", std::nullopt},          {"-", std::nullopt},     {".", std::nullopt},
      {"-.", std::nullopt},        {"+1", std::nullopt},    {"+inf", std::nullopt},
      {" 1", std::nullopt},        {"1 ", std::nullopt},    {"\t1", std::nullopt},
      {"1e", std::nullopt},        {"1e+", std::nullopt},   {"1e-", std::nullopt},
      {"e5", std::nullopt},        {"1e5x", std::nullopt},  {"1,5", std::nullopt},
      {"1.2.3", std::nullopt},     {"1..2", std::nullopt},  {"--1", std::nullopt},
      {"0x10", std::nullopt},      {"0X1p3", std::nullopt}, {"infin", std::nullopt},
      {"infinityy", std::nullopt}, {"nan(", std::nullopt},  {"nan(1", std::nullopt},
      {"nan(a b)", std::nullopt},  {"nan)", std::nullopt},  {"nanx", std::nullopt},
      {"1\n", std::nullopt},       {"١", std::nullopt},
  });
  // A NUL inside the text is not its end.
  EXPECT_FALSE(
      lw::ParseDouble(std::string_view("1\0"
                                       "2",
                                       3)));
}

TEST(ParseDouble, RejectsNumbersOutOfRange) {
  ExpectParses({
      {"1e400", std::nullopt},
      {"-1e400", std::nullopt},
      {"1.7976931348623159e308", std::nullopt},  // rounds to infinity
      {"1e99999999999999999999", std::nullopt},
      {"1e-400", std::nullopt},
      {"-1e-400", std::nullopt},
      {"2e-324", std::nullopt},  // rounds to zero
      {"1e-99999999999999999999", std::nullopt},
  });
}

TEST(ParseDouble, ReadsLongDigitStrings) {
  // Longer than any fixed buffer a library might collect digits in.
  const std::string third = "0." + std::string(400, '3');
  EXPECT_EQ(lw::ParseDouble(third), 1.0 / 3);
  const std::string big = "1" + std::string(300, '0');
  EXPECT_EQ(lw::ParseDouble(big), 1e300);
  EXPECT_EQ(lw::ParseDouble(std::string(500, '0') + "1e-2"), 0.01);
}

TEST(ParseDouble, ReadsBackEveryShortestTextExactly) {
  // What the store writes (to_chars' shortest text of a float, or of a double) reads back as
  // the same bits.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    const auto d = std::bit_cast<double>(random());
    for (const double value : {static_cast<double>(f), d}) {
      if (!std::isfinite(value)) continue;
      char buffer[64];
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
      const std::string text(buffer, end);
      const std::optional<double> back = lw::ParseDouble(text);
      ASSERT_TRUE(back) << text;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(value)) << text;
    }
  }
}

#if defined(__cpp_lib_to_chars)
// Where the library has floating-point std::from_chars (libstdc++), the two agree on every
// text made of the characters a number is written with.
TEST(ParseDouble, AgreesWithFromCharsWhereTheLibraryHasIt) {
  // Mostly digits, so that a good share of the texts are numbers.
  constexpr std::string_view kAlphabet = "01234567890123456789000999...eE+--infatyINFATY()_ x";
  std::mt19937 random(11);
  int numbers = 0;
  for (int i = 0; i < 50000; ++i) {
    std::string text(random() % 12, ' ');
    for (char& c : text) c = kAlphabet[random() % kAlphabet.size()];
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = error == std::errc() && end == text.data() + text.size();
    const std::optional<double> got = lw::ParseDouble(text);
    ASSERT_EQ(got.has_value(), whole) << '"' << text << '"';
    if (!whole) continue;
    ++numbers;
    if (std::isnan(value)) {
      EXPECT_TRUE(std::isnan(*got)) << text;
      EXPECT_EQ(std::signbit(*got), std::signbit(value)) << text;
    } else {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(value)) << text;
    }
  }
  EXPECT_GT(numbers, 5000);
}
#endif

// A locale whose decimal point is a comma and which groups thousands with dots.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(ParseDouble, IgnoresTheGlobalLocale) {
  const std::locale before =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const std::optional<double> point = lw::ParseDouble("1.5");
  const std::optional<double> comma = lw::ParseDouble("1,5");
  const std::optional<double> grouped = lw::ParseDouble("1.234e3");
  std::locale::global(before);
  EXPECT_EQ(point, 1.5);
  EXPECT_FALSE(comma);
  EXPECT_EQ(grouped, 1234.0);
}

TEST(JoiningThread, IsJoinedWhenDroppedReplacedOrAskedTo) {
  std::atomic<int> done{0};
  const auto work = [&done] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++done;
  };
  { lw::JoiningThread t(work); }
  EXPECT_EQ(done, 1);  // dropped: waited for

  lw::JoiningThread t(work);
  std::atomic<bool> release{false};
  t = lw::JoiningThread([&] {
    while (!release) std::this_thread::yield();
    ++done;
  });
  EXPECT_EQ(done, 2);  // the replaced one finished first; the new one waits to be released
  EXPECT_TRUE(t.joinable());
  release = true;
  t.Join();
  EXPECT_EQ(done, 3);
  EXPECT_FALSE(t.joinable());
  t.Join();  // twice is nothing

  std::vector<lw::JoiningThread> many;
  for (int i = 0; i < 3; ++i) many.emplace_back(work);
  many.clear();
  EXPECT_EQ(done, 6);

  lw::JoiningThread withArgument([&done](int n) { done += n; }, 10);
  withArgument.Join();
  EXPECT_EQ(done, 16);
}

}  // namespace
