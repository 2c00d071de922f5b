/*
 * Builds the game's sounds from arithmetic alone, as single-channel buffers at kRate, and hands
 * them out by name. A request to Sound goes through the name table and a cache to SynthesizeSound,
 * which runs the entry's build function. The engine sounds share one renderer driven by a speed
 * curve, while the others sum tones and filtered noise directly. One-shots finish with FadeEnds
 * and then Normalize; loops skip the fade and rely on wrapped events and two-pass filtering. Each
 * generator that needs noise seeds its own Rng with a fixed number, so changing the order or
 * number of draws changes the sound.
 */
#include "art/sounds.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "art/sound_music.h"
#include "art/sound_synth.h"
#include "platform/core/log.h"
#include "platform/core/once_map.h"

namespace art {
namespace {

using namespace synth;
using Buffer = std::vector<float>;

// ---- Engine -------------------------------------------------------------------------

// A four-stroke four: each cylinder fires once per cycle (two turns of the crank), so the
// firing note is four times the cycle rate. Small differences between cylinders in
// strength and timing give the note its uneven, bike-like edge.
constexpr int kCylinders = 4;
// Indexed by firing number modulo kCylinders, like the lags below, so the pattern repeats once per
// cycle.
constexpr double kCylinderGain[kCylinders] = {1.0, 0.86, 0.95, 0.8};
// Lag and jitter together stay under 0.008 of a cycle, far less than the 0.25 between firings, so
// firings never change order. RenderEngine depends on that, as it looks only at the next one.
constexpr double kCylinderLag[kCylinders] = {0.001, 0.005, 0.0005, 0.003};  // of a cycle
constexpr double kJitter = 0.003;  // of a cycle: combustion is never quite regular
// Cycles per second times 120 gives rpm, as one cycle is two turns.
constexpr double kLoopCycleHz = kEngineNoteHz / kCylinders;  // 45 Hz = 5400 rpm
// The product with kLoopCycleHz must stay a whole number, or the phase would jump where the loop
// restarts.
constexpr double kEngineLoopSeconds = 2.0;                   // 90 whole cycles

// One exhaust pulse: three damped resonances (body, pipe, bark), each starting at zero.
// Tabulated at four times the sample rate, as hundreds of pulses overlap in a loop.
constexpr double kPulseSeconds = 0.012;
constexpr int kPulseOversample = 4;

// Built on the first call and shared by all engine renders; initialising a function's static is
// thread-safe.
const std::vector<float>& ExhaustPulse() {
  static const std::vector<float> table = [] {
    // 12 ms is 529 samples, so the table has 529 · 4 + 2 = 2118 entries. The spare two cover the
    // interpolation at the end of the pulse.
    std::vector<float> t(Samples(kPulseSeconds) * kPulseOversample + 2, 0);
    for (std::size_t i = 0; i < t.size(); ++i) {
      const double s = static_cast<double>(i) / (kRate * kPulseOversample);
      t[i] = static_cast<float>(std::exp(-s / 0.0022) * std::sin(kTwoPi * 260 * s) +
                                0.6 * std::exp(-s / 0.0010) * std::sin(kTwoPi * 820 * s) +
                                0.25 * std::exp(-s / 0.0004) * std::sin(kTwoPi * 2300 * s));
    }
    return t;
  }();
  return table;
}

// Reads the table with linear interpolation. t must not be negative, as it becomes an unsigned
// index; AddEvent ensures this by starting at the first sample at or after the event.
float PulseAt(double t) {
  const std::vector<float>& table = ExhaustPulse();
  const double p = t * kRate * kPulseOversample;
  const auto i = static_cast<std::size_t>(p);
  if (i + 1 >= table.size()) return 0;
  const float f = static_cast<float>(p - static_cast<double>(i));
  return table[i] + f * (table[i + 1] - table[i]);
}

// The defaults describe the steady loop. cycleHz may stay empty only while loop is true, because a
// one-shot calls it for each sample; an empty combustion means full power throughout.
struct EngineRun {
  double seconds = kEngineLoopSeconds;
  bool loop = true;
  std::function<double(double)> cycleHz;     // rpm / 120 over time
  std::function<double(double)> combustion;  // 0 (cranking) .. 1 (firing), over time
  std::uint64_t seed = 1;
};

// Turns speed into phase, phase into firing times, and those into three layers: pulses, a steady
// note and rasp. The layers are levelled, mixed, saturated and filtered. A loop run uses the fixed
// kLoopCycleHz and ignores cycleHz.
Buffer RenderEngine(const EngineRun& run) {
  const std::size_t n = Samples(run.seconds);
  Rng rng(run.seed);
  // Cycle phase per sample; exact for the loop so it holds a whole number of cycles.
  std::vector<double> phase(n + 1, 0);
  // The extra entry is the phase at the end of the last sample, which the firing search reads as
  // phase[i + 1]. A one-shot sums its changing speed step by step; the loop multiplies, so no
  // rounding builds up and it ends at 45 · 2 = 90.
  for (std::size_t i = 1; i <= n; ++i) {
    phase[i] = run.loop ? kLoopCycleHz * static_cast<double>(i) / kRate
                        : phase[i - 1] + run.cycleHz(static_cast<double>(i - 1) / kRate) / kRate;
  }

  Buffer pulses(n, 0), rasp(n, 0), core(n, 0);
  std::vector<float> raspEnvelope(n, 0);
  std::int64_t firing = 0;
  // Due time of firing k in cycles: k = 5 is cylinder 1 of cycle 1, so 1 + 0.25 + 0.005 = 1.255.
  auto target = [&](std::int64_t k) {
    const int j = static_cast<int>(k % kCylinders);
    return static_cast<double>(k / kCylinders) + j / static_cast<double>(kCylinders) +
           kCylinderLag[j];
  };
  double next = target(0) + kJitter * rng.Uniform();
  // The loop gets exactly 360 firings: the next one would be due at 90.001 cycles or later, past
  // the final phase of 90.
  for (std::size_t i = 0; i < n; ++i) {
    while (next <= phase[i + 1]) {
      // Places the firing between two samples. At 45 cycles per second firings are about 245
      // samples apart, so rounding to whole samples would add audible roughness of its own. The
      // floor avoids dividing by zero if the phase stands still.
      const double frac = (next - phase[i]) / std::max(1e-12, phase[i + 1] - phase[i]);
      const double t = (static_cast<double>(i) + frac) / kRate;
      const double power = run.combustion ? run.combustion(t) : 1.0;
      // Without combustion a pulse keeps 12% of its strength, so cranking is still heard as soft
      // puffs, while the rasp envelope below drops to nothing.
      const double gain =
          kCylinderGain[firing % kCylinders] * (1 + 0.1 * rng.Signed()) * (0.12 + 0.88 * power);
      AddEvent(pulses, t, kPulseSeconds, run.loop,
               [&](double s) { return static_cast<float>(gain) * PulseAt(s); });
      // An 8 ms flare outlasts the 5.6 ms between firings of the loop, so neighbouring flares add
      // up.
      AddEvent(raspEnvelope, t, 0.008, run.loop,
               [&](double s) { return static_cast<float>(power * std::exp(-s / 0.0015)); });
      ++firing;
      next = target(firing) + kJitter * rng.Uniform();
    }
  }

  // The note itself: firing harmonics, plus the half-order burble of an uneven engine.
  static const Wavetable note({1, 0.5, 0.32, 0.2, 0.14, 0.09, 0.06, 0.04});
  for (std::size_t i = 0; i < n; ++i) {
    // Both terms follow the cycle phase, so they track the speed and close with the loop. The
    // table sounds at the firing rate, 180 Hz in the loop, and the sine at half of it, 90 Hz.
    const double v = 2.2 * note(kCylinders * phase[i]) + 0.12 * std::sin(kTwoPi * 2 * phase[i]);
    const double t = static_cast<double>(i) / kRate;
    core[i] = static_cast<float>(v * (run.combustion ? 0.15 + 0.85 * run.combustion(t) : 1.0));
  }

  // Exhaust rasp: band-limited noise that flares at each firing.
  auto bark = Biquad::BandPass(3200, 1.2);
  for (std::size_t i = 0; i < n; ++i) rasp[i] = static_cast<float>(rng.Signed());
  if (run.loop) {
    ProcessLooped(rasp, [&](float x, std::size_t) { return bark(x); });
  } else {
    for (float& v : rasp) v = bark(v);
  }
  // Applied after the band-pass, so the filter's ringing cannot blur the start of each flare.
  for (std::size_t i = 0; i < n; ++i) rasp[i] *= raspEnvelope[i];

  // Levelling each layer first makes the mix weights below true peak ratios, whatever the number
  // of overlapping pulses.
  Normalize(pulses, 1);
  Normalize(core, 1);
  Normalize(rasp, 1);
  Buffer out(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The weights sum to 1.02, so the driven input reaches at most 1.84, short of the point at 3
    // where the curve goes flat.
    out[i] = SoftClip(0.55f * pulses[i] + 0.35f * core[i] + 0.12f * rasp[i], 1.8f);
  }
  // Runs after the saturation, which can shift the average of a lopsided wave away from zero.
  auto dc = Biquad::HighPass(35);
  auto air = Biquad::LowPass(7000);
  auto tone = [&](float x, std::size_t) { return air(dc(x)); };
  if (run.loop) {
    ProcessLooped(out, tone);
  } else {
    for (std::size_t i = 0; i < n; ++i) out[i] = tone(out[i], i);
  }
  Normalize(out, 0.89f);
  return out;
}

Buffer EngineLoop() { return RenderEngine({}); }

// Smooth step from a to b between t0 and t1.
double Ease(double t, double t0, double t1, double a, double b) {
  // These two exits also cover t0 == t1, so the division below never sees a zero span.
  if (t <= t0) return a;
  if (t >= t1) return b;
  const double x = (t - t0) / (t1 - t0);
  // The slope is zero at both ends, so joined ramps meet without a kink; halfway, x = 0.5 gives
  // 0.5, the mean of a and b.
  return a + (b - a) * x * x * (3 - 2 * x);
}

// Cranks for half a second, flares to 8000 rpm at 0.95 s and settles by 1.45 s at the speed of the
// engine loop, so the two share a pitch.
Buffer EngineStart() {
  constexpr double kCatch = 0.5;
  EngineRun run;
  run.seconds = 1.9;
  run.loop = false;
  run.seed = 7;
  run.cycleHz = [](double t) {
    // kCatch holds exactly three turns of the 6 Hz wobble, so cranking ends at 2.6, the value from
    // which the next ramp starts.
    if (t < kCatch) return 2.6 + 0.6 * std::sin(kTwoPi * 6 * t);  // ~300 rpm cranking
    if (t < 0.95) return Ease(t, kCatch, 0.95, 2.6, 8000 / 120.0);
    return Ease(t, 0.95, 1.45, 8000 / 120.0, kLoopCycleHz);
  };
  run.combustion = [](double t) { return t < kCatch ? 0.0 : Ease(t, kCatch, 0.6, 0.3, 1.0); };
  Buffer out = RenderEngine(run);
  // The starter motor's whine under the cranking.
  AddEvent(out, 0, kCatch + 0.08, false, [](double t) {
    // The event is as long as the hold plus the release, so the whine has faded out when it stops.
    // It is added to an already levelled render, which is why the level is set again below.
    const double env = Gate(t, 0.03, kCatch, 0.08) * (0.6 + 0.4 * std::sin(kTwoPi * 6 * t));
    return static_cast<float>(0.22 * env *
                              (std::sin(kTwoPi * 1150 * t) + 0.4 * std::sin(kTwoPi * 2300 * t)));
  });
  FadeEnds(out, 0.01, 0.3);
  Normalize(out, 0.89f);
  return out;
}

// Revs from the loop's speed up to 9500 rpm at 0.35 s and back to it by 1.0 s. With combustion
// unset, the firing stays at full power.
Buffer Tunning() {
  EngineRun run;
  run.seconds = 1.3;
  run.loop = false;
  run.seed = 11;
  run.cycleHz = [](double t) {
    return t < 0.35 ? Ease(t, 0.05, 0.35, kLoopCycleHz, 9500 / 120.0)
                    : Ease(t, 0.35, 1.0, 9500 / 120.0, kLoopCycleHz);
  };
  Buffer out = RenderEngine(run);
  FadeEnds(out, 0.02, 0.2);
  Normalize(out, 0.89f);
  return out;
}

// ---- Effects ------------------------------------------------------------------------

Buffer Horn() {
  Buffer out(Samples(0.6), 0);
  double phase = 0, phase2 = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 430 + 20 * (1 - std::exp(-t / 0.02));  // the diaphragm settles
    // The pitch moves, so phase is summed per sample; multiplying the current hz by t would bend
    // the pitch by the wrong amount.
    phase += hz / kRate;
    // The second tone is 1.6% sharp: 430 Hz against about 437 Hz, which beats roughly seven times
    // a second.
    phase2 += (hz * 1.016) / kRate;
    const double buzz =
        std::tanh(3 * std::sin(kTwoPi * phase)) + 0.5 * std::tanh(3 * std::sin(kTwoPi * phase2));
    // The release ends at 0.59 s, just inside the 0.6 s buffer.
    out[i] = static_cast<float>(buzz * Gate(t, 0.006, 0.54, 0.05));
  }
  auto formant = Biquad::BandPass(2100, 1.5);
  auto body = Biquad::LowPass(5000);
  for (float& v : out) v = body(0.7f * v + 0.9f * formant(v));
  FadeEnds(out, 0.002, 0.01);
  Normalize(out, 0.85f);
  return out;
}

Buffer Click() {
  Buffer out(Samples(0.05), 0);
  Rng rng(3);
  auto air = Biquad::HighPass(2000);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double tone = std::exp(-t / 0.003) * std::sin(kTwoPi * 2400 * t) +
                        0.6 * std::exp(-t / 0.008) * std::sin(kTwoPi * 1200 * t);
    out[i] = static_cast<float>(tone) +
             0.5f * air(static_cast<float>(rng.Signed() * std::exp(-t / 0.0008)));
  }
  FadeEnds(out, 0.0005, 0.01);
  Normalize(out, 0.8f);
  return out;
}

