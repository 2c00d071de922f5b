// The easing table: every Ease value picks its own function, every curve starts at b and
// ends at b + c, known midpoints, the out-in halves meeting at the middle, the elastic
// phase, and ChangeVector / ChangeFloat on bad input.
#include "framework/equations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "testkit/test_world.h"

namespace {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();  // midpoint not checked

struct Row {
  Ease ease;
  EaseDelegate fn;
  const char* name;
  float mid;               // f(0.5) with b 0, c 1, d 1
  float endSlack = 1e-5f;  // |f(d) - (b + c)| allowed, as a share of c
};

#define ROW(e, mid, ...) \
  Row { Ease::e, &Equations::e, #e, mid __VA_OPT__(, ) __VA_ARGS__ }

const std::vector<Row>& Table() {
  static const std::vector<Row> rows = {
      Row{Ease::Linear, &Equations::EaseNone, "Linear", 0.5f},
      ROW(EaseInQuad, 0.25f),
      ROW(EaseOutQuad, 0.75f),
      ROW(EaseInOutQuad, 0.5f),
      ROW(EaseOutInQuad, 0.5f),
      ROW(EaseInCubic, 0.125f),
      ROW(EaseOutCubic, 0.875f),
      ROW(EaseInOutCubic, 0.5f),
      ROW(EaseOutInCubic, 0.5f),
      ROW(EaseInQuart, 0.0625f),
      ROW(EaseOutQuart, 0.9375f),
      ROW(EaseInOutQuart, 0.5f),
      ROW(EaseOutInQuart, 0.5f),
      ROW(EaseInQuint, 0.03125f),
      ROW(EaseOutQuint, 0.96875f),
      ROW(EaseInOutQuint, 0.5f),
      ROW(EaseOutInQuint, 0.5f),
      ROW(EaseInSine, 1 - std::sqrt(0.5f)),
      ROW(EaseOutSine, std::sqrt(0.5f)),
      ROW(EaseInOutSine, 0.5f),
      ROW(EaseOutInSine, 0.5f),
      // The expo curves are pulled by 0.1 % so they meet their exact ends without a jump;
      // the in curve's end and the out-in's second half stop that much short.
      ROW(EaseInExpo, 0.03125f - 0.001f, 1.001e-3f),
      ROW(EaseOutExpo, 1.001f * 0.96875f),
      ROW(EaseInOutExpo, 0.5f * 1.0005f),
      ROW(EaseOutInExpo, 0.5f, 0.5001e-3f),
      ROW(EaseInCirc, 1 - std::sqrt(0.75f)),
      ROW(EaseOutCirc, std::sqrt(0.75f)),
      ROW(EaseInOutCirc, 0.5f),
      ROW(EaseOutInCirc, 0.5f),
      ROW(EaseInElastic, kNone),
      ROW(EaseOutElastic, kNone),
      ROW(EaseInOutElastic, kNone),
      ROW(EaseOutInElastic, 0.5f),
      ROW(EaseInBack, 0.25f * (2.70158f * 0.5f - 1.70158f)),
      ROW(EaseOutBack, 1 + 0.25f * (1.70158f - 2.70158f * 0.5f)),
      ROW(EaseInOutBack, 0.5f),
      ROW(EaseOutInBack, 0.5f),
      ROW(EaseInBounce, 0.234375f),
      ROW(EaseOutBounce, 0.765625f),
      ROW(EaseInOutBounce, 0.5f),
      ROW(EaseOutInBounce, 0.5f),
  };
  return rows;
}

TEST(EquationsTest, EveryEaseValueSelectsItsOwnFunctionInEnumerationOrder) {
  ASSERT_EQ(Table().size(), static_cast<size_t>(kEaseCount));
  for (size_t i = 0; i < Table().size(); ++i) {
    const Row& row = Table()[i];
    EXPECT_EQ(static_cast<int>(row.ease), static_cast<int>(i)) << row.name;
    EXPECT_EQ(Equations::methods[i], row.fn) << row.name;
  }
  // Family k: in 4k+1, out 4k+2, in-out 4k+3, out-in 4k+4.
  EXPECT_EQ(static_cast<int>(Ease::EaseInQuad), 1);
  EXPECT_EQ(static_cast<int>(Ease::EaseOutInQuad), 4);
  EXPECT_EQ(static_cast<int>(Ease::EaseInOutExpo), 4 * 5 + 3);
  EXPECT_EQ(static_cast<int>(Ease::EaseOutBounce), 38);
  EXPECT_EQ(static_cast<int>(Ease::EaseOutInBounce), 40);
}

TEST(EquationsTest, EveryCurveStartsAtBeginAndEndsAtBeginPlusChange) {
  struct Span {
    float b, c, d;
  };
  for (const Span s : {Span{0, 1, 1}, Span{2, 10, 4}, Span{-300, -50, 0.35f}}) {
    for (const Row& row : Table()) {
      SCOPED_TRACE(std::string(row.name) + " b=" + std::to_string(s.b));
      const float slack = std::abs(s.c) * 1e-5f;
      EXPECT_NEAR(row.fn(0, s.b, s.c, s.d), s.b, slack);
      EXPECT_NEAR(row.fn(s.d, s.b, s.c, s.d), s.b + s.c, std::abs(s.c) * row.endSlack + slack);
      EXPECT_NEAR(Equations::ChangeFloat(s.d, s.b, s.c, s.d, row.ease), row.fn(s.d, s.b, s.c, s.d),
                  0);
    }
  }
}

TEST(EquationsTest, KnownMidpoints) {
  for (const Row& row : Table()) {
    if (std::isnan(row.mid)) continue;
    EXPECT_NEAR(row.fn(0.5f, 0, 1, 1), row.mid, 2e-6f) << row.name;
    // The same point on a scaled and shifted span.
    EXPECT_NEAR(row.fn(1.5f, 7, -4, 3), 7 - 4 * row.mid, 1e-5f) << row.name;
  }
  // Quarter points of an out-in curve: the out half scaled into the first half.
  EXPECT_FLOAT_EQ(Equations::EaseOutInQuad(0.25f, 0, 1, 1), 0.375f);
  EXPECT_FLOAT_EQ(Equations::EaseOutInQuad(0.75f, 0, 1, 1), 0.625f);
  EXPECT_FLOAT_EQ(Equations::EaseOutInCubic(0.25f, 0, 1, 1), 0.5f * 0.875f);
  // A bounce's first landing.
  EXPECT_NEAR(Equations::EaseOutBounce(1 / 2.75f, 0, 1, 1), 1.0f, 1e-5f);
  // Elastic: the out curve crosses its end a quarter in; the in curve a quarter before.
  EXPECT_NEAR(Equations::EaseOutElastic(0.25f, 0, 1, 1), 1.0f, 1e-5f);
  EXPECT_NEAR(Equations::EaseInElastic(0.75f, 0, 1, 1),
              0.5f * std::pow(2.0f, -2.5f) * std::sqrt(3.0f), 1e-5f);
}

TEST(EquationsTest, OutInHalvesMeetAtTheMiddle) {
  const Ease outIns[] = {Ease::EaseOutInQuad,  Ease::EaseOutInCubic,   Ease::EaseOutInQuart,
                         Ease::EaseOutInQuint, Ease::EaseOutInSine,    Ease::EaseOutInExpo,
                         Ease::EaseOutInCirc,  Ease::EaseOutInElastic, Ease::EaseOutInBack,
                         Ease::EaseOutInBounce};
  for (const Ease e : outIns) {
    const float before = Equations::ChangeFloat(0.9999f, 10, 20, 2, e);
    const float at = Equations::ChangeFloat(1, 10, 20, 2, e);
    EXPECT_NEAR(at, 20, 1e-4f) << static_cast<int>(e);
    EXPECT_NEAR(before, 20, 0.05f) << static_cast<int>(e);
  }
}

TEST(EquationsTest, ElasticStartsExactlyAtBeginThenJumpsByItsPhase) {
  EXPECT_EQ(Equations::EaseOutElastic(0, 5, 10, 1), 5);
  // A third of the period as phase: 1 + sin(-2π/3) ≈ 0.134 of the change at once.
  EXPECT_NEAR(Equations::EaseOutElastic(1e-5f, 5, 10, 1), 5 + 10 * (1 - std::sqrt(3.0f) / 2),
              1e-3f);
  EXPECT_EQ(Equations::EaseInElastic(2, 5, 10, 2), 15);
  EXPECT_EQ(Equations::EaseInOutElastic(2, 5, 10, 2), 15);
}

TEST(EquationsTest, ChangeVectorEasesEachAxisAndReadsNaNAsZero) {
  const glm::vec3 v = Equations::ChangeVector(0.5f, {0, 10, -4}, {1, 2, 8}, 1, Ease::EaseInQuad);
  EXPECT_FLOAT_EQ(v.x, 0.25f);
  EXPECT_FLOAT_EQ(v.y, 10.5f);
  EXPECT_FLOAT_EQ(v.z, -2);
  // 0/0 from a zero duration.
  const glm::vec3 z = Equations::ChangeVector(0, {3, 3, 3}, {0, 0, 0}, 0, Ease::Linear);
  EXPECT_EQ(z, glm::vec3(0));
}

TEST(EquationsTest, AnEaseOutsideTheTableReadsAsLinearWithOneLogLine) {
  lw::testkit::LogCapture log;
  const auto bad = static_cast<Ease>(99);
  EXPECT_FLOAT_EQ(Equations::ChangeFloat(0.25f, 0, 8, 1, bad), 2);
  EXPECT_FLOAT_EQ(Equations::ChangeFloat(0.5f, 0, 8, 1, static_cast<Ease>(-1)), 4);
  EXPECT_LE(log.warnings(), 1);
}

}  // namespace
