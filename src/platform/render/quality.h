// Quality levels 0 (Low) to 5 (High): what the renderer trades for speed at each level.
// The settings menu stores the chosen index and sets it here; both renderers read the
// level every frame. Depends on nothing.
#pragma once

#include <string>

namespace lw {

struct QualityLevel {
  const char* name = "";
  float renderScale = 1;      // the frame is drawn at this share of the window size
  float drawDistance = 700;   // objects further from the camera are not drawn
  float particleDensity = 1;  // share of each particle system's emission that is shown
  int msaaSamples = 0;        // multisample anti-aliasing (0: off)
};

class QualitySettings {
 public:
  static constexpr int kLevelCount = 6;
  static constexpr int kDefaultLevel = 3;  // "Medium"

  static int GetQualityLevel();
  // Out-of-range levels are clamped into 0..5 with a warning line.
  static void SetQualityLevel(int level);
  static const QualityLevel& current();
  static const QualityLevel& Level(int index);  // clamped
  static std::string Name(int index);           // "Low", ..., "High"
  static void Reset();                          // back to the default level
};

}  // namespace lw
