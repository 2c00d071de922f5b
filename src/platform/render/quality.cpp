#include "platform/render/quality.h"

#include <algorithm>
#include <array>

#include "platform/core/class_state.h"
#include "platform/core/log.h"

namespace lw {
namespace {

// Low levels draw fewer pixels (the frame is scaled up) and less of the road ahead;
// anti-aliasing is kept for the top two, where a GPU has room for it.
constexpr std::array<QualityLevel, QualitySettings::kLevelCount> kLevels{{
    {"Low", 0.5f, 300, 0.25f, 0},
    {"Lower", 0.67f, 400, 0.4f, 0},
    {"Reduced", 0.8f, 550, 0.6f, 0},
    {"Medium", 1.0f, 700, 0.8f, 0},
    {"Higher", 1.0f, 900, 1.0f, 2},
    {"High", 1.0f, 1200, 1.0f, 4},
}};

int gLevel = QualitySettings::kDefaultLevel;

const ClassState kQualityState{ClassField("QualitySettings level", gLevel)};

}  // namespace

int QualitySettings::GetQualityLevel() { return gLevel; }

void QualitySettings::SetQualityLevel(int level) {
  const int clamped = std::clamp(level, 0, kLevelCount - 1);
  if (clamped != level) {
    Log::Warning("quality: there is no level " + std::to_string(level) + "; using " +
                 std::to_string(clamped));
  }
  gLevel = clamped;
}

const QualityLevel& QualitySettings::current() { return kLevels[static_cast<std::size_t>(gLevel)]; }

const QualityLevel& QualitySettings::Level(int index) {
  return kLevels[static_cast<std::size_t>(std::clamp(index, 0, kLevelCount - 1))];
}

std::string QualitySettings::Name(int index) { return Level(index).name; }

void QualitySettings::Reset() { gLevel = kDefaultLevel; }

}  // namespace lw
