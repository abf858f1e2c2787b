/*
 * Plays named sounds through SDL_mixer: short clips on its channels, music through a hook that
 * adds to the mixed output. Open learns the device's rate, format and channel count, which shape
 * every later conversion. Clips are converted on first use and kept in clips_ until their samples
 * change or Close frees them. Until Open has succeeded, the playing calls do nothing.
 */
#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine::sdl {

std::vector<std::uint8_t> ToDeviceSamples(const std::vector<float>& mono, int rate,
                                          SDL_AudioFormat format, int channels) {
  if (mono.empty() || rate <= 0 || channels <= 0) return {};
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, rate, format, static_cast<Uint8>(channels), rate) <
      0)
    return {};
  const std::size_t inBytes = mono.size() * sizeof(float);
  // SDL counts bytes in an int, so the enlarged buffer has to fit one.
  if (inBytes > static_cast<std::size_t>(INT32_MAX / std::max(1, cvt.len_mult))) return {};
  // SDL converts in place, so the buffer needs room for the largest intermediate step. At an
  // unchanged rate, 1000 mono floats enter as 4000 bytes and leave as 4000 bytes of 16-bit stereo.
  std::vector<std::uint8_t> buffer(inBytes * static_cast<std::size_t>(cvt.len_mult));
  for (std::size_t i = 0; i < mono.size(); ++i) {
    // Synthesised sounds may overshoot; integer formats would wrap around instead of clipping.
    const float s = std::isfinite(mono[i]) ? std::clamp(mono[i], -1.0f, 1.0f) : 0.0f;
    std::memcpy(buffer.data() + i * sizeof(float), &s, sizeof(float));
  }
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(inBytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return {};
  buffer.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  return buffer;
}

SdlAudio::~SdlAudio() {
  Close();
}

bool SdlAudio::Open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio device, running silent: ") + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("No audio device, running silent: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate_, &format, &channels_) == 0) {
    Log::Warning(std::string("No audio device, running silent: ") + Mix_GetError());
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  format_ = format;
  Mix_AllocateChannels(kChannels);
  if (MusicMix::Supports(format_)) {
    // Set before the hook is installed, because the audio thread may call MixInto at once.
    music_.SetOutput(format_, channels_, rate_);
    Mix_SetPostMix([](void* music, Uint8* stream,
                      int len) { static_cast<MusicMix*>(music)->MixInto(stream, len); },
                   &music_);
  } else {
    Log::Warning("No music: the audio device's sample format is neither 16-bit nor float");
  }
  open_ = true;
  return true;
}

void SdlAudio::Free(Clip& clip) {
  // Mix_FreeChunk halts the channels still playing it before the bytes go.
  if (clip.chunk) Mix_FreeChunk(clip.chunk);
  clip.chunk = nullptr;
  clip.bytes.clear();
}

void SdlAudio::Close() {
  if (!open_) return;
  // The hook goes first so that the audio thread no longer reaches music_, and the chunks are
  // freed while the mixer is still open.
  Mix_SetPostMix(nullptr, nullptr);
  music_.Stop();
  Mix_HaltChannel(-1);
  for (auto& [name, clip] : clips_) Free(clip);
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

std::shared_ptr<const std::vector<float>> SdlAudio::SamplesFor(const std::string& name) {
  auto samples = Sounds::Samples(name, rate_);
  // insert tells whether the name is new, so a missing sound is reported once and not at each
  // play.
  if (!samples && reportedMissing_.insert(name).second) Log::Warning("Sound not found: " + name);
  return samples;
}

// Converts a clip or returns the chunk kept from before. The chunk points into clip.bytes without
// copying, so the bytes must stay put while it exists. A failed conversion leaves a null chunk
// with its source recorded, so it is not tried again until the samples change.
Mix_Chunk* SdlAudio::ChunkFor(const std::string& name) {
  const auto samples = SamplesFor(name);
  if (!samples) return nullptr;
  Clip& clip = clips_[name];
  // A clip registered again synthesises new samples; the old chunk is replaced.
  if (clip.source == samples) return clip.chunk;
  Free(clip);
  clip.source = samples;
  clip.bytes = ToDeviceSamples(*samples, rate_, format_, channels_);
  if (!clip.bytes.empty())
    clip.chunk = Mix_QuickLoad_RAW(clip.bytes.data(), static_cast<Uint32>(clip.bytes.size()));
  return clip.chunk;
}

void SdlAudio::Play(const std::string& clip, float volume) {
  if (!open_ || !(volume > 0)) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  // The volume goes on the channel before it starts, so no sample plays at the previous one.
  int channel = Mix_GroupAvailable(-1);
  // With every channel busy, the sound that has played longest gives way.
  if (channel < 0) channel = Mix_GroupOldest(-1);
  if (channel < 0) return;
  Mix_Volume(channel, static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME)));
  Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::Suspend(bool suspended) {
  if (!open_) return;
  music_.Suspend(suspended);
  suspended ? Mix_Pause(-1) : Mix_Resume(-1);
}

void SdlAudio::PlayMusic(const std::string& clip, float volume) {
  if (!open_) return;
  // An unknown clip stops the music already playing instead of leaving it on.
  if (auto samples = SamplesFor(clip))
    music_.Start(std::move(samples), volume);
  else
    music_.Stop();
}

}  // namespace engine::sdl
