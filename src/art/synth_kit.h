// Building blocks of the synthesised sounds and music: a repeatable noise source and a
// band-pass filter.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace art {

inline constexpr float kTau = 2 * std::numbers::pi_v<float>;

// A fixed-seed generator, so every run sounds the same.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffff) / 8388607.5f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// Band-pass biquad (constant peak gain), retunable while running.
class BandPass {
 public:
  void Tune(float centre, float q, int rate) {
    const float w = kTau * centre / rate;
    const float alpha = std::sin(w) / (2 * q);
    const float a0 = 1 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
  }
  float Run(float x) {
    const float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace art
