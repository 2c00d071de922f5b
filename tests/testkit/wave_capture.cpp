/*
 * Recordings of real audio output are made here and cut down to a stretch worth measuring. The
 * parent writes a config file, reruns the current test against it and reads back the WAV; the
 * child meanwhile keeps its world stepping against the clock. Window selection then works on the
 * mono samples alone. Failed checks are non-fatal, so callers must handle an empty result
 * themselves.
 */
#include "testkit/wave_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <thread>

#include "testkit/process.h"

namespace lw::testkit {

std::optional<Wav> RecordInChild(const TempFolder& folder, const std::string& tag,
                                 const std::vector<std::string>& extraEnv, int channels) {
  const std::string wav = (folder / ("engine-" + tag + ".wav")).string();
  const std::string conf = (folder / ("alsoft-" + tag + ".conf")).string();
  const std::string log = (folder / ("child-" + tag + ".log")).string();
  // The temporary stream closes at the end of this statement, so the config is complete on disk
  // before the child starts. Any channel count but 2 gives mono.
  std::ofstream(conf) << "[general]\nchannels = " << (channels == 2 ? "stereo" : "mono")
                      << "\nfrequency = 44100\nsample-type = int16\n"
                      << "[wave]\nfile = " << wav << "\n";
  std::vector<std::string> env = {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + conf};
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  const int code = RunCurrentTestInChild(env, log);
  EXPECT_EQ(code, 0) << "the recording child failed:\n" << ReadText(log);
  auto recording = ReadWav(wav);
  EXPECT_TRUE(recording.has_value()) << "no WAV written at " << wav;
  return recording;
}

void PlayInRealTime(TestWorld& world, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

std::vector<float> SoundWindow(const Wav& wav, SoundEdge edge, double marginSeconds,
                               double spanSeconds) {
  const std::vector<float> mono = wav.mono();
  // At 44100 Hz, a margin of 0.05 s is 2205 samples and a span of 0.25 s is 11025.
  const auto margin = static_cast<std::size_t>(marginSeconds * wav.sampleRate);
  const auto span = static_cast<std::size_t>(spanSeconds * wav.sampleRate);
  std::size_t begin = 0;
  if (edge == SoundEdge::kFirst) {
    std::size_t start = 0;
    while (start < mono.size() && std::abs(mono[start]) < 0.01f) ++start;
    // With the first audible sample at 1000, those sizes give the window 3205 up to 14230.
    start += margin;
    EXPECT_GE(mono.size(), start + span) << "the recording holds too little sound";
    if (mono.size() < start + span) return {};
    begin = start;
  } else {
    std::size_t end = mono.size();
    while (end > 0 && std::abs(mono[end - 1]) < 0.01f) --end;
    EXPECT_GE(end, margin + span) << "the recording holds too little sound";
    // The subtraction below is unsigned and would wrap without this return, since the check above
    // doesn't stop the function.
    if (end < margin + span) return {};
    begin = end - margin - span;
  }
  return std::vector<float>(mono.begin() + static_cast<std::ptrdiff_t>(begin),
                            mono.begin() + static_cast<std::ptrdiff_t>(begin + span));
}

}  // namespace lw::testkit
