// A music player: a looping source of one clip on the music channel. It plays when it wakes
// (unless told not to), pauses keeping its place, plays on from there, and stops when destroyed.
// Only one player holds the channel; a player whose music another one took over reads stopped.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/audio.h"
#include "engine/core/component.h"

namespace engine {

class MusicPlayer : public Component {
 public:
  explicit MusicPlayer(std::string clip, float volume = 1.0f, bool playOnWake = true)
      : clip_(std::move(clip)), volume_(volume), playOnWake_(playOnWake) {}

  const std::string& Clip() const { return clip_; }
  float Volume() const { return volume_; }
  void SetVolume(float volume);

  // From the beginning when stopped; paused music plays on from where it was paused.
  void Play();
  void Pause();
  void Stop();
  bool IsPlaying() const;
  bool IsPaused() const;

 protected:
  void OnWake() override;
  void OnDestroyed() override { Stop(); }

 private:
  bool HoldsChannel() const { return Music::Now().owner == id_; }

  std::string clip_;
  float volume_;
  bool playOnWake_;
  std::uint64_t id_ = Music::NewOwner();
};

}  // namespace engine
