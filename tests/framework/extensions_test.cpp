// Extensions::Remap: the unclamped linear remap behind the loading bar and music fade.
#include "framework/extensions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ExtensionsTest, RemapIsLinearAndUnclamped) {
  struct Case {
    float value, from1, to1, from2, to2, expected;
  };
  const Case cases[] = {
      {0.45f, 0, 0.9f, 0, 1, 0.5f},        // half the load: half the bar
      {1.0f, 0, 0.9f, 0, 1, 1.0f / 0.9f},  // past the range: extrapolated, about 1.111
      {-0.9f, 0, 0.9f, 0, 1, -1.0f},
      {0.45f, 0, 0.9f, 0.8f, 0, 0.4f},  // a falling target range (music fade)
      {5, 10, 0, 0, 100, 50},           // a falling source range
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Extensions::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.expected, 1e-5f)
        << c.value << " in [" << c.from1 << ", " << c.to1 << "]";
  }
  EXPECT_NEAR(Extensions::Remap(1, 0, 0.9f, 0, 1), 1.111f, 1e-3f);
}

TEST(ExtensionsTest, AZeroWidthSourceRangeMapsToTheTargetStart) {
  for (float value : {0.0f, 0.5f, -3.0f}) {
    const float out = Extensions::Remap(value, 0.5f, 0.5f, 0.25f, 1);
    EXPECT_FALSE(std::isnan(out)) << value;
    EXPECT_EQ(out, 0.25f) << value;
  }
}

}  // namespace
