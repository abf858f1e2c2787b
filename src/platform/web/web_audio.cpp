/*
 * Plays clips by integer ids agreed with the page: BufferFor turns a clip name into an id, and the
 * play calls pass that id with a volume clamped to 0..1. Open has to run first, because its rate
 * is the one samples are made at and uploaded with.
 */
#include "platform/web/web_audio.h"

#include <algorithm>

#include "engine/core/log.h"

extern "C" {
int orvanta_audio_open();
void orvanta_audio_upload(int id, const float* samples, int count, int rate);
void orvanta_audio_play(int id, float volume);
void orvanta_music_play(int id, float volume);
void orvanta_music_pause();
void orvanta_music_resume();
void orvanta_music_stop();
void orvanta_music_volume(float volume);
}

namespace engine::web {

bool WebAudio::Open() {
  rate_ = orvanta_audio_open();
  if (rate_ <= 0) Log::Warning("No sound: this browser has no Web Audio");
  return rate_ > 0;
}

int WebAudio::BufferFor(const std::string& clip) {
  auto found = clips_.find(clip);
  if (found == clips_.end()) {
    // A clip without samples is cached as 0 as well, so later plays don't ask for it again. Real
    // ids start at 1 and can't be mistaken for it.
    int id = 0;
    if (const auto samples = Sounds::Samples(clip, rate_); samples && !samples->empty()) {
      id = nextId_++;
      orvanta_audio_upload(id, samples->data(), static_cast<int>(samples->size()), rate_);
    }
    found = clips_.emplace(clip, id).first;
  }
  return found->second;
}

void WebAudio::Play(const std::string& clip, float volume) {
  if (const int id = BufferFor(clip)) orvanta_audio_play(id, std::clamp(volume, 0.0f, 1.0f));
}

void WebAudio::PlayMusic(const std::string& clip, float volume) {
  const int id = BufferFor(clip);
  // Unlike Play, which skips a missing clip silently, this warns and still calls the page, with id
  // 0.
  if (!id) Log::Warning("Sound not found: " + clip);
  orvanta_music_play(id, std::clamp(volume, 0.0f, 1.0f));
}

void WebAudio::PauseMusic() {
  orvanta_music_pause();
}

void WebAudio::ResumeMusic() {
  orvanta_music_resume();
}

void WebAudio::StopMusic() {
  orvanta_music_stop();
}

void WebAudio::SetMusicVolume(float volume) {
  orvanta_music_volume(std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace engine::web
