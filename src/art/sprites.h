// The UI's pictures, made by code and registered by name in lw::SpriteRegistry
// (RegisterSprites; calling it again does nothing unless the registry lost them):
//   "panel" ("Panel")    rounded panel (nine-slice), white, tinted by the image colour
//   "button" ("Button")  rounded button with a soft lower edge (nine-slice)
//   "button_round", "circle", "ring"
//   "coin"               a gold coin (its own colours)
//   "arrow" ("arrow_right") pointing right; "lock", "star", "tick", "heart", "clock"
//   "throttle", "brake", "steer"  the on-screen ride controls' icons
//   "Control_On", "Control_Off", "SoundOn", "SoundOff", "MusicOn", "MusicOff"  switches
// White pictures take the image's colour; an unknown name draws as a plain rectangle.
// Depends on platform/ui/sprite_registry.h.
#pragma once

#include <string>
#include <vector>

namespace art {

void RegisterSprites();
std::vector<std::string> SpriteNames();

}  // namespace art
