// The UI's pictures, made by code and registered by name in lw::SpriteRegistry
// (RegisterSprites; calling it again does nothing unless the registry lost them):
//   "panel" ("Panel", "ui_panel")    rounded panel (nine-slice), white, tinted by the image colour
//   "button" ("Button", "ui_button") rounded button with a soft lower edge (nine-slice)
//   "ui_bar"             a capsule at any length (nine-slice): scroll bars, sliders
//   "ui_lock"            a locked card's rounded veil (nine-slice)
//   "button_round", "circle", "ring"
//   "coin"               a gold coin (its own colours)
//   "arrow" ("arrow_right") pointing right; "lock", "star", "stars" (five in a row, 5 : 1),
//   "tick" ("Tick", "ui_tick"),
//   "heart", "clock"
//   "ui_btn", "ui_round", "ui_box", "ui_card", "ui_ring", "ui_screen", "ui_knob",
//   "ui_switch_on", "ui_switch_off", "ui_rim"   the UI style's pictures (art/ui_style.h)
//   "keys"               a keyboard (the keys choice on the pause panel)
//   "throttle", "brake", "steer"  the on-screen ride controls' icons
//   "Control_On", "Control_Off", "SoundOn", "SoundOff", "MusicOn", "MusicOff"  switches
//   "PromoHarborDrift", "PromoSnowTrail", "PromoDuneRally"  the other games' cards
//   "bike_sport" … "bike_touring"  each bike from the side with its rider (16 : 9)
//   "Location_0" … "Location_3"    each location, in the garage's order (16 : 9); in a
//                                  window the renderer's drawing of it (location_pictures.h)
//   "logo_emblem"        the game's badge (its own colours)
//   "menu_shade"         black, fading from dark at the left edge to clear at the right
// White pictures take the image's colour. An unknown name is logged as an error (see
// SpriteRegistry::Lookup) and draws as a plain rectangle.
// Depends on platform/ui/sprite_registry.h and the bikes' proportions (bike_layout.h).
#pragma once

#include <string>
#include <vector>

namespace art {

void RegisterSprites();
std::vector<std::string> SpriteNames();

}  // namespace art
