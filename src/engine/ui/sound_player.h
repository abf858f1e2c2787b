// A sound player: plays its clip (by sound name) at its volume, unless muted.
#pragma once

#include <string>

#include "engine/core/audio.h"
#include "engine/core/component.h"

namespace engine {

class SoundPlayer : public Component {
 public:
  SoundPlayer() = default;
  explicit SoundPlayer(std::string clip, float volume = 1.0f)
      : clip_(std::move(clip)), volume_(volume) {}

  const std::string& Clip() const { return clip_; }
  void SetClip(std::string clip) { clip_ = std::move(clip); }
  float Volume() const { return volume_; }
  void SetVolume(float v) { volume_ = v; }
  bool Mute() const { return mute_; }
  // Checked when a play is asked for, so muting does not stop a sound that has already started.
  void SetMute(bool m) { mute_ = m; }

  void Play() const { PlayClip(clip_); }
  // Plays nothing when muted, when the name is empty or when the component is not enabled on an
  // active node. Play passes the stored clip through the same checks.
  void PlayClip(const std::string& clip) const {
    if (!mute_ && !clip.empty() && EnabledOnActiveNode()) Audio::Play(clip, volume_);
  }

 private:
  std::string clip_;
  float volume_ = 1.0f;
  bool mute_ = false;
};

}  // namespace engine
