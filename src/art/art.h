// The game's art, made by code: every mesh, texture and pose the renderer draws, registered
// by name (RegisterArt, once at start-up; calling it again does nothing). No binary asset
// files exist.
//
// Prop meshes fill the unit cube about the origin; a scene scales them to the object's
// size (a house of size 12 x 7 x 14 is the "house" mesh scaled by that):
//   road:      "lane_mark" (dashed), "road_edge" (concrete barrier with a reflector strip),
//              "coin", "magnet"
//   traffic:   "car" (= "car_sedan"), "car_hatchback", "pickup", "van", "truck", "bus"
//   bikes:     "bike_sport", "bike_naked", "bike_cruiser", "bike_dirt", "bike_scooter",
//              "bike_touring" (each with its rider seated; BikeStyleName(i) gives them by
//              index)
//   scenery:   "house", "shed", "kiosk", "fence", "lamp_post", "tree", "tree_tall", "bush",
//              "tower", "block", "warehouse", "silo", "cactus", "snow_pine", "mountain"
//   obstacles: "barrier", "rock", "billboard", "cone_row", "crate", "sign", "container",
//              "wreck", "digger", "beacon" (a flashing warning light)
//   instruments: "gauge_dial" (face toward -z), "gauge_needle" (pointing +y)
//   menu:      "stage_floor" (a round floor with a glowing rim; its top at +0.5)
// In world units (not scaled): the road family "road_segment_<W>x<L>" (W and L in
// hundredths: the asphalt from x = -W/2 to W/2 and z = 0 to L, its top at y = 0, with the
// shoulders' solid lines and the ground beyond it), and the bike and rider parts that
// BuildBikeVisual (bike_visual.h) puts together.
//
// Text: the "glyph_<C>" family, one blocky character each (text_visual.h).
// Textures: "asphalt" (grain for road and ground), "facade" (a grid of windows; the
// windows glow at night), "crate_wood", "corrugated".
// Poses (PoseLibrary): the clip "Throttle" (the right hand twists), the animator booleans
// "Wheelie" (the front lifts about the rear wheel) and "Dead" (the rider falls off).
// Depends on platform/render, art's own builders.
#pragma once

#include <string>
#include <vector>

namespace art {

void RegisterArt();

// Every prop mesh name above (not the road family or bike parts), for tests and tools.
std::vector<std::string> PropMeshNames();

}  // namespace art
