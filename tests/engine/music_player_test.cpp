// The music channel: a music player plays when it wakes, pauses keeping its place, plays on
// from there, and gives the channel up when destroyed; the device hears exactly that.
#include "engine/ui/music_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace engine;

namespace {

class RecordingDevice final : public AudioDevice {
 public:
  std::vector<std::string> calls;
  void Play(const std::string& clip, float) override { calls.push_back("play " + clip); }
  void PlayMusic(const std::string& clip, float volume) override {
    calls.push_back("music " + clip + " " + std::to_string(volume).substr(0, 4));
  }
  void PauseMusic() override { calls.push_back("pause"); }
  void ResumeMusic() override { calls.push_back("resume"); }
  void StopMusic() override { calls.push_back("stop"); }
  void SetMusicVolume(float volume) override {
    calls.push_back("volume " + std::to_string(volume).substr(0, 4));
  }
  void Suspend(bool suspended) override { calls.push_back(suspended ? "suspend" : "wake"); }
};

using Calls = std::vector<std::string>;

class MusicPlayerTest : public ::testing::Test {
 protected:
  MusicPlayerTest() { engine.SetAudio(&device); }
  ~MusicPlayerTest() override { engine.SetAudio(nullptr); }

  MusicPlayer& Make(const std::string& clip, bool playOnWake = true) {
    return engine.CreateRoot(clip).AddComponent<MusicPlayer>(clip, 0.5f, playOnWake);
  }

  RecordingDevice device;
  Engine engine;
};

TEST_F(MusicPlayerTest, PlaysOnWakePausesInPlaceAndPlaysOnFromThere) {
  const int startsBefore = Music::Now().starts;
  MusicPlayer& music = Make("Loop");
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(Music::Now().clip, "Loop");

  music.Pause();
  music.Pause();  // already paused: nothing more reaches the device
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(music.IsPaused());
  music.Play();
  music.Play();  // already playing
  EXPECT_TRUE(music.IsPlaying());
  music.SetVolume(0.25f);
  EXPECT_EQ(Music::Now().starts, startsBefore + 1) << "resuming is no new start";
  // In the background the device holds everything still; the game's music stays as it was.
  engine.SetPaused(true);
  engine.SetPaused(false);
  EXPECT_TRUE(music.IsPlaying());

  music.GetNode().Destroy();
  EXPECT_EQ(Music::Now().owner, 0u);
  EXPECT_EQ(device.calls, (Calls{"music Loop 0.50", "pause", "resume", "volume 0.25", "suspend",
                                 "wake", "stop"}));
}

TEST_F(MusicPlayerTest, ANewPlayerTakesTheChannelAndTheOldOneCanNoLongerTouchIt) {
  MusicPlayer& quiet = Make("Quiet", false);
  EXPECT_FALSE(quiet.IsPlaying());
  EXPECT_TRUE(device.calls.empty()) << "a player told not to play on wake stays silent";

  MusicPlayer& first = Make("First");
  MusicPlayer& second = Make("Second");
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_FALSE(first.IsPaused());
  EXPECT_TRUE(second.IsPlaying());

  first.Pause();
  first.SetVolume(0.1f);
  first.GetNode().Destroy();  // no longer the owner: the second plays on
  EXPECT_TRUE(second.IsPlaying());
  // A player that plays from stopped starts its clip over and takes the channel.
  MusicPlayer& third = Make("Third", false);
  third.Play();
  EXPECT_FALSE(second.IsPlaying());
  EXPECT_EQ(device.calls, (Calls{"music First 0.50", "music Second 0.50", "music Third 0.50"}));
}

}  // namespace