Buffer Scroll() {
  constexpr double kLength = 0.18;
  Buffer out(Samples(kLength), 0);
  Rng rng(5);
  Svf swish;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // An exponential sweep sounds even to the ear: 700 Hz at the start, about 1565 Hz halfway and
    // 3500 Hz at the end.
    const double centre = 700 * std::pow(5.0, t / kLength);
    const double env = std::pow(std::sin(std::numbers::pi * t / kLength), 2);
    // The sweep covers its range in 0.18 s, so the filter is retuned on each sample instead of in
    // steps.
    out[i] = static_cast<float>(env) * swish(static_cast<float>(rng.Signed()), centre, 2.5).band;
  }
  AddEvent(out, 0.14, 0.03, false, [](double t) {
    return static_cast<float>(0.25 * std::exp(-t / 0.004) * std::sin(kTwoPi * 1800 * t));
  });
  FadeEnds(out, 0.002, 0.01);
  Normalize(out, 0.7f);
  return out;
}

Buffer Coin() {
  // The zeros hold the places of the even harmonics, as position in the list sets the harmonic
  // number.
  const Wavetable square({1, 0, 1 / 3.0, 0, 1 / 5.0, 0, 1 / 7.0});
  Buffer out(Samples(0.45), 0);
  auto note = [&](double start, double hz, double length, bool hold) {
    AddEvent(out, start, length, false, [&, hz, length, hold](double t) {
      // A held note closes 1 ms before its event ends: for 0.075 s the release starts at 0.069 and
      // is done at 0.074, so the cut makes no click.
      const double env = hold ? Gate(t, 0.002, length - 0.006, 0.005) : Pluck(t, 0.002, 0.12);
      return static_cast<float>(env * (square(hz * t) + 0.2 * std::sin(kTwoPi * 2.76 * hz * t)));
    });
  };
  note(0, MidiHz(83), 0.075, true);       // B5
  // Starts where the first note's event ends and fills the buffer exactly: 0.075 + 0.375 = 0.45 s.
  note(0.075, MidiHz(88), 0.375, false);  // E6
  FadeEnds(out, 0.001, 0.03);
  Normalize(out, 0.7f);
  return out;
}

