// The first scene "Splash": the game's name on a dark screen and a thin bar while the
// next scene in build order loads. The ad service and its start-up helpers are placed
// here, so they start once per program. Depends on menus/splash_screen.h, rewards/ and
// platform/ui.
#pragma once

#include <vector>

#include "platform/core/scene.h"

std::vector<lw::SceneStep> SplashSceneSteps();
lw::SceneDef SplashScene();
