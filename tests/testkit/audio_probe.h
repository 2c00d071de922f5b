// Measuring sound in tests: the fundamental of a signal (autocorrelation), and WAV files
// as OpenAL Soft's wave driver writes them. Depends on nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lw::testkit {

// The fundamental in Hz between minHz and maxHz: the shortest lag whose normalised
// autocorrelation peaks within 80 % of the best one (so an octave below does not win).
// 0 when the signal is silent or has no period in range.
double Fundamental(const std::vector<float>& mono, int sampleRate, double minHz, double maxHz);

struct Wav {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved, -1..1

  std::vector<float> mono() const;  // channels averaged
};

// PCM 8/16/32-bit or float, plain or extensible header. A data size left unwritten (a
// writer that did not close) reads to the end of the file. Empty on a malformed file.
std::optional<Wav> ReadWav(const std::string& path);

}  // namespace lw::testkit
