// Sounds through the page's Web Audio context: each clip is synthesised once at the context's
// rate and kept on the page as an audio buffer; the music loops one of them on a source of its
// own (see web_page.js).
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/audio.h"

namespace engine::web {

class WebAudio final : public AudioDevice {
 public:
  // False (and one warning) when the browser has no Web Audio.
  bool Open();
  void Play(const std::string& clip, float volume) override;
  void PlayMusic(const std::string& clip, float volume) override;
  void PauseMusic() override;
  void ResumeMusic() override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;

 private:
  // The page's buffer of the clip, uploaded on first use; 0 when the clip does not exist.
  int BufferFor(const std::string& clip);

  int rate_ = 0;
  int nextId_ = 1;
  std::unordered_map<std::string, int> clips_;  // 0: the clip does not exist
};

}  // namespace engine::web
