// Every sound of the game, synthesized in code (no sound files): the engine loop, the
// horn, menu sounds, coin sounds, the reward fanfare, crash, weather and clock loops and
// the two music loops. A sound is built the first time it is asked for and then shared,
// so start-up pays for none of them.
//
// Names (loops marked *):
//   Engine*          a four-cylinder bike engine at mid revs, 2 s; one loop pitched across
//                    the rev range (pitch 0.7 .. 1.7 ≈ 3800 .. 9200 rpm, firing note at
//                    kEngineNoteHz × pitch)
//   EngineStart      starter, catch and a rev up that settles on the loop's note
//   Tunning          a throttle blip from the loop's note up and back (garage)
//   Horn             a bike's electric horn
//   Click, Scroll    button press, panel switch
//   Coin             coin picked up on the road
//   CoinIncrement    one tick of a coin counter (short: laid over itself when counting)
//   DownloadReward   a short fanfare
//   Crash            impact, scrape and debris
//   Wind*, Rain*     riding wind, rain on the road
//   ClockTick*       one tick per second
//   MainMenuMusic*   calm menu loop (96 bpm, 26 bars in four sections: 65 s)
//   GamePlayBgMusic* driving ride loop (128 bpm, 8 bars)
// All are mono at 44.1 kHz, peak below 1; loops join seamlessly end to start.
// Depends on platform/audio (the clip type), platform/core (log) and sound_synth.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"

namespace art {

inline constexpr float kEngineNoteHz = 180;  // the engine loop's firing note at pitch 1

struct SoundInfo {
  std::string name;
  bool loop = false;
};

// The sounds above, in that order.
const std::vector<SoundInfo>& SoundCatalog();

// The named sound, built on first use and cached (thread-safe). An unknown name writes a
// warning and gives an empty clip.
lw::AudioClip Sound(std::string_view name);

// Builds the named sound afresh, bypassing the cache (benchmarks); empty if unknown.
lw::AudioClip SynthesizeSound(std::string_view name);

}  // namespace art
