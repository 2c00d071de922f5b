// FPSCounter: frames counted per half second of real time, doubled.
#include "framework/fps_counter.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/ui_elements.h"
#include "platform/window/screen.h"

namespace {
// The build's scene count is compared with this in OnEnable: 8 scenes keep the display, 9 or more
// hide it.
constexpr int kShippedSceneCount = 9;
// Only printed after the resolution; nothing here measures the screen's rate.
constexpr int kRefreshRate = 60;
}  // namespace

std::string FPSCounter::ResolutionText() {
  return std::to_string(lw::Screen::width()) + " x " + std::to_string(lw::Screen::height()) +
         " @ " + std::to_string(kRefreshRate) + "Hz";
}

void FPSCounter::OnEnable() {
  if (lw::Engine::current().sceneCount() >= kShippedSceneCount) gameObject()->SetActive(false);
}

void FPSCounter::Start() {
  m_FpsNextPeriod = static_cast<float>(lw::Time::realtimeSinceStartup()) + fpsMeasurePeriod;
  m_Text = GetComponent<lw::Text>();
}

void FPSCounter::Update() {
  m_FpsAccumulator++;
  if (lw::Time::realtimeSinceStartup() <= m_FpsNextPeriod) return;
  // The division scales the count to a full second: 31 frames in 0.5 s read as 62.
  m_CurrentFps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
  m_FpsAccumulator = 0;
  // Counts on from the planned end, not from now, so late frames do not make the schedule drift.
  m_FpsNextPeriod += fpsMeasurePeriod;
  if (m_Text) {
    std::string line = display;
    // The 3 is the length of "{0}". display must contain that mark, or find returns npos and
    // replace throws.
    line.replace(line.find("{0}"), 3, std::to_string(m_CurrentFps));
    m_Text->text = line + "\nResolution  " + ResolutionText();
  }
}
