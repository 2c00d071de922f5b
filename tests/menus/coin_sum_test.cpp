// Coin sums at the ends of the stored 32-bit range: held there, with one warning, never
// wrapped; a stored debt stays as it is.
#include "menus/coin_sum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/store/store.h"
#include "testkit/test_world.h"

namespace {

// The limits are held in 64 bits so that the table can form values beyond the stored range, such
// as -kMax - 2, without overflowing.
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(CoinSum, SumsAreHeldAtTheEndsOfTheStoredRange) {
  struct Case {
    std::int64_t a, b, sum;
    bool held;
  };
  // Reaching an end exactly is not holding: kMax - 5 plus 5 gives kMax without a warning, while
  // adding 6 is one too many and is held with one.
  const Case cases[] = {
      {1000, 105, 1105, false},    {kMax - 5, 5, kMax, false}, {kMax - 5, 6, kMax, true},
      {kMax, kMax, kMax, true},    {kMin, -1, kMin, true},     {kMin, kMin, kMin, true},
      {kMax, kMin, -1, false},     {-40, 30, -10, false},      {kMin + 5, -5, kMin, false},
      {0, -kMax - 1, kMin, false}, {0, -kMax - 2, kMin, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
    // A new capture for each case starts its warning count at zero.
    lw::testkit::LogCapture log;
    EXPECT_EQ(Coins::CoinSum(c.a, c.b), c.sum);
    EXPECT_EQ(log.warnings(), c.held ? 1 : 0);
    // With false as the third argument the sum is still held at the ends.
    EXPECT_EQ(Coins::CoinSum(c.a, c.b, false), c.sum);
  }
}

TEST(CoinSum, TheStoredBalanceGrowsUpToTheTopAndADebtIsKept) {
  lw::testkit::TestWorld world;
  EXPECT_EQ(Coins::AddToStoredBalance(250), 250) << "absent reads 0";
  lw::PlayerPrefs::SetInt("TotalCurrency", static_cast<int>(kMax) - 100);
  // The true sum would be 900 past the top. The value returned and the value stored must agree, so
  // both are checked.
  EXPECT_EQ(Coins::AddToStoredBalance(1000), kMax);
  EXPECT_EQ(lw::PlayerPrefs::GetInt("TotalCurrency"), kMax);
  lw::PlayerPrefs::SetInt("TotalCurrency", -500);
  EXPECT_EQ(Coins::AddToStoredBalance(200), -300);
  lw::PlayerPrefs::SetInt("TotalCurrency", static_cast<int>(kMin));
  EXPECT_EQ(Coins::AddToStoredBalance(-1), kMin);
}

}  // namespace
