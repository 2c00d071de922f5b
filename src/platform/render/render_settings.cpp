/*
 * Keeps one shared set of look values, which Reset replaces whole with defaults.
 */
#include "platform/render/render_settings.h"

namespace lw {

namespace {
RenderSettings::Values gSettings;
}

RenderSettings::Values& RenderSettings::current() { return gSettings; }

void RenderSettings::Reset() { gSettings = Values{}; }

}  // namespace lw
