/*
 * Holds one shared set of values, handed out by reference so edits apply in place.
 */
#include "platform/render/render_settings.h"

#include "platform/core/class_state.h"

namespace lw {

namespace {

RenderSettings::Values gSettings;

// Setting stars to 0.5 departs from the default 0, making the equality check false.
const ClassState kRenderState{ClassSingleton(
    "RenderSettings", [] { RenderSettings::Reset(); },
    [] { return gSettings == RenderSettings::Values{}; }, [] { gSettings.stars = 0.5f; })};

}  // namespace

RenderSettings::Values& RenderSettings::current() { return gSettings; }

void RenderSettings::Reset() { gSettings = Values{}; }

}  // namespace lw
