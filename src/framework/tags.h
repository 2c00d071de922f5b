// The tags and layers the game's objects carry, one definition each: prefabs set them,
// behaviours find and compare objects by them. Depends on platform/core (the untagged
// tag), render (the main camera's tag) and physics (the built-in layers).
#pragma once

#include "platform/core/game_object.h"
#include "platform/physics/physics_types.h"
#include "platform/render/scene_visuals.h"

namespace Tags {

inline constexpr const char* kPlayer = "Player";           // the rider's root and colliders
inline constexpr const char* kTrafficCar = "Traffic Car";  // every traffic vehicle's root
inline constexpr const char* kCoin = "coin";               // collectable coins
inline constexpr const char* kMagnet = "Magnet";           // the coin magnet pickup
inline constexpr const char* kBoundary = "Boundary";       // the road's edge walls
inline constexpr const char* kMainCamera = lw::kMainCameraTag;
inline constexpr const char* kUntagged = lw::kUntaggedTag;

}  // namespace Tags

namespace Layers {

// Pickups, trigger volumes and score zones: out of ray casts (wheels, the ground probe).
inline constexpr int kIgnoreRaycast = lw::LayerMask::kIgnoreRaycastLayer;

}  // namespace Layers