Buffer CoinIncrement() {
  Buffer out(Samples(0.09), 0);
  Rng rng(9);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double ring = std::sin(kTwoPi * 1760 * t) + 0.35 * std::sin(kTwoPi * 3520 * t) +
                        0.2 * std::sin(kTwoPi * 5280 * t + 0.5);
    out[i] = static_cast<float>(Pluck(t, 0.001, 0.025) * ring +
                                0.3 * rng.Signed() * std::exp(-t / 0.0006));
  }
  FadeEnds(out, 0.0005, 0.015);
  Normalize(out, 0.6f);
  return out;
}

Buffer DownloadReward() {
  const Wavetable brass({1, 0.7, 0.5, 0.38, 0.28, 0.2, 0.14, 0.1, 0.07, 0.05});
  Buffer out(Samples(1.8), 0);
  auto note = [&](double start, double midi, double length, double gain, bool vibrato) {
    const double hz = MidiHz(midi);
    // Each note is rendered alone first because its filter follows the note's own age; one filter
    // over the mix could not serve overlapping notes.
    Buffer voice(out.size(), 0);
    AddEvent(voice, start, length + 0.35, false, [&, hz, length, vibrato](double t) {
      const double wobble = vibrato && t > 0.3 ? 0.004 * std::sin(kTwoPi * 5.5 * t) : 0;
      return static_cast<float>(Gate(t, 0.015, length, 0.35) * brass(hz * t * (1 + wobble)));
    });
    // Brighter as it speaks, mellow as it fades.
    Svf filter;
    const std::size_t end = std::min(voice.size(), Samples(start + length + 0.36));
    for (std::size_t i = Samples(start); i < end; ++i) {
      const double t = static_cast<double>(i) / kRate - start;
      // Counting from the note's start tunes the filter on its first sample, before it is used.
      // For G4 at 392 Hz the cutoff climbs from 588 to 2548 Hz in 40 ms, then sinks back towards
      // 588.
      if ((i - Samples(start)) % 16 == 0) filter.Tune(hz * (1.5 + 5 * Pluck(t, 0.04, 0.6)), 0.8);
      out[i] += static_cast<float>(gain) * filter(voice[i]).low;
    }
  };
  const double rise[] = {67, 72, 76, 79};  // G4 C5 E5 G5
  // Notes start 0.1 s apart but release over 0.35 s, so they ring into each other and into the
  // chord.
  for (int i = 0; i < 4; ++i) note(0.1 * i, rise[i], 0.085, 0.8, false);
  for (double midi : {72.0, 76.0, 79.0, 84.0}) note(0.42, midi, 0.95, 0.55, true);
  Rng rng(13);
  for (int i = 0; i < 12; ++i) {
    // Declarators run left to right, so time is always drawn before pitch. Drawn inside one
    // argument list, their order would be up to the compiler.
    const double at = rng.Range(0.42, 1.3), hz = rng.Range(3000, 6000);
    AddDampedSine(out, at, hz, 0.04, 0.12, false);
  }
  FadeEnds(out, 0.002, 0.08);
  Normalize(out, 0.85f);
  return out;
}

