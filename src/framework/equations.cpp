/*
 * Computes the value of an animated quantity at a given moment along a chosen easing curve.
 * ChangeFloat and ChangeVector both get the curve from Method, which checks the index before it
 * reads the table. The curves do not clamp t, so the caller has to keep it within 0 to d, and most
 * formulas divide by d. The OutIn variants share one template that joins an Out and an In curve of
 * the same family. Nothing is remembered between calls except that the warning about a bad ease
 * was given.
 */
#include "framework/equations.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;

// Out for the first half towards the middle, then In from the middle to the end.
template <EaseDelegate Out, EaseDelegate In>
float OutIn(float t, float b, float c, float d) {
  // Each half covers half the change at double speed. With d = 2, t = 0.5 becomes Out at time 1
  // and t = 1.5 becomes In at time 1, starting from b + c / 2.
  if (t < d / 2) return Out(t * 2, b, c / 2, d);
  return In(t * 2 - d, b + c / 2, c / 2, d);
}

}  // namespace

// The order must match the Ease enum, since Method uses the enum value as the index. A missing
// entry at the end would compile and leave a null pointer. constinit has the table filled before
// any dynamic initialisation runs.
constinit const std::array<EaseDelegate, kEaseCount> Equations::methods = {
    &Equations::EaseNone,

    &Equations::EaseInQuad,       &Equations::EaseOutQuad,
    &Equations::EaseInOutQuad,    &Equations::EaseOutInQuad,

    &Equations::EaseInCubic,      &Equations::EaseOutCubic,
    &Equations::EaseInOutCubic,   &Equations::EaseOutInCubic,

    &Equations::EaseInQuart,      &Equations::EaseOutQuart,
    &Equations::EaseInOutQuart,   &Equations::EaseOutInQuart,

    &Equations::EaseInQuint,      &Equations::EaseOutQuint,
    &Equations::EaseInOutQuint,   &Equations::EaseOutInQuint,

    &Equations::EaseInSine,       &Equations::EaseOutSine,
    &Equations::EaseInOutSine,    &Equations::EaseOutInSine,

    &Equations::EaseInExpo,       &Equations::EaseOutExpo,
    &Equations::EaseInOutExpo,    &Equations::EaseOutInExpo,

    &Equations::EaseInCirc,       &Equations::EaseOutCirc,
    &Equations::EaseInOutCirc,    &Equations::EaseOutInCirc,

    &Equations::EaseInElastic,    &Equations::EaseOutElastic,
    &Equations::EaseInOutElastic, &Equations::EaseOutInElastic,

    &Equations::EaseInBack,       &Equations::EaseOutBack,
    &Equations::EaseInOutBack,    &Equations::EaseOutInBack,

    &Equations::EaseInBounce,     &Equations::EaseOutBounce,
    &Equations::EaseInOutBounce,  &Equations::EaseOutInBounce,
};

EaseDelegate Equations::Method(Ease ease) {
  const int index = static_cast<int>(ease);
  // Ease has int as its underlying type, so a variable of it can hold numbers that no enumerator
  // names.
  if (index < 0 || index >= kEaseCount) {
    // A bad scene value; once is enough, the tween asks every frame.
    static bool logged = false;
    if (!logged) {
      logged = true;
      lw::Log::Warning("Unknown ease " + std::to_string(index) + ", using Linear");
    }
    return &EaseNone;
  }
  return methods[static_cast<std::size_t>(index)];
}

float Equations::ChangeFloat(float t, float b, float c, float d, Ease ease) {
  return Method(ease)(t, b, c, d);
}

glm::vec3 Equations::ChangeVector(float t, const glm::vec3& b, const glm::vec3& c, float d,
                                  Ease ease) {
  const EaseDelegate f = Method(ease);
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) {
    // NaN can come from 0 / 0 when t and d are both zero, or from the square root in EaseInCirc
    // when t is past d. The component then becomes 0, not its begin value; ChangeFloat has no such
    // replacement.
    const float v = f(t, b[i], c[i], d);
    out[i] = std::isnan(v) ? 0.0f : v;
  }
  return out;
}

float Equations::EaseNone(float t, float b, float c, float d) { return c * t / d + b; }

// Quad
float Equations::EaseInQuad(float t, float b, float c, float d) {
  t /= d;
  return c * t * t + b;
}
float Equations::EaseOutQuad(float t, float b, float c, float d) {
  t /= d;
  return -c * t * (t - 2) + b;
}
float Equations::EaseInOutQuad(float t, float b, float c, float d) {
  // Dividing by half the duration makes t run from 0 to 2, with the halves meeting at 1. For b =
  // 0, c = 10, d = 1 and t = 0.75, t becomes 1.5, then 0.5, and the result is 8.75.
  t /= d / 2;
  if (t < 1) return c / 2 * t * t + b;
  t -= 1;
  return -c / 2 * (t * (t - 2) - 1) + b;
}
float Equations::EaseOutInQuad(float t, float b, float c, float d) {
  return OutIn<&EaseOutQuad, &EaseInQuad>(t, b, c, d);
}

