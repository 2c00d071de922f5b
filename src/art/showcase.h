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

namespace lw {
class GameObject;
class Transform;
}  // namespace lw

namespace art {

struct ShowcaseOptions {
  int location = 1;  // look 1..4
  int bike = 0;      // style 0..5
  int vehicles = 20;
  bool vr = false;   // two half-width eye cameras, each through a lens-correction effect
  float speed = 28;  // how fast the bike and camera ride on, units per second
  bool weather = true;
  float sceneryLength = 900;  // how far along the road scenery stands
};

// The showcase's world alone, under `root` (the scene's root when null), with the look
// applied (RenderSettings): the sun, the road, the scenery, the traffic and the bike with
// its rider ("Player", in the third lane at z = 0), all standing still; no camera, no
// weather. Returns the rider.
lw::GameObject* BuildShowcaseWorld(const ShowcaseOptions& options, lw::Transform* root = nullptr);

lw::SceneDef ShowcaseScene(const ShowcaseOptions& options = {}, std::string name = "Showcase");

}  // namespace art
