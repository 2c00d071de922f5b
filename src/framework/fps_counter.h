// FPSCounter: a frame-rate and resolution line on a UI text, rebuilt every half second of
// real time: "<fps> FPS\nResolution  <width> x <height> @ <refresh>Hz". A build of 9 or more
// scenes (a shipped game) deactivates the display. Depends on platform/core, ui, render.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace lw {
class Text;
}

class FPSCounter : public lw::Behaviour {
 public:
  static constexpr float fpsMeasurePeriod = 0.5f;
  static constexpr const char* display = "{0} FPS";

  int m_FpsAccumulator = 0;
  float m_FpsNextPeriod = 0;  // real time at which the current period ends
  int m_CurrentFps = 0;
  lw::Ref<lw::Text> m_Text;

  // The screen's resolution as the engine writes it ("1280 x 720 @ 60Hz").
  static std::string ResolutionText();

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;
};
