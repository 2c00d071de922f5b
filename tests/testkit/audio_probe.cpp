/*
 * Decodes RIFF/WAVE bytes into float samples and estimates the pitch of a signal by normalised
 * autocorrelation. ReadWav yields interleaved samples, so a recording with several channels has to
 * go through mono() before Fundamental, which treats neighbouring values as consecutive moments of
 * one channel. Nothing is shared between calls, and input that cannot be used comes back as 0 or
 * an empty optional.
 */
#include "testkit/audio_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace lw::testkit {

double Fundamental(const std::vector<float>& mono, int sampleRate, double minHz, double maxHz) {
  if (mono.empty() || sampleRate <= 0 || minHz <= 0 || maxHz <= minHz) return 0;
  // The highest frequency gives the shortest lag: at 48000 Hz with a range of 100 to 1000 Hz the
  // lags run from 48 to 480, and at least 962 samples are needed.
  const auto minLag = static_cast<std::size_t>(std::max(1.0, std::floor(sampleRate / maxHz)));
  const auto maxLag = static_cast<std::size_t>(std::ceil(sampleRate / minHz));
  if (mono.size() < 2 * maxLag + 2) return 0;
  // The same window serves every lag, and its last index plus maxLag + 1 is exactly the last
  // sample, so no read passes the end.
  const std::size_t window = mono.size() - maxLag - 1;
  std::vector<double> r(maxLag + 2, 0);
  double energy = 0;
  for (std::size_t i = 0; i < window; ++i) energy += double(mono[i]) * mono[i];
  if (energy <= 1e-9) return 0;
  // One extra lag on each side gives the peak test below both neighbours even at the ends of the
  // range.
  for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
    double acc = 0, shifted = 0;
    for (std::size_t i = 0; i < window; ++i) {
      acc += double(mono[i]) * mono[i + lag];
      shifted += double(mono[i + lag]) * mono[i + lag];
    }
    // Dividing by the energy of both stretches keeps a signal that fades or swells from favouring
    // some lags.
    r[lag] = acc / std::sqrt(energy * std::max(shifted, 1e-12));
  }
  double best = 0;
  for (std::size_t lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r[lag]);
  if (best <= 0.2) return 0;
  for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
    // A period of 100 samples also peaks at 200 and 300; taking the first strong peak gives 480 Hz
    // at a rate of 48000.
    if (r[lag] >= 0.8 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
      // Parabola through the peak for a lag between samples.
      const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
      const double denom = a - 2 * b + c;
      // With a = 0.8, b = 1 and c = 0.9 the shift is about +0.17, towards the higher neighbour.
      const double shift = denom != 0 ? 0.5 * (a - c) / denom : 0;
      return sampleRate / (static_cast<double>(lag) + shift);
    }
  }
  return 0;
}

std::vector<float> Wav::mono() const {
  if (channels <= 1) return samples;
  std::vector<float> out(samples.size() / channels);
  for (std::size_t f = 0; f < out.size(); ++f) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += samples[f * channels + c];
    out[f] = sum / channels;
  }
  return out;
}

namespace {

std::uint32_t U32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

std::optional<Wav> ReadWav(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  Wav wav;
  int format = 0, bits = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    const std::size_t declared = U32(chunk + 4);
    const std::size_t body = at + 8;
    const std::size_t size = std::min(declared, bytes.size() - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      format = U16(chunk + 8);
      wav.channels = U16(chunk + 10);
      wav.sampleRate = static_cast<int>(U32(chunk + 12));
      bits = U16(chunk + 22);
      // An extensible header keeps the real format code in the first two bytes of its sub-format
      // field.
      if (format == 0xFFFE && size >= 40) format = U16(chunk + 8 + 24);  // sub-format
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // A writer still open (or killed) leaves the size at 0 or too large.
      const std::size_t length = declared == 0 ? bytes.size() - body : size;
      // The samples cannot be decoded without the format, so a data chunk that comes before "fmt "
      // is refused.
      if (wav.channels <= 0 || bits <= 0) return std::nullopt;
      const std::size_t step = static_cast<std::size_t>(bits / 8);
      const unsigned char* p = bytes.data() + body;
      for (std::size_t i = 0; i + step <= length; i += step) {
        float v = 0;
        if (format == 3 && bits == 32) {
          std::uint32_t raw = U32(p + i);
          std::memcpy(&v, &raw, 4);
        } else if (format == 1 && bits == 16) {
          v = static_cast<std::int16_t>(U16(p + i)) / 32768.0f;
        } else if (format == 1 && bits == 8) {
          v = (p[i] - 128) / 128.0f;
        } else if (format == 1 && bits == 32) {
          v = static_cast<float>(static_cast<std::int32_t>(U32(p + i)) / 2147483648.0);
        } else {
          return std::nullopt;
        }
        wav.samples.push_back(v);
      }
      return wav;
    }
    // Chunks are padded to an even length: a declared 5 bytes moves on by 6.
    at = body + declared + (declared & 1);
  }
  return std::nullopt;
}

}  // namespace lw::testkit