Buffer Crash() {
  Buffer out(Samples(1.6), 0);
  Rng rng(17);
  // Thump: a falling low sine.
  double phase = 0;
  for (std::size_t i = 0; i < Samples(0.8); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Falls from 110 Hz towards 38 Hz with a 50 ms time constant.
    phase += (38 + 72 * std::exp(-t / 0.05)) / kRate;
    out[i] += static_cast<float>(std::exp(-t / 0.18) * std::sin(kTwoPi * phase));
  }
  // Impact noise.
  auto dull = Biquad::LowPass(2500);
  for (std::size_t i = 0; i < Samples(0.6); ++i) {
    const double t = static_cast<double>(i) / kRate;
    out[i] += 0.9f * dull(static_cast<float>(rng.Signed() * std::exp(-t / 0.09)));
  }
  // Bent metal: inharmonic partials, a second hit as the bike lands again.
  const double partials[] = {420, 987, 1533, 2210, 3170, 4120};
  // partials, levels and decays are parallel, and the loop below reads six of each, so they must
  // change together. Higher partials are weaker and die sooner.
  const double levels[] = {1, 0.7, 0.55, 0.45, 0.3, 0.2};
  const double decays[] = {0.5, 0.35, 0.3, 0.22, 0.15, 0.1};
  // The second hit comes at 0.23 s, about half as strong and 18% higher: its lowest partial is 420
  // · 1.18, about 496 Hz.
  for (auto [at, scale, gain] : {std::tuple{0.0, 1.0, 0.35}, std::tuple{0.23, 1.18, 0.18}}) {
    for (int p = 0; p < 6; ++p) {
      AddDampedSine(out, at, partials[p] * scale, decays[p], levels[p] * gain, false);
    }
  }
  // Scrape along the road, fluttering.
  auto grit = Biquad::BandPass(1800, 3);
  auto flutter = Biquad::LowPass(30);
  for (std::size_t i = Samples(0.1); i < Samples(1.3); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Little of the noise is left below 30 Hz, hence the factor of 6; the absolute value turns it
    // into a loudness that dips to zero.
    const float f = std::abs(flutter(static_cast<float>(rng.Signed()))) * 6;
    // The gate closes at 1.2 s, before the loop stops at 1.3, so the scrape is not cut off.
    out[i] += static_cast<float>(0.3 * Gate(t - 0.1, 0.05, 0.6, 0.5)) * f *
              grit(static_cast<float>(rng.Signed()));
  }
  // Debris.
  for (int k = 0; k < 25; ++k) {
    const double at = rng.Range(0.15, 1.3), hz = rng.Range(3000, 7000);
    // Later pieces are quieter, from about 0.31 at 0.15 s to 0.025 at 1.3 s; the factor stays
    // positive because at is below 1.4.
    AddDampedSine(out, at, hz, 0.004, 0.25 * (1.4 - at), false);
  }
  // The summed layers can exceed 1. With a drive of 1.5 the curve is flat from an input of 2
  // upwards, which squashes the first impact and lifts the rest relative to it.
  for (float& v : out) v = SoftClip(v, 1.5f);
  FadeEnds(out, 0.001, 0.2);
  Normalize(out, 0.92f);
  return out;
}

