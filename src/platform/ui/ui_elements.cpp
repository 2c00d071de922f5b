#include "platform/ui/ui_elements.h"

#include <algorithm>
#include <cmath>

namespace lw {

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) {
  if (std::isnan(v)) v = minValue;
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  value_ = v;
}

void Slider::SetValue(float v) {
  const float before = value_;
  SetValueWithoutNotify(v);
  if (value_ == before) return;
  auto listeners = onValueChanged;  // a listener may add listeners
  for (auto& f : listeners) f(value_);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  auto listeners = onValueChanged;
  for (auto& f : listeners) f(isOn_);
}

}  // namespace lw
