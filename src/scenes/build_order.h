// The game's build order: every scene by name, in build-index order. The headless runner,
// the desktop loop and the tests load scenes from this list. Depends on platform/core.
#pragma once

#include <vector>

#include "platform/core/scene.h"

std::vector<lw::SceneDef> BuildOrder();
