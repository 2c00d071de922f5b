/*
 * Synthesizes two looping pieces of music, one for the menu and one for the ride, as buffers of
 * samples. Each piece walks its bars once, looks up the bar's chord and melody, and lets the
 * instrument functions add notes to separate buses as long as the loop. Notes that ring past the
 * end wrap to the start, so effects on a bus must wait until the last bar is written. Then the
 * echoes run, the buses are mixed with their gains, and the sum is soft-clipped and levelled.
 */
#include "art/sound_music.h"

#include <algorithm>

#include "art/sound_synth.h"

namespace art {
namespace {

using namespace synth;
using Buffer = std::vector<float>;

// The arpeggios index `notes` from 0 to 2, so a voicing needs at least three.
struct Chord {
  int root;                // bass note
  std::vector<int> notes;  // voicing, low to high
};

struct Note {
  double beat;    // from the start of its bar
  double length;  // beats
  int midi;
};

// A loop of whole bars in 4/4; every instrument writes into it wrapping at the end.
class Song {
 public:
  // A beat lasts 60 / bpm seconds: 26 bars at 96 bpm are 104 beats of 0.625 s, a loop of 65
  // seconds.
  Song(double bpm, int bars) : beat_(60.0 / bpm), bars_(bars), mix_(Samples(bars * 4 * beat_), 0) {}

  double Seconds(double beats) const { return beats * beat_; }
  int bars() const { return bars_; }
  // Has the length of the mix, which Mix relies on when it indexes both with one counter.
  Buffer Bus() const { return Buffer(mix_.size(), 0); }
  void Mix(const Buffer& bus, float gain) {
    for (std::size_t i = 0; i < mix_.size(); ++i) mix_[i] += gain * bus[i];
  }
  // Repeating echo of a bus (delay in beats), wrapped around the loop.
  void Echo(Buffer& bus, double delayBeats, float feedback) const {
    // At least one sample, so that `line` has an element to read.
    const auto delay = std::max<std::size_t>(1, Samples(Seconds(delayBeats)));
    Buffer line(delay, 0);
    std::size_t at = 0;
    ProcessLooped(bus, [&](float x, std::size_t) {
      // The line stores the output, not the input, so each repeat feeds the next: with feedback
      // 0.35 they return at 0.35, 0.12 and 0.04 of the original. At 1 or more they would not die
      // away.
      const float y = x + feedback * line[at];
      line[at] = y;
      if (++at == delay) at = 0;
      return y;
    });
  }
  Buffer Finish() {
    for (float& v : mix_) v = SoftClip(v, 1.2f);
    Normalize(mix_, 0.85f);
    // Empties the song, so this must be its last call. A member is not moved on return by itself,
    // hence the explicit move.
    return std::move(mix_);
  }

