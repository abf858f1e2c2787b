/*
 * Adds one looping mono clip to interleaved output that already holds other sound, sliding its
 * loudness frame by frame towards a target. The control methods change fields under the mutex, and
 * the next MixInto, which holds the same mutex for its whole run, picks the changes up. The buffer
 * stays untouched until SetOutput has given a channel count and Start a non-empty clip.
 */
#include "platform/sdl/music_mix.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {
constexpr float kRampSeconds = 0.015f;

float Add(float out, float v) {
  return std::clamp(out + v, -1.0f, 1.0f);
}
// Sums in a wider type before clamping, so loud sounds flatten at the peak: 30000 + 10000 gives
// 32767, where a 16-bit sum would wrap to a negative value.
Sint16 Add(Sint16 out, float v) {
  const long sum = out + std::lround(v * 32767.0f);
  return static_cast<Sint16>(std::clamp(sum, -32768L, 32767L));
}
}  // namespace

bool MusicMix::Supports(SDL_AudioFormat format) {
  return format == AUDIO_S16SYS || format == AUDIO_F32SYS;
}

void MusicMix::SetOutput(SDL_AudioFormat format, int channels, int rate) {
  std::lock_guard lock(mutex_);
  format_ = format;
  channels_ = channels;
  // At 48000 Hz a full ramp takes 720 frames, a step of 1/720; the floor of one frame keeps a zero
  // rate from dividing by zero.
  rampStep_ = 1.0f / std::max(1.0f, kRampSeconds * static_cast<float>(rate));
}

void MusicMix::Start(std::shared_ptr<const std::vector<float>> samples, float volume) {
  std::lock_guard lock(mutex_);
  samples_ = std::move(samples);
  position_ = 0;
  level_ = 0;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  paused_ = false;
}

void MusicMix::Pause() {
  std::lock_guard lock(mutex_);
  paused_ = true;
}

void MusicMix::Resume() {
  std::lock_guard lock(mutex_);
  paused_ = false;
}

void MusicMix::Stop() {
  std::lock_guard lock(mutex_);
  samples_.reset();
  position_ = 0;
  level_ = 0;
  paused_ = true;
}

void MusicMix::SetVolume(float volume) {
  std::lock_guard lock(mutex_);
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void MusicMix::Suspend(bool suspended) {
  std::lock_guard lock(mutex_);
  suspended_ = suspended;
}

std::size_t MusicMix::Position() const {
  std::lock_guard lock(mutex_);
  return position_;
}

void MusicMix::MixInto(std::uint8_t* stream, int len) {
  std::lock_guard lock(mutex_);
  if (!samples_ || samples_->empty() || channels_ <= 0 || len <= 0) return;
  const auto bytes = static_cast<std::size_t>(len);
  const auto channels = static_cast<std::size_t>(channels_);
  if (format_ == AUDIO_S16SYS)
    Mix(reinterpret_cast<Sint16*>(stream), bytes / (sizeof(Sint16) * channels));
  else if (format_ == AUDIO_F32SYS)
    Mix(reinterpret_cast<float*>(stream), bytes / (sizeof(float) * channels));
}

template <class Sample>
void MusicMix::Mix(Sample* out, std::size_t frames) {
  const std::vector<float>& clip = *samples_;
  const bool silent = paused_ || suspended_;
  for (std::size_t f = 0; f < frames; ++f) {
    const float target = silent ? 0.0f : volume_;
    if (level_ < target)
      level_ = std::min(target, level_ + rampStep_);
    else if (level_ > target)
      level_ = std::max(target, level_ - rampStep_);
    // Faded out and paused: the place is held until the music plays on.
    if (silent && level_ <= 0) return;
    const float v = clip[position_] * level_;
    // The wrap keeps the index inside the clip. It still advances during a fade-out, so resumed
    // music continues from where the fade ended.
    position_ = position_ + 1 == clip.size() ? 0 : position_ + 1;
    for (int c = 0; c < channels_; ++c, ++out) *out = Add(*out, v);
  }
}

}  // namespace engine::sdl
