// The menu's stage: a bike on a round floor with a glowing rim, under a dusk sky, lit by a
// warm key light from the front, a cool rim light behind and a soft fill, seen by a
// full-screen camera from low in front. The main menu shows it behind its buttons and the
// garage behind its cards, whose own turntables stand on the same floor in the same
// light. Meshes, lights and a camera only, no behaviours (menus/menu_backdrop.h turns and
// swaps the bike). Depends on platform/core, platform/render, art (bike_visual.h).
#pragma once

#include <glm/glm.hpp>

namespace lw {
class Camera;
class GameObject;
class Transform;
}  // namespace lw

namespace art {

// RenderSettings for the menu: a dusk gradient over a dark floor, faint stars, fog only
// far off. The menu sets them when it is built (a ride leaves its own behind).
void ApplyStageLook();

struct MenuStage {
  lw::GameObject* root = nullptr;
  lw::Transform* turntable = nullptr;  // a bike stands on it at its origin, facing +z
  lw::GameObject* floor = nullptr;
  lw::Camera* camera = nullptr;  // full screen, depth -10 (under every other camera)
};

// The stage at `at`, its turntable empty. The camera sees no further than the stage's
// own sky, so stages far apart never see each other.
MenuStage BuildMenuStage(glm::vec3 at);

// A round floor of `radius` centred on the parent's origin (its top at y = 0), and the
// key, rim and fill lights for a bike there seen from `eye` (in the parent's space).
lw::GameObject* BuildStageFloor(lw::Transform* parent, float radius);
void BuildStageLights(lw::Transform* parent, glm::vec3 eye, float reach);

// The camera's turn (degrees about the vertical, added to its heading) that puts the bike
// right of the middle on a wide screen, where the main menu's buttons leave it room;
// none on a screen taller than wide.
float StageCameraTurn(float aspect);

}  // namespace art
