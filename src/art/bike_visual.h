// The six bikes with their riders, as object trees whose parts the poses move: the front
// lifts about the rear wheel ("Wheelie"), the right hand twists ("Throttle"), the rider
// falls off ("Dead"); the game's lean turns the whole tree. Depends on platform/core, art.h.
//
//   BikeVisual                 on the ground, between the wheels, facing +z
//     WheeliePivot             at the rear tyre's contact point
//       Chassis
//         Frame                bodywork, tank, engine, seat, lights (mesh bike_<style>_frame)
//         FrontWheel, RearWheel  at the axles, spinning about x (bike_<style>_wheel_*)
//         Handlebar            at the steering head (bike_<style>_bars)
//         Rider                on the seat
//           Torso > Head, LeftArm > LeftHand, RightArm > RightHand
//           LeftThigh > LeftShin, RightThigh > RightShin
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace lw {
class GameObject;
class Transform;
}  // namespace lw

namespace art {

inline constexpr int kBikeStyleCount = 6;

// "bike_sport", "bike_naked", "bike_cruiser", "bike_dirt", "bike_scooter", "bike_touring"
// for 0..5 (other indices wrap round).
std::string BikeStyleName(int index);
// Length of bike `index` from tyre to tyre, and its height with the rider (metres).
glm::vec2 BikeSize(int index);

// Builds bike `index` and its rider under `parent` (the scene's root when null) and
// returns the "BikeVisual" root. MeshRenderers only: no bodies, no behaviours.
lw::GameObject* BuildBikeVisual(int index, lw::Transform* parent = nullptr);

}  // namespace art
