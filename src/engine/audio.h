// Sounds: short clips synthesised by code and registered by name, played through the backend's
// audio device (the headless device only records what was played).
#pragma once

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
};

class Audio {
 public:
  static void Play(const std::string& clip, float volume = 1.0f);
  // What the headless device played, in order (cleared by ClearPlayed).
  static const std::vector<std::string>& Played();
  static void ClearPlayed();
};

}  // namespace engine
