// The start scene "Start": reports the game's start and loads the menu with a progress
// bar and percentage. Depends on menus/start_screen.h, menus/dont_destroy.h, platform/ui.
#pragma once

#include <vector>

#include "platform/core/scene.h"

std::vector<lw::SceneStep> StartSceneSteps();
lw::SceneDef StartScene();
