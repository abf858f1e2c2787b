#include "art/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "art/synth_kit.h"

namespace art {

namespace {

std::vector<float> Buffer(int rate, float seconds) {
  return std::vector<float>(static_cast<std::size_t>(std::max(1, rate) * seconds), 0.0f);
}

float Time(std::size_t i, int rate) {
  return static_cast<float>(i) / rate;
}

float Smooth(float e0, float e1, float v) {
  const float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Scales the clip to the given peak and ramps its first millisecond in and its end out, so no
// clip starts or stops with a click.
std::vector<float> Finish(std::vector<float> s, int rate, float peak, float fadeSeconds) {
  float max = 0;
  for (float v : s) max = std::max(max, std::abs(v));
  const float gain = max > 0 ? peak / max : 0.0f;
  const std::size_t in = std::min(s.size(), static_cast<std::size_t>(rate / 1000 + 1));
  const std::size_t out = std::min(s.size(), static_cast<std::size_t>(rate * fadeSeconds) + 1);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float g = gain;
    if (i < in) g *= static_cast<float>(i) / in;
    const std::size_t left = s.size() - 1 - i;
    if (left < out) g *= static_cast<float>(left) / out;
    s[i] = std::clamp(s[i] * g, -1.0f, 1.0f);
  }
  return s;
}

// A soft bell-like note: a sine with a little of its second and third harmonics.
float Bell(float t, float freq, float decay) {
  if (t < 0) return 0;
  const float env = std::min(1.0f, t / 0.004f) * std::exp(-t / decay);
  const float p = kTau * freq * t;
  return env * (std::sin(p) + 0.32f * std::sin(2 * p) * std::exp(-t / (decay * 0.5f)) +
                0.1f * std::sin(3 * p));
}

// A brassy note: the first harmonics of a sawtooth, brighter at the attack.
float Brass(float t, float freq, float length) {
  if (t < 0 || t > length) return 0;
  const float env = std::min(1.0f, t / 0.015f) * std::min(1.0f, (length - t) / 0.06f) *
                    (0.75f + 0.25f * std::exp(-t / 0.08f));
  const float bright = 0.45f + 0.55f * std::exp(-t / 0.12f);
  float v = 0;
  for (int n = 1; n <= 7; ++n) v += std::sin(kTau * freq * n * t) / n * std::pow(bright, n - 1.0f);
  return env * v;
}

}  // namespace

std::vector<float> SynthDeal(int rate) {
  auto s = Buffer(rate, 0.24f);
  Noise noise(0x5eed1);
  BandPass swish, thump;
  thump.Tune(420, 1.2f, rate);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Time(i, rate);
    // The swish sweeps down in pitch as the card slides off the shoe.
    if (i % 32 == 0) swish.Tune(5200.0f * std::exp(-t * 7.0f) + 1300.0f, 1.1f, rate);
    const float env = std::min(1.0f, t / 0.012f) * std::exp(-t / 0.055f);
    float v = swish.Run(noise.Next()) * env;
    // The card lands: a dull little tap.
    const float tl = t - 0.13f;
    if (tl >= 0)
      v += 0.9f * thump.Run(noise.Next()) * std::min(1.0f, tl / 0.002f) * std::exp(-tl / 0.012f);
    s[i] = v;
  }
  return Finish(std::move(s), rate, 0.7f, 0.03f);
}