// ---- Ambient loops ------------------------------------------------------------------

Buffer Wind() {
  constexpr double kLength = 6.0;
  const std::size_t n = Samples(kLength);
  Rng rng(19);
  std::vector<float> gusts(n);  // periodic over the loop
  for (std::size_t i = 0; i < n; ++i) {
    const double x = kTwoPi * static_cast<double>(i) / static_cast<double>(n);
    // 1, 3 and 5 whole cycles per loop make the end meet the start. The value stays between -0.1
    // and 1.1.
    gusts[i] = static_cast<float>(0.5 + 0.3 * std::sin(x) + 0.2 * std::sin(3 * x + 1.3) +
                                  0.1 * std::sin(5 * x + 0.4));
  }
  auto gust = [&](std::size_t i) { return static_cast<double>(gusts[i]); };
  Buffer noise(n);
  for (float& v : noise) v = static_cast<float>(rng.Signed());
  Buffer rush = noise, rumble = noise, whistle = noise;
  Svf rushFilter, whistleFilter;
  auto low = Biquad::LowPass(120);
  constexpr std::size_t kRetune = 32;  // the gusts are slow
  // The index restarts at 0 for the second pass, so the gusts and the retuning steps fall on the
  // same samples both times.
  ProcessLooped(rush, [&](float x, std::size_t i) {
    const double g = gust(i);
    if (i % kRetune == 0) rushFilter.Tune(500 + 350 * g, 0.9);
    return static_cast<float>(0.55 + 0.45 * g) * rushFilter(x).band;
  });
  ProcessLooped(rumble, [&](float x, std::size_t) { return low(x); });
  ProcessLooped(whistle, [&](float x, std::size_t i) {
    const double g = gust(i);
    if (i % kRetune == 0) whistleFilter.Tune(1200 + 200 * g, 25);
    // Squaring keeps the whistle for strong gusts: 0.5 gives a quarter of the level that 1 gives.
    return static_cast<float>(g * g) * whistleFilter(x).band;
  });
  Normalize(rush, 1);
  Normalize(rumble, 1);
  Normalize(whistle, 1);
  Buffer out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = rush[i] + 0.5f * rumble[i] + 0.25f * whistle[i];
  Normalize(out, 0.8f);
  return out;
}

