// Small synthesis kit behind the game's sounds (sounds.cpp, sound_music.cpp): a seeded
// random source, filters, wavetables, envelopes and helpers that keep loops seamless.
//
// Loops stay seamless by construction: every event is written into the buffer modulo its
// length (a tail that runs past the end comes back in at the start), periodic tones use
// whole cycles per loop, and filters run over a loop twice, keeping the second pass, so
// their state at the end is the state they start with. Depends on nothing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace art::synth {

inline constexpr int kRate = 44100;
inline constexpr double kTwoPi = 2 * std::numbers::pi;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }
inline std::size_t Samples(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// Deterministic noise: every sound builds the same samples on every machine.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double Signed() { return 2 * Uniform() - 1; }                               // [-1, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

 private:
  std::uint64_t state_;
};

// Two-pole filter (the usual cookbook shapes), transposed direct form II.
class Biquad {
 public:
  static Biquad LowPass(double hz, double q = 0.7071);
  static Biquad HighPass(double hz, double q = 0.7071);
  static Biquad BandPass(double hz, double q);  // 0 dB at the centre
  float operator()(float x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

// State-variable filter whose cutoff may change as it runs (sweeps, gusts). Tuning costs
// a tangent, so slow sweeps retune every few samples.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  void Tune(double hz, double q);
  Out operator()(float x);
  Out operator()(float x, double hz, double q) {
    Tune(hz, q);
    return (*this)(x);
  }

 private:
  double k_ = 1, a1_ = 1, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

class OnePoleLowPass {
 public:
  explicit OnePoleLowPass(double hz) : a_(1 - std::exp(-kTwoPi * hz / kRate)) {}
  float operator()(float x) { return y_ += static_cast<float>(a_) * (x - y_); }

 private:
  double a_;
  float y_ = 0;
};

// One cycle of a waveform from its harmonic amplitudes (index 0 = fundamental), read with
// linear interpolation; phase in cycles.
class Wavetable {
 public:
  explicit Wavetable(const std::vector<double>& harmonics);
  float operator()(double phase) const { return At(phase - std::floor(phase)); }
  // Phase already in [0, 1): what an oscillator's running phase reads.
  float At(double phase) const {
    const double p = phase * kSize;
    const int i = std::min(static_cast<int>(p), kSize - 1);
    const float f = static_cast<float>(p - i);
    return table_[i] + f * (table_[i + 1] - table_[i]);
  }

 private:
  static constexpr int kSize = 2048;
  std::vector<float> table_;
};

// Runs `process(input, index)` over `buffer` twice and keeps the second pass: a filter's
// state wraps around the loop, so the result is seamless.
template <class F>
void ProcessLooped(std::vector<float>& buffer, F&& process) {
  const std::vector<float> input = buffer;
  for (std::size_t i = 0; i < input.size(); ++i) process(input[i], i);
  for (std::size_t i = 0; i < input.size(); ++i) buffer[i] = process(input[i], i);
}

// A running phase in cycles, kept in [0, 1).
class Phasor {
 public:
  explicit Phasor(double hz, double phase = 0) : inc_(hz / kRate), phase_(phase) {}
  double Next() {
    const double p = phase_;
    phase_ += inc_;
    if (phase_ >= 1) phase_ -= 1;
    return p;
  }
  double NextAt(double hz) {  // for a frequency that moves
    inc_ = hz / kRate;
    return Next();
  }

 private:
  double inc_;
  double phase_;
};

// Adds `length` samples of `voice(t)` (t in seconds from the event) at `start`; past the
// end they wrap to the start when `wrap`, else they are dropped.
template <class F>
void AddEvent(std::vector<float>& buffer, double startSeconds, double lengthSeconds, bool wrap,
              F&& voice) {
  if (buffer.empty()) return;
  const double startSample = startSeconds * kRate;
  const auto first = static_cast<std::int64_t>(std::ceil(startSample));
  const auto count = static_cast<std::int64_t>(lengthSeconds * kRate);
  const auto n = static_cast<std::int64_t>(buffer.size());
  for (std::int64_t i = 0; i < count; ++i) {
    std::int64_t at = first + i;
    if (at >= n || at < 0) {
      if (!wrap) continue;
      at = ((at % n) + n) % n;
    }
    buffer[static_cast<std::size_t>(at)] +=
        voice((static_cast<double>(first + i) - startSample) / kRate);
  }
}

// Adds gain · e^(-t/decay) · sin(2π hz t) from `startSeconds` until it has faded (7 decay
// times), by rotating a phasor rather than calling sin and exp per sample.
void AddDampedSine(std::vector<float>& buffer, double startSeconds, double hz, double decay,
                   double gain, bool wrap);

// Attack-then-exponential-decay envelope; 0 before t = 0.
inline double Pluck(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}
// Linear attack, hold to `length`, linear release after it.
inline double Gate(double t, double attack, double length, double release) {
  if (t < 0) return 0;
  double g = t < attack ? t / attack : 1;
  if (t > length) g *= std::max(0.0, 1 - (t - length) / release);
  return g;
}

// A gentle saturation: a rational tanh, exactly 1 at 3 and flat beyond.
inline float FastTanh(float x) {
  const float c = std::clamp(x, -3.0f, 3.0f);
  return c * (27 + c * c) / (27 + 9 * c * c);
}
inline float SoftClip(float x, float drive) { return FastTanh(drive * x) / FastTanh(drive); }

// Scales so the largest magnitude is `peak` (a silent buffer stays silent).
void Normalize(std::vector<float>& buffer, float peak);
// Fades the first and last samples to zero (one-shots start and end without a click).
void FadeEnds(std::vector<float>& buffer, double inSeconds, double outSeconds);

}  // namespace art::synth
