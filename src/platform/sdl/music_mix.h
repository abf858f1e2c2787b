// The music channel of the SDL device: one looping clip added to the mixer's output in the audio
// callback, on top of the short clips. Starting, pausing, resuming and volume changes come from
// the main thread and ramp the level over a few milliseconds, so none of them clicks; paused
// music holds its place. Mono samples go to every output channel.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::sdl {

class MusicMix {
 public:
  // 16-bit and float output; other formats stay silent.
  static bool Supports(SDL_AudioFormat format);
  void SetOutput(SDL_AudioFormat format, int channels, int rate);

  void Start(std::shared_ptr<const std::vector<float>> samples, float volume);
  void Pause();
  void Resume();
  void Stop();
  void SetVolume(float volume);
  // Held silent while the application is in the background, whatever the game asked for.
  void Suspend(bool suspended);

  // Adds the music to len bytes of interleaved output (the audio thread's call).
  void MixInto(std::uint8_t* stream, int len);
  // The next sample of the clip to play.
  std::size_t Position() const;

 private:
  template <class Sample>
  void Mix(Sample* out, std::size_t frames);

  mutable std::mutex mutex_;
  SDL_AudioFormat format_ = 0;
  int channels_ = 0;
  float rampStep_ = 1.0f;  // level change per frame
  std::shared_ptr<const std::vector<float>> samples_;
  std::size_t position_ = 0;
  float level_ = 0;  // what plays now, moving towards the volume (0 while paused)
  float volume_ = 0;
  bool paused_ = true;
  bool suspended_ = false;
};

}  // namespace engine::sdl
