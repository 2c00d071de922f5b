/*
 * Draws random numbers from one process-wide state, so a seed fixes the whole sequence that
 * follows. InitState spreads the seed over the four state words, and NextUInt advances them. The
 * float and integer draws are built on NextUInt, so an extra draw anywhere shifts the results of
 * later ones.
 */
#include "platform/core/random.h"

#include <algorithm>
#include <iterator>

#include "platform/core/class_state.h"

namespace lw {
namespace {

// xoshiro128** seeded through splitmix64: small, fast and identical everywhere.
struct RandomState {
  std::uint64_t seed = 0;
  std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
};

RandomState& S() {
  static RandomState state;
  return state;
}

bool AtStart() {
  const RandomState fresh;
  return S().seed == fresh.seed && std::equal(std::begin(S().s), std::end(S().s), fresh.s);
}

// The last hook flips one bit, enough to make AtStart false after a reset.
const ClassState kRandomState{ClassSingleton(
    "Random", [] { S() = RandomState{}; }, [] { return AtStart(); }, [] { S().s[0] ^= 1; })};

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::InitState(std::uint64_t seed) {
  RandomState& r = S();
  r.seed = seed;
  std::uint64_t x = seed;
  std::uint64_t a = SplitMix(x), b = SplitMix(x);
  r.s[0] = static_cast<std::uint32_t>(a);
  r.s[1] = static_cast<std::uint32_t>(a >> 32);
  r.s[2] = static_cast<std::uint32_t>(b);
  r.s[3] = static_cast<std::uint32_t>(b >> 32);
  // From four zero words NextUInt would return zero forever, so one word is forced nonzero.
  if ((r.s[0] | r.s[1] | r.s[2] | r.s[3]) == 0) r.s[0] = 1;
}

std::uint64_t Random::seed() { return S().seed; }

std::uint32_t Random::NextUInt() {
  std::uint32_t* s = S().s;
  const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Random::value() {
  // 24 bits over 2^24 - 1 so both ends are reachable.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int maxExclusive) {
  // An empty range returns without drawing, so the sequence does not advance.
  if (maxExclusive <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                        static_cast<std::int64_t>(min));
  // Scales the draw instead of taking a remainder: for min 0 and span 10, a draw of 0x80000000
  // gives 5.
  return static_cast<int>(min +
                          static_cast<std::int64_t>((std::uint64_t{NextUInt()} * span) >> 32));
}

}  // namespace lw
