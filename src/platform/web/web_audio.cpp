#include "platform/web/web_audio.h"

#include <algorithm>

#include "engine/log.h"

extern "C" {
int orvanta_audio_open();
void orvanta_audio_upload(int id, const float* samples, int count, int rate);
void orvanta_audio_play(int id, float volume);
}

namespace engine::web {

bool WebAudio::Open() {
  rate_ = orvanta_audio_open();
  if (rate_ <= 0) Log::Warning("No sound: this browser has no Web Audio");
  return rate_ > 0;
}

void WebAudio::Play(const std::string& clip, float volume) {
  auto found = clips_.find(clip);
  if (found == clips_.end()) {
    int id = 0;
    if (const auto samples = Sounds::Samples(clip, rate_); samples && !samples->empty()) {
      id = nextId_++;
      orvanta_audio_upload(id, samples->data(), static_cast<int>(samples->size()), rate_);
    }
    found = clips_.emplace(clip, id).first;
  }
  if (found->second) orvanta_audio_play(found->second, std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace engine::web
