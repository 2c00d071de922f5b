// A showcase of the art: a scene with a stretch of four-lane highway (the road ring's
// segments, lane marks, edges and coin rows), twenty vehicles of every kind in the
// location's colours, roadside scenery, a bike with its rider and a chase camera (two eye
// cameras with lens correction in VR), all moving along the road. It uses meshes and
// looks only, no game behaviours, so tests, benchmarks and tools can render a
// representative ride frame before (or without) the ride scenes. Depends on
// platform/core, platform/render, art.
#pragma once

#include <string>

#include "platform/core/scene.h"

namespace art {

struct ShowcaseOptions {
  int location = 1;  // look 1..4
  int bike = 0;      // style 0..5
  int vehicles = 20;
  bool vr = false;   // two half-width eye cameras, each through a lens-correction effect
  float speed = 28;  // how fast the bike and camera ride on, units per second
  bool weather = true;
};

lw::SceneDef ShowcaseScene(const ShowcaseOptions& options = {}, std::string name = "Showcase");

}  // namespace art
