// The block of defaults a fresh installation starts with (VR mode, tilt steering, manual
// throttle, vibration on, both volumes at 0.3), written once by the main menu.
// Depends on framework/pref_keys.h and platform/store.
#pragma once

// When "FirstTime" is absent, writes the thirteen first-run keys in their fixed order
// ("FirstTime" first) and returns true; otherwise writes nothing and returns false.
bool WriteFirstRunDefaults();
