// The synthesized sounds of art/sounds.h under the clip names a scene gives them, so a
// ride's coin, wind, clock, crash and music clips are audible while keeping the names the
// game's behaviours (and their logs) know them by.
// Depends on platform/audio (clips), art/sounds (the synthesized sounds) and the ride's
// HUD tuning (the whoosh's length).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/joining_thread.h"

// The sound `sound` as a clip named `clipName`; made once per name pair and then shared.
// With maxSeconds > 0 a longer sound is cut to that length, faded in and out, so a
// stretch of a loop serves as a one-shot (the close-pass whoosh out of the wind loop).
// `gain` scales the copy, so a scene sets a sound's place in its mix (the ride's music sits
// under the engine). An unknown sound gives a silent clip of maxSeconds (or none) under
// clipName.
lw::AudioClip SceneSound(const std::string& clipName, std::string_view sound, float maxSeconds = 0,
                         float gain = 1);

// Makes the next sound a ride asks for that is not made yet; false once all are. A
// loading screen calls it while it waits, so the first ride load does not stall on them.
bool PrepareNextRideSound();

// Starts making every ride sound on two threads of their own (a ride started directly
// has them made while its window opens); the scene's own requests wait for them. Dropping
// the threads waits for them to finish.
std::vector<lw::JoiningThread> PrepareRideSoundsInBackground();

// The same for the menu's music (a minute of it takes several frames to make), for a
// start through the splash or straight into the menu.
std::vector<lw::JoiningThread> PrepareMenuSoundsInBackground();

// On a loading screen: one ride sound a frame while it is up.
class RideSoundsPreparer : public lw::Behaviour {
 protected:
  void Update() override;
};
