#include "art/lounge_music.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "art/synth_kit.h"

namespace art {

namespace {

constexpr double kBeat = 60.0 / 88.0;  // 88 beats a minute
constexpr int kBars = 8;
constexpr double kSwing = 2.0 / 3.0;  // a swung "and" falls two thirds into the beat
constexpr float kPeak = 0.5f;

float Pitch(int midi) {
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// The loop as a ring: what is written past its end sounds at its beginning.
class Ring {
 public:
  explicit Ring(int rate)
      : rate_(rate), samples_(static_cast<std::size_t>(std::lround(LoungeLoopSeconds() * rate))) {}
  int Rate() const { return rate_; }
  // Adds voice(t) for t in [0, seconds) from the given beat on.
  template <class Voice>
  void Add(double beat, double seconds, Voice&& voice) {
    const auto start = static_cast<std::size_t>(std::lround(beat * kBeat * rate_));
    const auto count = static_cast<std::size_t>(seconds * rate_);
    for (std::size_t i = 0; i < count; ++i)
      samples_[(start + i) % samples_.size()] += voice(static_cast<float>(i) / rate_);
  }
  std::vector<float> Take() { return std::move(samples_); }

 private:
  int rate_;
  std::vector<float> samples_;
};

// Attack, exponential decay, and a release that ends the note at its length.
float Envelope(float t, float attack, float decay, float length, float release) {
  if (t >= length) return 0;
  return std::min(1.0f, t / attack) * std::exp(-t / decay) * std::min(1.0f, (length - t) / release);
}

// Electric piano: a round fundamental with a bell-like tine that dies away, a slow tremolo.
void Piano(Ring& ring, double beat, double beats, int midi, float level) {
  const float f = Pitch(midi);
  const auto length = static_cast<float>(beats * kBeat);
  ring.Add(beat, length, [=](float t) {
    const float env = Envelope(t, 0.006f, 1.6f, length, 0.12f);
    const float p = kTau * f * t;
    const float tine = 0.22f * std::sin(7 * p) * std::exp(-t / 0.05f) +
                       0.3f * std::sin(2 * p + 0.4f * std::sin(p)) * std::exp(-t / 0.35f);
    const float tremolo = 1 - 0.1f * (0.5f - 0.5f * std::cos(kTau * 4.2f * t));
    return level * env * tremolo * (std::sin(p) + tine);
  });
}

// Upright bass: a plucked, slightly woody tone.
void Bass(Ring& ring, double beat, int midi) {
  const float f = Pitch(midi);
  const auto length = static_cast<float>(0.92 * kBeat);
  ring.Add(beat, length, [=](float t) {
    const float env = Envelope(t, 0.008f, 0.55f, length, 0.05f);
    const float p = kTau * f * t;
    return 0.9f * env *
           (std::sin(p) + 0.35f * std::sin(2 * p) * std::exp(-t / 0.12f) + 0.12f * std::sin(3 * p));
  });
}

// Vibraphone: a pure bar tone with a little fourth partial and a gentle vibrato of level.
void Vibes(Ring& ring, double beat, double beats, int midi) {
  const float f = Pitch(midi);
  const auto length = static_cast<float>(beats * kBeat) + 0.6f;
  ring.Add(beat, length, [=](float t) {
    const float env = Envelope(t, 0.004f, 1.1f, length, 0.3f);
    const float p = kTau * f * t;
    const float vibrato = 1 - 0.18f * (0.5f - 0.5f * std::cos(kTau * 5.5f * t));
    return 0.32f * env * vibrato * (std::sin(p) + 0.18f * std::sin(4 * p) * std::exp(-t / 0.08f));
  });
}

// A brush on the snare (a soft swish) or a ride tap (brighter, shorter).
void Brush(Ring& ring, double beat, bool ride, std::uint32_t seed) {
  const float length = ride ? 0.18f : 0.3f;
  Noise noise(seed);
  BandPass band;
  band.Tune(ride ? 7200.0f : 3800.0f, ride ? 1.4f : 0.7f, ring.Rate());
  ring.Add(beat, length, [=](float t) mutable {
    const float env =
        ride ? Envelope(t, 0.002f, 0.05f, length, 0.04f) : Envelope(t, 0.03f, 0.09f, length, 0.1f);
    return (ride ? 0.07f : 0.09f) * env * band.Run(noise.Next());
  });
}

struct Chord {
  int notes[4];
  int walk[8];  // the bass, one note a beat over the chord's two bars
};

// ii - V - I - VI in C: Dm9, G13, Cmaj9, A7(b9 b13), two bars each; the bass walks into the next.
constexpr Chord kChords[] = {
    {{53, 57, 60, 64}, {38, 41, 45, 48, 50, 48, 45, 44}},
    {{53, 59, 64, 69}, {43, 45, 47, 50, 53, 52, 50, 49}},
    {{52, 55, 59, 62}, {48, 43, 45, 47, 48, 52, 55, 46}},
    {{55, 61, 65, 70}, {45, 49, 52, 55, 53, 52, 49, 39}},
};

struct Note {
  double beat, beats;
  int midi;
};

// The vibraphone's line over the eight bars.
constexpr Note kMelody[] = {
    {0, 1.5, 69},
    {1 + kSwing, 1.3, 72},
    {3, 1.5, 76},
    {6, 1.8, 74},
    {8, 1, 74},
    {9 + kSwing, 1.3, 71},
    {11, 2, 77},
    {14, 1.5, 76},
    {16, 2.5, 76},
    {19, 1, 74},
    {20, 1.5, 71},
    {22, 1.8, 67},
    {24, 1, 73},
    {25 + kSwing, 1.3, 77},
    {27, 1.5, 79},
    {30, 1, 70},
    {31 + kSwing, 0.4, 73},
};

}  // namespace

double LoungeLoopSeconds() {
  return kBars * 4 * kBeat;
}

std::vector<float> SynthLoungeLoop(int rate) {
  Ring ring(std::max(1, rate));
  for (int c = 0; c < 4; ++c) {
    const Chord& chord = kChords[c];
    const double bar = c * 8.0;
    // The piano comps: a held chord on one, a short push on the "and" of two; in the second bar
    // a lighter touch on two and the "and" of three.
    for (int n = 0; n < 4; ++n) {
      const float lift = 1 - 0.08f * n;
      Piano(ring, bar + 0, 1.5, chord.notes[n], 0.2f * lift);
      Piano(ring, bar + 1 + kSwing, 0.9, chord.notes[n], 0.14f * lift);
      Piano(ring, bar + 5, 0.7, chord.notes[n], 0.11f * lift);
      Piano(ring, bar + 6 + kSwing, 1.2, chord.notes[n], 0.13f * lift);
    }
    for (int b = 0; b < 8; ++b) Bass(ring, bar + b, chord.walk[b]);
  }
  for (const Note& note : kMelody) Vibes(ring, note.beat, note.beats, note.midi);
  // Brushes: a swish on two and four, the ride's "ding, ding-a" over every bar.
  std::uint32_t seed = 0x10a9e;
  for (int beat = 0; beat < kBars * 4; ++beat) {
    if (beat % 2 == 1) Brush(ring, beat, false, ++seed);
    Brush(ring, beat, true, ++seed);
    if (beat % 2 == 1) Brush(ring, beat + kSwing, true, ++seed);
  }

  std::vector<float> s = ring.Take();
  float max = 0;
  for (float v : s) max = std::max(max, std::abs(v));
  const float gain = max > 0 ? kPeak / max : 0.0f;
  for (float& v : s) v *= gain;
  return s;
}

}  // namespace art
