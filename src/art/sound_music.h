// The two music loops behind sounds.cpp: a calm menu piece and a driving ride piece,
// written as note lists and rendered with sound_synth.h. Both loop seamlessly: notes and
// echoes that run past the end come back in at the start. Depends on sound_synth.h.
#pragma once

#include <vector>

namespace art {

std::vector<float> SynthesizeMenuMusic();  // 96 bpm, 26 bars in four sections: 65 s
std::vector<float> SynthesizeRideMusic();  // 128 bpm, 8 bars: 15 s

}  // namespace art
