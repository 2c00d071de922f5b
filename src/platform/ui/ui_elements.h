// UI elements as scene data: texts, images with fill amounts, sliders and toggles. They
// hold what the game writes (text, picture, fill, value) and their objects' active state
// says what is shown; drawing them is the UI back-end's job. Depends on core/.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace lw {

// A named picture. Pictures are made by code (src/art), so a sprite is a name the
// renderer resolves, plus its tint.
struct Sprite {
  std::string name;
  bool operator==(const Sprite& other) const { return name == other.name; }
  explicit operator bool() const { return !name.empty(); }
};

class Text : public Behaviour {
 public:
  std::string text;
  glm::vec4 color{1, 1, 1, 1};
  int fontSize = 24;
};

// Text floating in the world (close-pass labels, signs).
class TextMesh : public Behaviour {
 public:
  std::string text;
  glm::vec4 color{1, 1, 1, 1};
  float characterSize = 1;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Behaviour {
 public:
  Sprite sprite;
  glm::vec4 color{1, 1, 1, 1};
  FillMethod fillMethod = FillMethod::Horizontal;
  bool filled = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to [0, 1]

 private:
  float fillAmount_ = 1;
};

class Slider : public Behaviour {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  std::vector<std::function<void(float)>> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);                     // clamped to the range; notifies on change
  void SetValueWithoutNotify(float v);

 private:
  float value_ = 0;
};

class Toggle : public Behaviour {
 public:
  std::vector<std::function<void(bool)>> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);  // notifies on change
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

 private:
  bool isOn_ = false;
};

}  // namespace lw
