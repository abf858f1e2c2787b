/*
 * Maps one player's calls onto the shared music channel under its own owner id. Playing and paused
 * are read from the channel, not stored here, so losing the channel makes both false.
 */
#include "engine/ui/music_player.h"

namespace engine {

void MusicPlayer::OnWake() {
  if (playOnWake_) Play();
}

void MusicPlayer::SetVolume(float volume) {
  volume_ = volume;
  Music::SetVolume(id_, volume);
}

void MusicPlayer::Play() {
  if (clip_.empty() || IsPlaying()) return;
  if (IsPaused())
    Music::Resume(id_);
  else
    Music::Start(id_, clip_, volume_);
}

void MusicPlayer::Pause() {
  Music::Pause(id_);
}

void MusicPlayer::Stop() {
  Music::Stop(id_);
}

bool MusicPlayer::IsPlaying() const {
  return HoldsChannel() && !Music::Now().paused;
}

bool MusicPlayer::IsPaused() const {
  return HoldsChannel() && Music::Now().paused;
}

}  // namespace engine