Buffer Rain() {
  constexpr double kLength = 4.0;
  const std::size_t n = Samples(kLength);
  Rng rng(23);
  Buffer hiss(n), wash(n);
  for (std::size_t i = 0; i < n; ++i) {
    hiss[i] = static_cast<float>(rng.Signed());
    wash[i] = static_cast<float>(rng.Signed());
  }
  auto hp = Biquad::HighPass(1500);
  auto lp = Biquad::LowPass(9000);
  auto under = Biquad::LowPass(400);
  ProcessLooped(hiss, [&](float x, std::size_t) { return lp(hp(x)); });
  ProcessLooped(wash, [&](float x, std::size_t) { return under(x); });
  // Levels are set before the drops are added, so the background stays within 0.35 + 0.25 = 0.6
  // and the loudest drops stand out.
  Normalize(hiss, 0.35f);
  Normalize(wash, 0.25f);
  Buffer out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = hiss[i] + wash[i];
  // Drops, small and many; they wrap around the loop.
  for (int k = 0; k < 3600; ++k) {
    const double at = rng.Range(0, kLength), hz = rng.Range(2000, 6000);
    const double tau = rng.Range(0.0015, 0.004);
    // The squared draw makes most drops faint: 0.5 gives 0.0625 out of a possible 0.25. About 900
    // drops start each second.
    AddDampedSine(out, at, hz, tau, 0.25 * std::pow(rng.Uniform(), 2), true);
  }
  // A few splashes, whose pitch rises as their bubble closes.
  for (int k = 0; k < 120; ++k) {
    const double at = rng.Range(0, kLength), hz = rng.Range(700, 1500);
    const double tau = rng.Range(0.006, 0.01);
    const double gain = 0.5 * std::pow(rng.Uniform(), 2);
    AddEvent(out, at, 6 * tau, true, [=](double t) {
      // The phase grows with the square of time, so the pitch is hz · (1 + 0.8 · t / tau): a 1000
      // Hz splash has reached 1800 Hz at t = tau. At 6 tau, where the event ends, the level is
      // down to e^-6, about 0.0025.
      return static_cast<float>(gain * std::exp(-t / tau) *
                                std::sin(kTwoPi * hz * t * (1 + 0.4 * t / tau)));
    });
  }
  Normalize(out, 0.8f);
  return out;
}