// Cubic
float Equations::EaseInCubic(float t, float b, float c, float d) {
  t /= d;
  return c * t * t * t + b;
}
float Equations::EaseOutCubic(float t, float b, float c, float d) {
  // Shifting t to run from -1 to 0 turns the In curve round: the cube rises from -1 to 0, and
  // adding 1 gives 0 to 1.
  t = t / d - 1;
  return c * (t * t * t + 1) + b;
}
float Equations::EaseInOutCubic(float t, float b, float c, float d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t + b;
  // Here the shift is 2, so t runs from -1 to 0 and the bracket from 1 to 2, which carries the
  // value from b + c / 2 to b + c.
  t -= 2;
  return c / 2 * (t * t * t + 2) + b;
}
float Equations::EaseOutInCubic(float t, float b, float c, float d) {
  return OutIn<&EaseOutCubic, &EaseInCubic>(t, b, c, d);
}

// Quart
float Equations::EaseInQuart(float t, float b, float c, float d) {
  t /= d;
  return c * t * t * t * t + b;
}
float Equations::EaseOutQuart(float t, float b, float c, float d) {
  t = t / d - 1;
  // An even power is positive for negative t and falls from 1 to 0, hence the minus sign where the
  // cubic and quintic versions have a plus.
  return -c * (t * t * t * t - 1) + b;
}
float Equations::EaseInOutQuart(float t, float b, float c, float d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t * t + b;
  t -= 2;
  return -c / 2 * (t * t * t * t - 2) + b;
}
float Equations::EaseOutInQuart(float t, float b, float c, float d) {
  return OutIn<&EaseOutQuart, &EaseInQuart>(t, b, c, d);
}

// Quint
float Equations::EaseInQuint(float t, float b, float c, float d) {
  t /= d;
  return c * t * t * t * t * t + b;
}
float Equations::EaseOutQuint(float t, float b, float c, float d) {
  t = t / d - 1;
  return c * (t * t * t * t * t + 1) + b;
}
float Equations::EaseInOutQuint(float t, float b, float c, float d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t * t * t + b;
  t -= 2;
  return c / 2 * (t * t * t * t * t + 2) + b;
}
float Equations::EaseOutInQuint(float t, float b, float c, float d) {
  return OutIn<&EaseOutQuint, &EaseInQuint>(t, b, c, d);
}

// Sine
float Equations::EaseInSine(float t, float b, float c, float d) {
  // The cosine falls from 1 to 0 over a quarter turn, so -c is cancelled by + c at the start and
  // vanishes at the end.
  return -c * std::cos(t / d * (kPi / 2)) + c + b;
}
float Equations::EaseOutSine(float t, float b, float c, float d) {
  return c * std::sin(t / d * (kPi / 2)) + b;
}
float Equations::EaseInOutSine(float t, float b, float c, float d) {
  return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
}
float Equations::EaseOutInSine(float t, float b, float c, float d) {
  return OutIn<&EaseOutSine, &EaseInSine>(t, b, c, d);
}

// Expo
float Equations::EaseInExpo(float t, float b, float c, float d) {
  if (t == 0) return b;
  // At the start the power is 2^-10, about 0.00098, and subtracting c * 0.001 brings the curve
  // down to almost exactly b.
  return c * std::pow(2.0f, 10 * (t / d - 1)) + b - c * 0.001f;
}
float Equations::EaseOutExpo(float t, float b, float c, float d) {
  // The formula only approaches the target, at about 1.00002 times c, so the exact end is returned
  // directly.
  if (t == d) return b + c;
  return c * 1.001f * (-std::pow(2.0f, -10 * t / d) + 1) + b;
}
float Equations::EaseInOutExpo(float t, float b, float c, float d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  const float v = t / (d / 2);
  if (v < 1) return c / 2 * std::pow(2.0f, 10 * (v - 1)) + b - c * 0.0005f;
  return c / 2 * 1.0005f * (-std::pow(2.0f, -10 * (v - 1)) + 2) + b;
}
float Equations::EaseOutInExpo(float t, float b, float c, float d) {
  return OutIn<&EaseOutExpo, &EaseInExpo>(t, b, c, d);
}

// Circ
float Equations::EaseInCirc(float t, float b, float c, float d) {
  t /= d;
  return -c * (std::sqrt(1 - t * t) - 1) + b;
}
float Equations::EaseOutCirc(float t, float b, float c, float d) {
  t = t / d - 1;
  return c * std::sqrt(1 - t * t) + b;
}
float Equations::EaseInOutCirc(float t, float b, float c, float d) {
  t /= d / 2;
  if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
  t -= 2;
  return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}
