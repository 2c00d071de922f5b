// Coin sums. Every sum of coins (the wallet's changes, a run's payment, the double-coin
// credit, the developer codes, a doubled score) goes through CoinSum, which holds the
// result at the ends of the stored 32-bit range instead of wrapping: a wrapped sum turns a
// rich wallet into a deep debt, and signed overflow is undefined besides. A balance that
// is already negative is kept as it is.
// Depends on framework/pref_keys.h and platform (store, log).
#pragma once

#include <cstdint>

namespace Coins {

// a + b, held at the ends of the 32-bit range; logs a warning when it had to hold.
int CoinSum(std::int64_t a, std::int64_t b, bool warn = true);

// "TotalCurrency" = CoinSum(stored balance (absent 0), delta); returns the new balance.
int AddToStoredBalance(std::int64_t delta);

}  // namespace Coins
