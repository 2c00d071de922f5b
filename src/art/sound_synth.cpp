/*
 * Does the heavier arithmetic of the synthesis kit: noise, filter tuning, decaying tones,
 * single-cycle tables and final levels. A filter factory only fixes coefficients and returns an
 * object with zeroed state, so each signal needs a filter of its own, fed in sample order. The
 * functions that take a buffer change it in place and leave an empty one alone.
 */
#include "art/sound_synth.h"

#include <algorithm>

namespace art::synth {

std::uint64_t Rng::Next() {
  // splitmix64: small, fast and good enough for audio noise.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {

struct Coefficients {
  double w, cosw, alpha;
};

// The clamps keep w strictly between 0 and pi, so the sine and alpha stay positive and a0 = 1 +
// alpha is above 1 when the factories divide by it.
Coefficients Prepare(double hz, double q) {
  const double w = kTwoPi * std::clamp(hz, 1.0, 0.49 * kRate) / kRate;
  return {w, std::cos(w), std::sin(w) / (2 * std::max(q, 0.05))};
}

}  // namespace

Biquad Biquad::LowPass(double hz, double q) {
  const auto [w, c, alpha] = Prepare(hz, q);
  const double a0 = 1 + alpha;
  Biquad f;
  f.b0_ = (1 - c) / 2 / a0;
  f.b1_ = (1 - c) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::HighPass(double hz, double q) {
  const auto [w, c, alpha] = Prepare(hz, q);
  const double a0 = 1 + alpha;
  Biquad f;
  f.b0_ = (1 + c) / 2 / a0;
  f.b1_ = -(1 + c) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::BandPass(double hz, double q) {
  const auto [w, c, alpha] = Prepare(hz, q);
  const double a0 = 1 + alpha;
  Biquad f;
  f.b0_ = alpha / a0;
  f.b1_ = 0;
  f.b2_ = -alpha / a0;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

// Sets coefficients only and leaves ic1_ and ic2_ alone, so a running filter can be retuned
// without restarting it.
void Svf::Tune(double hz, double q) {
  // Trapezoidal (zero-delay) form: stable for any cutoff below Nyquist.
  const double g = std::tan(std::numbers::pi * std::clamp(hz, 1.0, 0.45 * kRate) / kRate);
  k_ = 1 / std::max(q, 0.05);
  a1_ = 1 / (1 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Svf::Out Svf::operator()(float x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // v1 and v2 lie midway between the old and the new state, hence new = 2 · v - old.
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2)};
}

void AddDampedSine(std::vector<float>& buffer, double startSeconds, double hz, double decay,
                   double gain, bool wrap) {
  if (buffer.empty() || decay <= 0) return;
  const double startSample = startSeconds * kRate;
  // A start between samples keeps its exact phase: at sample 10.25 the first one written is 11,
  // and t0 is 0.75 of a sample.
  const auto first = static_cast<std::int64_t>(std::ceil(startSample));
  const auto count = static_cast<std::int64_t>(7 * decay * kRate);
  const auto n = static_cast<std::int64_t>(buffer.size());
  // z = gain · e^(-t/decay) · e^(i 2π hz t), advanced one sample at a time.
  const double t0 = (static_cast<double>(first) - startSample) / kRate;
  const double fall = std::exp(-1 / (decay * kRate));
  const double w = kTwoPi * hz / kRate;
  const double rotRe = fall * std::cos(w), rotIm = fall * std::sin(w);
  double re = gain * std::exp(-t0 / decay) * std::cos(kTwoPi * hz * t0);
  double im = gain * std::exp(-t0 / decay) * std::sin(kTwoPi * hz * t0);
  for (std::int64_t i = 0; i < count; ++i) {
    std::int64_t at = first + i;
    if (wrap) {
      // % keeps the sign of its left side, so a place before the start needs the second step: with
      // n = 10, -3 gives -3, then 7.
      at = ((at % n) + n) % n;
    } else if (at >= n) {
      break;
    }
    // Without wrap, places before the start are not written, but the phasor still turns, so the
    // tone enters the buffer at the right phase and level.
    if (at >= 0) buffer[static_cast<std::size_t>(at)] += static_cast<float>(im);
    const double nextRe = re * rotRe - im * rotIm;
    im = re * rotIm + im * rotRe;
    re = nextRe;
  }
}

Wavetable::Wavetable(const std::vector<double>& harmonics) : table_(kSize + 1) {
  for (int i = 0; i < kSize; ++i) {
    double v = 0;
    for (std::size_t h = 0; h < harmonics.size(); ++h) {
      v += harmonics[h] * std::sin(kTwoPi * static_cast<double>(h + 1) * i / kSize);
    }
    table_[i] = static_cast<float>(v);
  }
  // Guard entry: At reads i + 1, which is kSize on the last step of the cycle.
  table_[kSize] = table_[0];
  float peak = 0;
  for (float v : table_) peak = std::max(peak, std::abs(v));
  if (peak > 0) {
    for (float& v : table_) v /= peak;
  }
}

void Normalize(std::vector<float>& buffer, float peak) {
  float most = 0;
  for (float v : buffer) most = std::max(most, std::abs(v));
  if (most <= 0) return;
  const float scale = peak / most;
  for (float& v : buffer) v *= scale;
}

void FadeEnds(std::vector<float>& buffer, double inSeconds, double outSeconds) {
  const std::size_t n = buffer.size();
  // A fade longer than the buffer is cut to its length; where the two fades overlap, both gains
  // apply.
  const std::size_t in = std::min(n, Samples(inSeconds));
  const std::size_t out = std::min(n, Samples(outSeconds));
  for (std::size_t i = 0; i < in; ++i) buffer[i] *= static_cast<float>(i) / in;
  for (std::size_t i = 0; i < out; ++i) buffer[n - 1 - i] *= static_cast<float>(i) / out;
}

}  // namespace art::synth
