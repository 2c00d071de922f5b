/*
 * Adds coin amounts in 64 bits and narrows to int only after clamping, so the final cast cannot
 * change the value. The stored-balance helper reads, sums and writes back through that same clamp.
 */
#include "menus/coin_sum.h"

#include <algorithm>
#include <limits>
#include <string>

#include "framework/pref_keys.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace Coins {

int CoinSum(std::int64_t a, std::int64_t b, bool warn) {
  // Both operands come from 32-bit counts (or their negation), so the 64-bit sum is exact.
  const std::int64_t sum = a + b;
  // For example, 2147483000 + 1000 gives 2147484000, which is held at 2147483647.
  const std::int64_t held = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max());
  if (held != sum && warn) {
    lw::Log::Warning("coins: " + std::to_string(a) + " + " + std::to_string(b) +
                     " is out of range; keeping " + std::to_string(held));
  }
  return static_cast<int>(held);
}

// The result can differ from old balance plus delta when the sum was held, so callers should use
// the returned value.
int AddToStoredBalance(std::int64_t delta) {
  const int balance = CoinSum(lw::PlayerPrefs::GetInt(PrefKeys::TotalCurrency, 0), delta);
  lw::PlayerPrefs::SetInt(PrefKeys::TotalCurrency, balance);
  return balance;
}

}  // namespace Coins
