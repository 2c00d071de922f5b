// The first-ride help of a ride scene: the help panel (StartingHelp: shown for the first
// 10 seconds of rides until it has once been seen in full) holding the tap-to-start panel
// (Tutorial: its first child, the instructions, closes one frame after a touch or click).
// The instructions explain the controls of the chosen mode (ControlsHelp): a box under the
// ride clock on the phone screen, or a small box on each eye's lens in VR. The help takes
// no pointer hits, so the ride's controls work through it; it draws over the ride's
// display and under the panels (results, pause). Depends on ride_hud.h, ride/, controls/,
// platform/ (core, ui).
#pragma once

#include "scenes/ride_hud.h"

// Builds the help on the ride's canvas, in a build of its own.
void BuildFirstRideHelp(const RideHud& hud);
