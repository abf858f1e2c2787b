// Sounds through the page's Web Audio context: each clip is synthesised once at the context's
// rate and kept on the page as an audio buffer.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/audio.h"

namespace engine::web {

class WebAudio final : public AudioDevice {
 public:
  // False (and one warning) when the browser has no Web Audio.
  bool Open();
  void Play(const std::string& clip, float volume) override;

 private:
  int rate_ = 0;
  int nextId_ = 1;
  std::unordered_map<std::string, int> clips_;  // 0: the clip does not exist
};

}  // namespace engine::web