Buffer ClockTick() {
  Buffer out(Samples(1.0), 0);
  Rng rng(29);
  AddEvent(out, 0.002, 0.05, true, [&](double t) {
    const double tick = std::exp(-t / 0.006) * std::sin(kTwoPi * 2350 * t) +
                        0.5 * std::exp(-t / 0.004) * std::sin(kTwoPi * 3900 * t) +
                        0.25 * std::exp(-t / 0.002) * std::sin(kTwoPi * 5600 * t) +
                        0.4 * std::exp(-t / 0.01) * std::sin(kTwoPi * 900 * t);
    // The gate only softens the first 0.4 ms. Its zero release is never divided by, as the event
    // lasts 0.05 s and the hold 1 s.
    return static_cast<float>(Gate(t, 0.0004, 1, 0) * tick +
                              0.3 * rng.Signed() * std::exp(-t / 0.0008) * Gate(t, 0.0004, 1, 0));
  });
  Normalize(out, 0.8f);
  return out;
}

// ---- Registry -----------------------------------------------------------------------

struct Entry {
  SoundInfo info;
  // Called once per SynthesizeSound; the table itself holds no samples.
  Buffer (*build)();
};

// Made on first use and never changed afterwards, so pointers into it stay valid. Its order is the
// order of SoundCatalog, and the flag is true for the entries built as seamless loops.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {{"Engine", true}, EngineLoop},
      {{"EngineStart", false}, EngineStart},
      {{"Tunning", false}, Tunning},
      {{"Horn", false}, Horn},
      {{"Click", false}, Click},
      {{"Scroll", false}, Scroll},
      {{"Coin", false}, Coin},
      {{"CoinIncrement", false}, CoinIncrement},
      {{"DownloadReward", false}, DownloadReward},
      {{"Crash", false}, Crash},
      {{"Wind", true}, Wind},
      {{"Rain", true}, Rain},
      {{"ClockTick", true}, ClockTick},
      {{"MainMenuMusic", true}, SynthesizeMenuMusic},
      {{"GamePlayBgMusic", true}, SynthesizeRideMusic},
  };
  return entries;
}

