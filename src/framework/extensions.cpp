#include "framework/extensions.h"

float Extensions::Remap(float value, float from1, float to1, float from2, float to2) {
  // An empty source range would divide by zero and spread NaN into bars and volumes.
  if (to1 == from1) return from2;
  return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}
