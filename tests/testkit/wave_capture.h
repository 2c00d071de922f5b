// Recording what the OpenAL back-end really plays. OpenAL Soft picks its driver and reads
// its config file once per process, at the first device opened, so a recording runs the
// current test again in a child process whose environment names the wave driver and a
// config file (mono or stereo, 44.1 kHz, 16-bit, written to a WAV) before any device exists.
//
//   if (std::getenv("MY_CHILD")) { ...play, PlayInRealTime(world, 0.7)...; return; }
//   auto wav = RecordInChild(folder, "low", {"MY_CHILD=1"});
//   double hz = Fundamental(SoundWindow(*wav, SoundEdge::kFirst, 0.05, 0.25), ...);
//
// Depends on testkit/audio_probe, testkit/process, testkit/test_world, GoogleTest.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "testkit/audio_probe.h"
#include "testkit/test_world.h"

namespace lw::testkit {

// Runs the current test in a child with the wave driver and `extraEnv` added, recording
// `channels` (1 mono, 2 stereo); its files
// (WAV, config, log) are in `folder`, named after `tag`. Checks that the child exited 0
// (showing its log otherwise) and that it wrote a readable WAV; empty when it did not.
std::optional<Wav> RecordInChild(const TempFolder& folder, const std::string& tag,
                                 const std::vector<std::string>& extraEnv, int channels = 1);

// In the child: steps `world` for `seconds` of real time, so that the mixer plays it.
void PlayInRealTime(TestWorld& world, double seconds);

enum class SoundEdge { kFirst, kLast };

// `spanSeconds` of the recording's sound (mono), `marginSeconds` in from its first audible
// sample (the silence before the first mixed frame skipped) or back from its last one.
// Checks that the recording holds that much sound; empty when it does not.
std::vector<float> SoundWindow(const Wav& wav, SoundEdge edge, double marginSeconds,
                               double spanSeconds);

}  // namespace lw::testkit
