// blinkingText: texts on and off with a sine.
#include "framework/blinking_text.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/ui_elements.h"

void blinkingText::Start() { timeCounter = 25.0f * static_cast<float>(lw::Random::Range(3, 8)); }

void blinkingText::Update() {
  timeCounter += lw::Time::deltaTime() * modulationMul;
  // One sine decides for the whole list, so its texts switch together. With a modulationMul of 3 a
  // full cycle takes about 2.1 seconds.
  const bool shown = std::sin(timeCounter) > 0;
  for (const lw::Ref<lw::Text>& text : targettext) {
    if (text) text->SetEnabled(shown);
  }
}
