// The easing curves of the tween engine: 41 functions of (t, b, c, d) — time since the
// tween started moving, begin value, change, duration — in single precision, and the
// table `methods` that an `Ease` value indexes. Depends on GLM only.
//
//   float x = Equations::ChangeFloat(0.25f, 0, 10, 1, Ease::EaseOutQuad);  // 4.375
#pragma once

#include <array>
#include <glm/glm.hpp>

// Linear, then ten families (Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Elastic, Back,
// Bounce) of four each: family k has EaseIn = 4k + 1, EaseOut, EaseInOut, EaseOutIn.
enum class Ease : int {
  Linear = 0,
  EaseInQuad,
  EaseOutQuad,
  EaseInOutQuad,
  EaseOutInQuad,
  EaseInCubic,
  EaseOutCubic,
  EaseInOutCubic,
  EaseOutInCubic,
  EaseInQuart,
  EaseOutQuart,
  EaseInOutQuart,
  EaseOutInQuart,
  EaseInQuint,
  EaseOutQuint,
  EaseInOutQuint,
  EaseOutInQuint,
  EaseInSine,
  EaseOutSine,
  EaseInOutSine,
  EaseOutInSine,
  EaseInExpo,
  EaseOutExpo,
  EaseInOutExpo,
  EaseOutInExpo,
  EaseInCirc,
  EaseOutCirc,
  EaseInOutCirc,
  EaseOutInCirc,
  EaseInElastic,
  EaseOutElastic,
  EaseInOutElastic,
  EaseOutInElastic,
  EaseInBack,
  EaseOutBack,
  EaseInOutBack,
  EaseOutInBack,
  EaseInBounce,
  EaseOutBounce,
  EaseInOutBounce,
  EaseOutInBounce,
};

inline constexpr int kEaseCount = 41;

using EaseDelegate = float (*)(float t, float b, float c, float d);

struct Equations {
  // Index = Ease value; EaseNone stands for Linear.
  static const std::array<EaseDelegate, kEaseCount> methods;

  // methods[ease](t, b, c, d). An ease outside the table is logged once and read as Linear.
  static float ChangeFloat(float t, float b, float c, float d, Ease ease);
  // The same curve on x, y and z; a component that comes out NaN reads 0.
  static glm::vec3 ChangeVector(float t, const glm::vec3& b, const glm::vec3& c, float d,
                                Ease ease);
  static EaseDelegate Method(Ease ease);  // the table entry, Linear for a bad value

  static float EaseNone(float t, float b, float c, float d);  // c·t/d + b

  static float EaseInQuad(float t, float b, float c, float d);
  static float EaseOutQuad(float t, float b, float c, float d);
  static float EaseInOutQuad(float t, float b, float c, float d);
  static float EaseOutInQuad(float t, float b, float c, float d);

  static float EaseInCubic(float t, float b, float c, float d);
  static float EaseOutCubic(float t, float b, float c, float d);
  static float EaseInOutCubic(float t, float b, float c, float d);
  static float EaseOutInCubic(float t, float b, float c, float d);

  static float EaseInQuart(float t, float b, float c, float d);
  static float EaseOutQuart(float t, float b, float c, float d);
  static float EaseInOutQuart(float t, float b, float c, float d);
  static float EaseOutInQuart(float t, float b, float c, float d);

  static float EaseInQuint(float t, float b, float c, float d);
  static float EaseOutQuint(float t, float b, float c, float d);
  static float EaseInOutQuint(float t, float b, float c, float d);
  static float EaseOutInQuint(float t, float b, float c, float d);

  static float EaseInSine(float t, float b, float c, float d);
  static float EaseOutSine(float t, float b, float c, float d);
  static float EaseInOutSine(float t, float b, float c, float d);
  static float EaseOutInSine(float t, float b, float c, float d);

  // Exact at both ends; in between scaled so the curve meets them without a jump.
  static float EaseInExpo(float t, float b, float c, float d);
  static float EaseOutExpo(float t, float b, float c, float d);
  static float EaseInOutExpo(float t, float b, float c, float d);
  static float EaseOutInExpo(float t, float b, float c, float d);

  static float EaseInCirc(float t, float b, float c, float d);
  static float EaseOutCirc(float t, float b, float c, float d);
  static float EaseInOutCirc(float t, float b, float c, float d);
  static float EaseOutInCirc(float t, float b, float c, float d);

  // Amplitude c, period 0.3·d (0.45·d in-out), phase offset a third of the period.
  static float EaseInElastic(float t, float b, float c, float d);
  static float EaseOutElastic(float t, float b, float c, float d);
  static float EaseInOutElastic(float t, float b, float c, float d);
  static float EaseOutInElastic(float t, float b, float c, float d);

  // Overshoot 1.70158 (times 1.525 in-out).
  static float EaseInBack(float t, float b, float c, float d);
  static float EaseOutBack(float t, float b, float c, float d);
  static float EaseInOutBack(float t, float b, float c, float d);
  static float EaseOutInBack(float t, float b, float c, float d);

  static float EaseInBounce(float t, float b, float c, float d);
  static float EaseOutBounce(float t, float b, float c, float d);
  static float EaseInOutBounce(float t, float b, float c, float d);
  static float EaseOutInBounce(float t, float b, float c, float d);
};
