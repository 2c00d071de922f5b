// blinkingText: shows its texts while sin(timeCounter) > 0 and hides them otherwise; the
// counter starts at a random multiple of 25 (75 .. 175) so texts blink out of step, and
// advances by frame time * modulationMul. Depends on platform/core, ui, random.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace lw {
class Text;
}

class blinkingText : public lw::Behaviour {
 public:
  std::vector<lw::Ref<lw::Text>> targettext;
  float timeCounter = 0;
  float modulationMul = 3;

 protected:
  void Start() override;
  void Update() override;
};