 private:
  // Must stay declared before mix_: members are initialised in declaration order, and the size of
  // mix_ is computed from beat_.
  double beat_;
  int bars_;
  Buffer mix_;
};

// The tables are function statics, built on first use and kept until the program ends, so the note
// lambdas can hold references to them.
const Wavetable& PadTable() {
  static const Wavetable t({1, 0.45, 0.25, 0.15, 0.08, 0.05});
  return t;
}
const Wavetable& PluckTable() {
  static const Wavetable t({1, 0.6, 0.4, 0.25, 0.15, 0.1, 0.06});
  return t;
}
const Wavetable& BassTable() {
  static const Wavetable t({1, 0.5, 0.3, 0.12, 0.06});
  return t;
}
const Wavetable& LeadTable() {
  static const Wavetable t({1, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14, 0.12});
  return t;
}

// Two slightly detuned voices for width.
void Pad(Buffer& bus, double start, double length, int midi) {
  const double hz = MidiHz(midi);
  const Wavetable& table = PadTable();
  // The event outlasts the note by 0.5 s, the same figure that Gate gets last; change both
  // together. For a 220 Hz note the voices run at 219.34 and 220.66 Hz and beat about 1.3 times a
  // second.
  AddEvent(bus, start, length + 0.5, true,
           [&table, length, a = Phasor(hz * 0.997), b = Phasor(hz * 1.003, 0.3)](double t) mutable {
             const double v = table.At(a.Next()) + table.At(b.Next());
             return static_cast<float>(Gate(t, 0.25, length, 0.5) * v / 2);
           });
}

// Envelopes below decay by a factor per sample: AddEvent walks a note in time order.
void Pluck(Buffer& bus, double start, int midi, double decay) {
  const double hz = MidiHz(midi);
  const Wavetable& table = PluckTable();
  // Per-sample factor that brings the level to 1/e after `decay` seconds. The event stops after
  // five times that, with about 0.7% left.
  const double fall = std::exp(-1 / (decay * kRate));
  AddEvent(bus, start, 5 * decay, true,
           [&table, fall, env = 1.0, osc = Phasor(hz)](double t) mutable {
             constexpr double kAttack = 0.003;
             // The factor is applied only once the attack is over, so the level climbs to 1 and
             // falls from there without a jump.
             const double level = t < kAttack ? t / kAttack : (env *= fall);
             return static_cast<float>(level * table.At(osc.Next()));
           });
}

void Bass(Buffer& bus, double start, double length, int midi) {
  const double hz = MidiHz(midi);
  const Wavetable& table = BassTable();
  const double fall = std::exp(-1 / (0.15 * kRate));
  AddEvent(bus, start, length + 0.04, true,
           [&table, length, fall, punch = 0.4, osc = Phasor(hz)](double t) mutable {
             // The level starts near 1 and settles at 0.6 as the punch dies away.
             const double env = Gate(t, 0.005, length, 0.04) * (0.6 + (punch *= fall));
             return static_cast<float>(env * table.At(osc.Next()));
           });
}

void Lead(Buffer& bus, double start, double length, int midi) {
  const double hz = MidiHz(midi);
  AddEvent(bus, start, length + 0.12, true, [hz, length, osc = Phasor(hz)](double t) mutable {
    // Vibrato grows in after the note has spoken.
    const double depth = std::clamp((t - 0.15) / 0.2, 0.0, 1.0) * 0.005;
    // Depth is 0 up to 0.15 s, 0.25% of the pitch at 0.25 s and 0.5% from 0.35 s on, so very short
    // notes stay almost straight.
    const double wobble = depth > 0 ? depth * std::sin(kTwoPi * 5.5 * t) : 0;
    return static_cast<float>(Gate(t, 0.01, length, 0.12) *
                              LeadTable().At(osc.NextAt(hz * (1 + wobble))));
  });
}

void Kick(Buffer& bus, double start) {
  AddEvent(bus, start, 0.35, true, [](double t) {
    // Phase of a sine falling from 150 to 45 Hz.
    const double phase = 45 * t + 105 * 0.04 * (1 - std::exp(-t / 0.04));
    // The phase is the integral of 45 + 105 * exp(-t / 0.04), which puts the pitch near 84 Hz at
    // 0.04 s. Multiplying that changing frequency by t would give a different sweep.
    return static_cast<float>(std::exp(-t / 0.12) * std::sin(kTwoPi * phase) *
                              Gate(t, 0.001, 1, 0));
  });
}

// Band-passed noise over a short 185 Hz tone. The generator is shared by reference with the hats,
// so adding or removing a hit changes the noise of the hits after it.
void Snare(Buffer& bus, double start, Rng& rng) {
  AddEvent(bus, start, 0.25, true, [&rng, body = Biquad::BandPass(1800, 0.8)](double t) mutable {
    const double noise = body(static_cast<float>(rng.Signed())) * std::exp(-t / 0.06);
    const double tone = 0.5 * std::exp(-t / 0.04) * std::sin(kTwoPi * 185 * t);
    return static_cast<float>((1.6 * noise + tone) * Gate(t, 0.001, 1, 0));
  });
}

void Hat(Buffer& bus, double start, bool open, double gain, Rng& rng) {
  // Also sets the length of the event: 0.6 s for an open hat, 0.15 s for a closed one.
  const double decay = open ? 0.12 : 0.03;
  AddEvent(bus, start, 5 * decay, true,
           [&rng, decay, gain, air = Biquad::HighPass(7000)](double t) mutable {
             return static_cast<float>(gain * air(static_cast<float>(rng.Signed())) *
                                       std::exp(-t / decay) * Gate(t, 0.0005, 1, 0));
           });
}

}  // namespace

std::vector<float> SynthesizeMenuMusic() {
  // Four sections, so a player waiting in the menu hears over a minute before it comes
  // round again: the groove (A), the tune over it (B), a bridge on other chords with the
  // drums at half time (C), and the groove with the tune's last phrase leading home (D).
  constexpr int kA = 8, kB = 8, kC = 6, kD = 4;
  Song song(96, kA + kB + kC + kD);
  Rng rng(31);
  const std::vector<Chord> verse = {
      {45, {57, 60, 64}}, {41, {53, 57, 60}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
      {45, {57, 60, 64}}, {41, {53, 57, 60}}, {38, {57, 62, 65}}, {40, {56, 59, 64}},
  };
  const std::vector<Chord> bridge = {
      {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {55, 59, 64}},
      {45, {57, 60, 64}}, {38, {57, 62, 65}}, {40, {56, 59, 64}},
  };
  const std::vector<std::vector<Note>> tune = {
      {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 1, 71}}, {{0, 2, 69}, {2, 1, 72}, {3, 1, 69}},
      {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 72}}, {{0, 2, 71}, {2, 1, 68}, {3, 1, 76}},
      {{0, 1, 76}, {1, 1, 79}, {2, 1.5, 77}, {3.5, 0.5, 76}}, {{0, 2, 74}, {2, 1, 72}, {3, 1, 74}},
      {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 77}}, {{0, 3, 76}, {3, 1, 71}},
  };
  const std::vector<std::vector<Note>> answer = {
      // the bridge's high, slow line
      {{0, 3, 81}, {3, 1, 79}}, {{0, 4, 79}}, {{0, 2, 76}, {2, 2, 79}}, {{0, 4, 76}},
      {{0, 2, 77}, {2, 2, 74}}, {{0, 4, 76}},
  };
  Buffer pads = song.Bus(), bass = song.Bus(), arp = song.Bus(), lead = song.Bus(),
         drums = song.Bus();
  for (int bar = 0; bar < song.bars(); ++bar) {
    const bool inBridge = bar >= kA + kB && bar < kA + kB + kC;
    // Bars 0 to 15 run twice through the eight verse chords, 16 to 21 take the six bridge chords,
    // and 22 to 25 return to the first four of the verse: bar 18 uses bridge[2], bar 23 verse[1].
    // Section lengths and chord tables must change together.
    const int inSection = inBridge ? bar - kA - kB : bar < kA + kB ? bar % 8 : bar - kA - kB - kC;
    const Chord& chord = inBridge ? bridge[inSection] : verse[inSection];
    const double at = bar * 4;
    for (int note : chord.notes) Pad(pads, song.Seconds(at), song.Seconds(4), note);
    if (inBridge) {
      Bass(bass, song.Seconds(at), song.Seconds(3.5), chord.root);
    } else {
      Bass(bass, song.Seconds(at), song.Seconds(2), chord.root);
      Bass(bass, song.Seconds(at + 2), song.Seconds(1.5), chord.root);
      Bass(bass, song.Seconds(at + 3.5), song.Seconds(0.5), chord.root + 12);
    }
    // Arpeggio in eighths, reaching an octave higher in the second half of a verse; the
    // bridge's climbs and falls.
    const int up[] = {0, 1, 2, 1, 0, 1, 2, 1};
    const int reach[] = {0, 1, 2, 3, 2, 1, 2, 1};
    const int climb[] = {0, 1, 2, 3, 3, 2, 1, 0};
    for (int e = 0; e < 8; ++e) {
      const int k = inBridge ? climb[e] : inSection < 4 ? up[e] : reach[e];
      // Step 3 goes past the voicing and takes its lowest note two octaves up: for {57, 60, 64},
      // step 2 gives 76 and step 3 gives 81.
      const int note = k < 3 ? chord.notes[k] + 12 : chord.notes[0] + 24;
      Pluck(arp, song.Seconds(at + 0.5 * e), note, inBridge ? 0.4 : 0.25);
    }
    const std::vector<Note>* line = nullptr;
    if (bar >= kA && bar < kA + kB) line = &tune[bar - kA];
    if (inBridge) line = &answer[inSection];
    // The last four bars play tune[4] to tune[7] over verse[0] to verse[3]. In the first section
    // `line` stays null and no lead sounds.
    if (bar >= kA + kB + kC) line = &tune[4 + inSection];
    if (line) {
      for (const Note& n : *line) {
        // The 0.05 s taken off separates one note from the next. The shortest note, half a beat or
        // 0.3125 s, stays well above it.
        Lead(lead, song.Seconds(at + n.beat), song.Seconds(n.length) - 0.05, n.midi);
      }
    }
    Kick(drums, song.Seconds(at));
    if (!inBridge) Kick(drums, song.Seconds(at + 2));
    for (int e = 0; e < 4; ++e) {
      // Outside the bridge a closed hat falls on all four off-beats; in the bridge only the second
      // and fourth sound, and they are open.
      if (!inBridge || e % 2 == 1) Hat(drums, song.Seconds(at + e + 0.5), inBridge, 0.25, rng);
    }
  }
  song.Echo(arp, 0.75, 0.35);
  song.Echo(lead, 0.75, 0.25);
  song.Mix(pads, 0.16f);
  song.Mix(bass, 0.3f);
  song.Mix(arp, 0.13f);
  song.Mix(lead, 0.16f);
  song.Mix(drums, 0.35f);
  return song.Finish();
}

