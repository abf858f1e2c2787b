/*
 * Keeps one process-wide store of clip synthesisers with the samples rendered from them, and
 * passes play and music commands to the current engine's audio device if there is one. Samples are
 * rendered at the first request for a name and rate, then shared. A music command changes the
 * single status record before it reaches the device, so the record holds without a device and can
 * be replayed to one that opens later. The store has a mutex; the music record has none.
 */
#include "engine/core/audio.h"

#include <map>
#include <mutex>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
struct Bank {
  std::mutex mutex;
  std::map<std::string, SoundSynth, std::less<>> synths;
  std::map<std::pair<std::string, int>, std::shared_ptr<const std::vector<float>>> cache;
  std::vector<std::string> played;
};
Bank& TheBank() {
  static Bank b;
  return b;
}
}  // namespace

void Sounds::Register(const std::string& name, SoundSynth synth) {
  Bank& b = TheBank();
  std::lock_guard lock(b.mutex);
  b.synths[name] = std::move(synth);
  // Samples rendered by a replaced synth are dropped at every rate; callers still holding them
  // keep theirs through the shared pointer.
  std::erase_if(b.cache, [&](const auto& kv) { return kv.first.first == name; });
}

bool Sounds::Exists(const std::string& name) {
  Bank& b = TheBank();
  std::lock_guard lock(b.mutex);
  return b.synths.contains(name);
}

std::shared_ptr<const std::vector<float>> Sounds::Samples(const std::string& name, int sampleRate) {
  Bank& b = TheBank();
  std::lock_guard lock(b.mutex);
  const auto key = std::make_pair(name, sampleRate);
  if (auto it = b.cache.find(key); it != b.cache.end()) return it->second;
  auto synth = b.synths.find(name);
  if (synth == b.synths.end()) return nullptr;
  // Rendering happens under the lock, so a second caller for the same key waits and then finds the
  // cached result. The mutex is not recursive: a synth must not call back into Sounds or
  // Audio::Play.
  auto samples = std::make_shared<const std::vector<float>>(synth->second(sampleRate));
  b.cache[key] = samples;
  return samples;
}

void Audio::Play(const std::string& clip, float volume) {
  {
    // The inner block releases the mutex before the device is called, so a device may ask for
    // Samples from within Play.
    Bank& b = TheBank();
    std::lock_guard lock(b.mutex);
    b.played.push_back(clip);
    // Bounds the history: the 4097th entry drops the oldest 2048 and leaves 2049.
    if (b.played.size() > 4096) b.played.erase(b.played.begin(), b.played.begin() + 2048);
  }
  Engine* e = Engine::TryCurrent();
  if (e && e->GetAudio() && volume > 0.0f) e->GetAudio()->Play(clip, volume);
}

const std::vector<std::string>& Audio::Played() {
  return TheBank().played;
}

void Audio::ClearPlayed() {
  Bank& b = TheBank();
  std::lock_guard lock(b.mutex);
  b.played.clear();
}

namespace {
// Touched on the main thread only.
Music::Status& Channel() {
  static Music::Status status;
  return status;
}
AudioDevice* Device() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetAudio() : nullptr;
}
}  // namespace

void Music::Start(std::uint64_t owner, const std::string& clip, float volume) {
  Status& c = Channel();
  c.owner = owner;
  c.clip = clip;
  c.volume = volume;
  c.paused = false;
  ++c.starts;
  if (AudioDevice* d = Device()) d->PlayMusic(clip, volume);
}

void Music::Pause(std::uint64_t owner) {
  Status& c = Channel();
  // Owner 0 marks an idle channel, so without this test a caller passing 0 would match it.
  if (owner == 0 || c.owner != owner || c.paused) return;
  c.paused = true;
  if (AudioDevice* d = Device()) d->PauseMusic();
}

void Music::Resume(std::uint64_t owner) {
  Status& c = Channel();
  if (owner == 0 || c.owner != owner || !c.paused) return;
  c.paused = false;
  if (AudioDevice* d = Device()) d->ResumeMusic();
}

void Music::Stop(std::uint64_t owner) {
  Status& c = Channel();
  if (owner == 0 || c.owner != owner) return;
  // The count of starts outlives the reset of everything else.
  const int starts = c.starts;
  c = Status{};
  c.starts = starts;
  if (AudioDevice* d = Device()) d->StopMusic();
}

void Music::SetVolume(std::uint64_t owner, float volume) {
  Status& c = Channel();
  if (owner == 0 || c.owner != owner) return;
  c.volume = volume;
  if (AudioDevice* d = Device()) d->SetMusicVolume(volume);
}

const Music::Status& Music::Now() {
  return Channel();
}

void Music::TakeUp(AudioDevice& device) {
  const Status& c = Channel();
  if (c.owner == 0 || c.clip.empty()) return;
  device.PlayMusic(c.clip, c.volume);
  if (c.paused) device.PauseMusic();
}

std::uint64_t Music::NewOwner() {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace engine