float Equations::EaseOutInCirc(float t, float b, float c, float d) {
  return OutIn<&EaseOutCirc, &EaseInCirc>(t, b, c, d);
}

// Elastic
float Equations::EaseInElastic(float t, float b, float c, float d) {
  if (t == 0) return b;
  const float u = t / d;
  // The phase offset s keeps the sine from landing on the target at u = 1, so the end value is
  // returned directly.
  if (u == 1) return b + c;
  const float p = d * 0.3f;
  const float s = p / 3;
  const float v = u - 1;
  return -(c * std::pow(2.0f, 10 * v) * std::sin((v * d - s) * (2 * kPi) / p)) + b;
}
float Equations::EaseOutElastic(float t, float b, float c, float d) {
  if (t == 0) return b;
  const float u = t / d;
  if (u == 1) return b + c;
  const float p = d * 0.3f;
  const float s = p / 3;
  // The wave swings around b + c while its amplitude decays: halfway through it is down to 2^-5,
  // or 1/32 of c.
  return c * std::pow(2.0f, -10 * u) * std::sin((u * d - s) * (2 * kPi) / p) + c + b;
}
float Equations::EaseInOutElastic(float t, float b, float c, float d) {
  if (t == 0) return b;
  const float u = t / (d / 2);
  if (u == 2) return b + c;
  const float p = d * (0.3f * 1.5f);
  const float s = p / 3;
  // v runs from -1 to 1. The wave grows around b until the middle, then dies away around b + c, at
  // half amplitude on both sides.
  const float v = u - 1;
  if (u < 1) {
    return -0.5f * (c * std::pow(2.0f, 10 * v) * std::sin((v * d - s) * (2 * kPi) / p)) + b;
  }
  return c * std::pow(2.0f, -10 * v) * std::sin((v * d - s) * (2 * kPi) / p) * 0.5f + c + b;
}
float Equations::EaseOutInElastic(float t, float b, float c, float d) {
  return OutIn<&EaseOutElastic, &EaseInElastic>(t, b, c, d);
}

// Back
float Equations::EaseInBack(float t, float b, float c, float d) {
  const float s = kBackOvershoot;
  t /= d;
  // The bracket is negative until t reaches s / (s + 1), about 0.63, so the value first backs away
  // from the target, by about 10% of c at most.
  return c * t * t * ((s + 1) * t - s) + b;
}
float Equations::EaseOutBack(float t, float b, float c, float d) {
  const float s = kBackOvershoot;
  t = t / d - 1;
  // With t running from -1 to 0 this mirrors EaseInBack: the value passes b + c by about 10% of c
  // and then settles on it.
  return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
float Equations::EaseInOutBack(float t, float b, float c, float d) {
  const float s = kBackOvershoot * 1.525f;
  t /= d / 2;
  if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
  t -= 2;
  return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}
float Equations::EaseOutInBack(float t, float b, float c, float d) {
  return OutIn<&EaseOutBack, &EaseInBack>(t, b, c, d);
}

// Bounce
float Equations::EaseOutBounce(float t, float b, float c, float d) {
  t /= d;
  // Four parabolas make the bounces. 7.5625 is 2.75 squared, so the first arc reaches exactly c at
  // t = 1 / 2.75.
  if (t < 1 / 2.75f) return c * (7.5625f * t * t) + b;
  if (t < 2 / 2.75f) {
    // Moving t to the middle of the arc puts its low point there, at 0.75 c. At the arc's edges
    // the square adds 0.25, so it meets its neighbours at c; the later arcs work alike with
    // shallower dips.
    t -= 1.5f / 2.75f;
    return c * (7.5625f * t * t + 0.75f) + b;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return c * (7.5625f * t * t + 0.9375f) + b;
  }
  t -= 2.625f / 2.75f;
  return c * (7.5625f * t * t + 0.984375f) + b;
}
float Equations::EaseInBounce(float t, float b, float c, float d) {
  // This is EaseOutBounce played backwards and subtracted from the full change. Zero is passed as
  // the begin value so that b is added only once.
  return c - EaseOutBounce(d - t, 0, c, d) + b;
}
float Equations::EaseInOutBounce(float t, float b, float c, float d) {
  // The begin value is again 0, because the result is halved and b must not be.
  if (t < d / 2) return EaseInBounce(t * 2, 0, c, d) * 0.5f + b;
  return EaseOutBounce(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}
float Equations::EaseOutInBounce(float t, float b, float c, float d) {
  return OutIn<&EaseOutBounce, &EaseInBounce>(t, b, c, d);
}