// A linear scan that returns the first match, so a repeated name would hide the later entry. Gives
// null for an unknown name.
const Entry* FindEntry(std::string_view name) {
  for (const Entry& e : Entries()) {
    if (e.info.name == name) return &e;
  }
  return nullptr;
}

}  // namespace

// Copies just the descriptions, once, so listing the sounds renders none of them.
const std::vector<SoundInfo>& SoundCatalog() {
  static const std::vector<SoundInfo> catalog = [] {
    std::vector<SoundInfo> out;
    for (const Entry& e : Entries()) out.push_back(e.info);
    return out;
  }();
  return catalog;
}

// Renders afresh on each call, without the cache that Sound keeps, and returns null for an unknown
// name without logging.
lw::AudioClip SynthesizeSound(std::string_view name) {
  const Entry* entry = FindEntry(name);
  if (!entry) return nullptr;
  return lw::MakeClip(entry->info.name, kRate, 1, entry->build());
}

lw::AudioClip Sound(std::string_view name) {
  // Checked before the cache is touched, so an unknown name never becomes a key and warns on each
  // request.
  if (!FindEntry(name)) {
    lw::Log::Warning("sounds: there is no sound named \"" + std::string(name) + "\"");
    return nullptr;
  }
  // Made once; threads asking for different sounds make them side by side.
  static lw::OnceMap<std::string, lw::AudioClip> cache;
  return cache.Get(name, [name] { return SynthesizeSound(name); });
}

}  // namespace art
