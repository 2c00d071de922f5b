// The one random source of the game: every random choice goes through it, so a seed
// reproduces a run. Its own generator and distributions (not the standard library's,
// whose distributions differ between library versions). Depends on nothing.
#pragma once

#include <cstdint>

namespace lw {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  static std::uint64_t seed();

  static float value();                         // [0, 1]
  static float Range(float min, float max);     // [min, max]
  static int Range(int min, int maxExclusive);  // [min, max), min when max <= min
  static std::uint32_t NextUInt();
};

}  // namespace lw
