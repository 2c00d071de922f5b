// The synthesized sounds of art/sounds.h under the clip names a scene gives them, so a
// ride's coin, wind, clock, crash and music clips are audible while keeping the names the
// game's behaviours (and their logs) know them by.
// Depends on platform/audio (clips) and art/sounds (the synthesized sounds).
#pragma once

#include <string>
#include <string_view>

#include "platform/audio/audio.h"

namespace scenes {

// The sound `sound` as a clip named `clipName`; made once per name pair and then shared.
// With maxSeconds > 0 a longer sound is cut to that length, faded in and out, so a
// stretch of a loop serves as a one-shot (the close-pass whoosh out of the wind loop).
// An unknown sound gives a silent clip of maxSeconds (or none) under clipName.
lw::AudioClip SceneSound(const std::string& clipName, std::string_view sound,
                         float maxSeconds = 0);

}  // namespace scenes
