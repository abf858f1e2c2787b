// The engine's audio device on SDL2_mixer: each clip's synthesised samples are converted once to
// the device's format and mixed on free channels; the music loops on top of them (MusicMix).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "platform/sdl/music_mix.h"

namespace engine::sdl {

// Mono float samples (clamped to [-1, 1]) as interleaved samples of the given format and
// channel count at the same rate; empty when SDL cannot convert to that format.
std::vector<std::uint8_t> ToDeviceSamples(const std::vector<float>& mono, int rate,
                                          SDL_AudioFormat format, int channels);

class SdlAudio final : public AudioDevice {
 public:
  static constexpr int kChannels = 16;

  SdlAudio() = default;
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default output; false, after one warning, when there is none (the game then
  // runs silent).
  bool Open();
  void Close();
  bool IsOpen() const { return open_; }
  int SampleRate() const { return rate_; }

  void Play(const std::string& clip, float volume) override;
  void PlayMusic(const std::string& clip, float volume) override;
  void PauseMusic() override { music_.Pause(); }
  void ResumeMusic() override { music_.Resume(); }
  void StopMusic() override { music_.Stop(); }
  void SetMusicVolume(float volume) override { music_.SetVolume(volume); }
  void Suspend(bool suspended) override;

 private:
  struct Clip {
    std::shared_ptr<const std::vector<float>> source;  // what the chunk was made from
    std::vector<std::uint8_t> bytes;                   // owned here; the chunk points into it
    Mix_Chunk* chunk = nullptr;
  };
  std::shared_ptr<const std::vector<float>> SamplesFor(const std::string& name);
  Mix_Chunk* ChunkFor(const std::string& name);
  void Free(Clip& clip);

  bool open_ = false;
  int rate_ = 0;
  SDL_AudioFormat format_ = 0;
  int channels_ = 0;
  std::map<std::string, Clip> clips_;
  std::set<std::string> reportedMissing_;
  MusicMix music_;
};

}  // namespace engine::sdl
