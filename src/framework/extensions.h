// Small maths helpers shared by the game. Depends on nothing.
#pragma once

struct Extensions {
  // Linear remap of value from [from1, to1] onto [from2, to2]; not clamped, so values
  // outside the first range extrapolate. A zero-width first range maps to from2.
  static float Remap(float value, float from1, float to1, float from2, float to2);
};
