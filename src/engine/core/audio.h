// Sounds: clips synthesised by code and registered by name, played through the backend's audio
// device. Short clips are fired and forgotten; the music channel loops one clip, can be paused
// and resumed where it stopped, and is mixed under the short clips. Without a device (the
// headless run) nothing sounds, but what was played and what the music channel does are kept
// here for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Mono samples in [-1, 1] at the given rate.
using SoundSynth = std::function<std::vector<float>(int sampleRate)>;

class Sounds {
 public:
  static void Register(const std::string& name, SoundSynth synth);
  static bool Exists(const std::string& name);
  static std::shared_ptr<const std::vector<float>> Samples(const std::string& name, int sampleRate);
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Play(const std::string& clip, float volume) = 0;
  // The music channel. PlayMusic starts the clip from its beginning, looping, in place of any
  // music; paused music keeps its place for ResumeMusic; StopMusic silences and forgets it.
  // A device without music leaves them as they are.
  virtual void PlayMusic(const std::string& /*clip*/, float /*volume*/) {}
  virtual void PauseMusic() {}
  virtual void ResumeMusic() {}
  virtual void StopMusic() {}
  virtual void SetMusicVolume(float /*volume*/) {}
  // The application went to the background (true) or came back: everything that sounds holds
  // still meanwhile, and goes on where it was.
  virtual void Suspend(bool /*suspended*/) {}
};

class Audio {
 public:
  static void Play(const std::string& clip, float volume = 1.0f);
  // What the headless device played, in order (cleared by ClearPlayed).
  static const std::vector<std::string>& Played();
  static void ClearPlayed();
};

// The music channel as the game uses it: one owner at a time (a music player component, by its
// id); commands from anyone but the owner are ignored, and a new start takes the channel over.
class Music {
 public:
  struct Status {
    std::uint64_t owner = 0;  // 0: no music
    std::string clip;
    float volume = 0;
    bool paused = false;
    int starts = 0;  // PlayMusic calls since the process began
  };
  static void Start(std::uint64_t owner, const std::string& clip, float volume);
  static void Pause(std::uint64_t owner);
  static void Resume(std::uint64_t owner);
  static void Stop(std::uint64_t owner);
  static void SetVolume(std::uint64_t owner, float volume);
  static const Status& Now();
  // A device that comes after the music was started (opened once the first frame was shown)
  // takes up the music playing, or paused, at its volume.
  static void TakeUp(AudioDevice& device);
  // A fresh owner id, never 0 and never handed out twice.
  static std::uint64_t NewOwner();
};

}  // namespace engine