std::vector<float> SynthChip(int rate) {
  auto s = Buffer(rate, 0.17f);
  Noise noise(0xc11c);
  BandPass hiss;
  hiss.Tune(6500, 0.8f, rate);
  // Clay on clay: a cluster of inharmonic partials that die within a few milliseconds.
  constexpr float kPartials[] = {2650, 4120, 5930, 8350};
  constexpr float kDecays[] = {0.018f, 0.013f, 0.009f, 0.006f};
  const auto click = [&](float t, float level) {
    if (t < 0) return 0.0f;
    float v = 0;
    for (int k = 0; k < 4; ++k)
      v += std::sin(kTau * kPartials[k] * t) * std::exp(-t / kDecays[k]) / (1 + k * 0.4f);
    return level * v;
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Time(i, rate);
    const float burst =
        std::exp(-t / 0.003f) + 0.6f * (t >= 0.052f ? std::exp(-(t - 0.052f) / 0.003f) : 0.0f);
    s[i] = click(t, 1.0f) + click(t - 0.052f, 0.65f) * 1.0f + 0.5f * hiss.Run(noise.Next()) * burst;
  }
  return Finish(std::move(s), rate, 0.8f, 0.02f);
}

std::vector<float> SynthWin(int rate) {
  auto s = Buffer(rate, 0.78f);
  // C major, rising: C5 E5 G5 C6.
  constexpr float kNotes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Time(i, rate);
    float v = 0;
    for (int k = 0; k < 4; ++k) v += Bell(t - k * 0.085f, kNotes[k], k == 3 ? 0.26f : 0.16f);
    s[i] = v;
  }
  return Finish(std::move(s), rate, 0.75f, 0.12f);
}

std::vector<float> SynthLose(int rate) {
  auto s = Buffer(rate, 0.56f);
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Time(i, rate);
    // A fifth down over half a second, with a slight droop of vibrato.
    const float freq =
        392.0f * std::pow(0.5f, std::min(t, 0.42f) / 0.42f) * (1 + 0.012f * std::sin(kTau * 6 * t));
    phase += freq / rate;
    phase -= std::floor(phase);
    const float tri = 1 - 4 * std::abs(phase - 0.5f);
    const float env = std::min(1.0f, t / 0.01f) * (1 - Smooth(0.25f, 0.56f, t));
    s[i] = env * (0.8f * tri + 0.2f * std::sin(kTau * phase));
  }
  return Finish(std::move(s), rate, 0.6f, 0.05f);
}

std::vector<float> SynthBlackjack(int rate) {
  auto s = Buffer(rate, 0.95f);
  // A quick call G4 C5 E5, then a held C major chord with bells sparkling above.
  struct Note {
    float start, length, freq, level;
  };
  constexpr Note kBrass[] = {{0.00f, 0.11f, 392.00f, 0.8f}, {0.10f, 0.11f, 523.25f, 0.8f},
                             {0.20f, 0.11f, 659.25f, 0.8f}, {0.30f, 0.62f, 783.99f, 0.9f},
                             {0.30f, 0.62f, 523.25f, 0.6f}, {0.30f, 0.62f, 659.25f, 0.55f},
                             {0.30f, 0.62f, 261.63f, 0.45f}};
  constexpr Note kBells[] = {{0.32f, 0, 1567.98f, 0.35f},
                             {0.40f, 0, 2093.0f, 0.3f},
                             {0.48f, 0, 2637.0f, 0.25f},
                             {0.56f, 0, 3136.0f, 0.2f}};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Time(i, rate);
    float v = 0;
    for (const Note& n : kBrass) v += n.level * Brass(t - n.start, n.freq, n.length);
    for (const Note& n : kBells) v += n.level * Bell(t - n.start, n.freq, 0.14f);
    s[i] = v;
  }
  return Finish(std::move(s), rate, 0.85f, 0.08f);
}

std::vector<float> SynthButton(int rate) {
  auto s = Buffer(rate, 0.06f);
  Noise noise(0xb077);
  BandPass tick;
  tick.Tune(2500, 1.5f, rate);
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Time(i, rate);
    phase += (900.0f + 600.0f * std::exp(-t / 0.006f)) / rate;
    const float body = std::sin(kTau * phase) * std::exp(-t / 0.009f);
    s[i] = body + 0.5f * tick.Run(noise.Next()) * std::exp(-t / 0.002f);
  }
  return Finish(std::move(s), rate, 0.5f, 0.02f);
}

}  // namespace art