// Eight bars at 128 bpm are 32 beats, a loop of 15 seconds. The first four bars carry an arpeggio
// and the last four the riff in its place, over the same bass pattern and drums.
std::vector<float> SynthesizeRideMusic() {
  Song song(128, 8);
  Rng rng(37);
  const std::vector<Chord> chords = {
      {40, {52, 55, 59}}, {36, {52, 55, 60}}, {43, {50, 55, 59}}, {38, {50, 54, 57}},
      {40, {52, 55, 59}}, {36, {52, 55, 60}}, {45, {52, 57, 60}}, {47, {51, 54, 59}},
  };
  const std::vector<std::vector<Note>> riff = {
      {{0, 0.5, 76}, {0.5, 0.5, 79}, {1, 0.5, 81}, {1.5, 1, 83}, {3, 0.5, 81}, {3.5, 0.5, 79}},
      {{0, 1, 76}, {1, 0.5, 79}, {1.5, 1.5, 76}, {3, 1, 74}},
      {{0, 0.5, 72}, {0.5, 0.5, 76}, {1, 0.5, 79}, {1.5, 1, 81}, {3, 0.5, 79}, {3.5, 0.5, 76}},
      {{0, 1.5, 78}, {1.5, 0.5, 75}, {2, 2, 71}},
  };
  Buffer pads = song.Bus(), bass = song.Bus(), arp = song.Bus(), lead = song.Bus(),
         drums = song.Bus();
  const int bassLine[] = {0, 0, 12, 0, 0, 12, 0, 7};
  for (int bar = 0; bar < song.bars(); ++bar) {
    const Chord& chord = chords[bar];
    const double at = bar * 4;
    for (int note : chord.notes) Pad(pads, song.Seconds(at), song.Seconds(4), note);
    for (int e = 0; e < 8; ++e) {
      // With the 0.04 s that Bass adds, a note ends after 0.2275 s, just before the next eighth at
      // 0.234 s, so the notes stay apart.
      Bass(bass, song.Seconds(at + 0.5 * e), song.Seconds(0.4), chord.root + bassLine[e]);
    }
    if (bar < 4) {
      const int up[] = {0, 1, 2, 1, 0, 1, 2, 1};
      for (int e = 0; e < 8; ++e)
        Pluck(arp, song.Seconds(at + 0.5 * e), chord.notes[up[e]] + 12, 0.15);
    } else {
      for (const Note& n : riff[bar - 4]) {
        Lead(lead, song.Seconds(at + n.beat), song.Seconds(n.length) - 0.04, n.midi);
      }
    }
    for (int b = 0; b < 4; ++b) Kick(drums, song.Seconds(at + b));
    Snare(drums, song.Seconds(at + 1), rng);
    Snare(drums, song.Seconds(at + 3), rng);
    for (int s = 0; s < 16; ++s) {
      // Of the sixteenths, those on the beat get no hat, the off-beats a loud one and the odd ones
      // a soft one. The last off-beat opens in every second bar.
      const bool offbeat = s % 4 == 2;
      const bool open = offbeat && s == 14 && bar % 2 == 1;
      if (offbeat || s % 2 == 1)
        Hat(drums, song.Seconds(at + 0.25 * s), open, offbeat ? 0.45 : 0.25, rng);
    }
  }
  // The pads duck on every beat, under the kick.
  const double beatSamples = song.Seconds(1) * kRate;
  // Gain starts each beat at 0.55 and is back at 1 after a third of it: a tenth of the way in it
  // is 0.55 + 0.45 * 0.3 = 0.685. fmod keeps the fractional beat length, so the dips do not drift
  // from the kicks, and running after the bar loop ducks the wrapped pad tails too.
  for (std::size_t i = 0; i < pads.size(); ++i) {
    const double phase = std::fmod(static_cast<double>(i), beatSamples) / beatSamples;
    pads[i] *= static_cast<float>(0.55 + 0.45 * std::min(1.0, phase * 3));
  }
  song.Echo(arp, 0.75, 0.3);
  song.Echo(lead, 0.5, 0.2);
  song.Mix(pads, 0.12f);
  song.Mix(bass, 0.32f);
  song.Mix(arp, 0.12f);
  song.Mix(lead, 0.15f);
  song.Mix(drums, 0.42f);
  return song.Finish();
}

}  // namespace art
