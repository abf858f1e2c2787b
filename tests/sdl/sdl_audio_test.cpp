#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "sdl/sdl_test_support.h"

namespace engine::sdl {
namespace {

std::vector<Sint16> AsS16(const std::vector<std::uint8_t>& bytes) {
  std::vector<Sint16> out(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

TEST(ToDeviceSamples, ClipsAndSpreadsMonoSamplesOverTheDeviceChannels) {
  const std::vector<float> mono = {
      0.0f, 0.5f, 1.0f, -1.0f, 3.0f, -7.0f, std::numeric_limits<float>::quiet_NaN()};
  const auto s16 = AsS16(ToDeviceSamples(mono, 44100, AUDIO_S16SYS, 2));
  ASSERT_EQ(s16.size(), mono.size() * 2);
  const int expected[] = {0, 16383, 32767, -32767, 32767, -32767, 0};
  for (std::size_t i = 0; i < mono.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(s16[i * 2], expected[i], 2);  // overshoots clip instead of wrapping around
    EXPECT_EQ(s16[i * 2 + 1], s16[i * 2]);
  }

  const auto u8 = ToDeviceSamples({0.0f, 1.0f, -1.0f}, 22050, AUDIO_U8, 1);
  ASSERT_EQ(u8.size(), 3u);
  EXPECT_NEAR(u8[0], 128, 1);
  EXPECT_GE(u8[1], 254);
  EXPECT_LE(u8[2], 1);

  EXPECT_TRUE(ToDeviceSamples({}, 44100, AUDIO_S16SYS, 2).empty());
}

TEST(SdlAudio, PlaysRegisteredClipsAndRunsSilentWithoutADevice) {
  sdltest::UseHeadlessDrivers();
  Sounds::Register("SdlTest/tone", [](int rate) {
    std::vector<float> s(static_cast<std::size_t>(rate / 2));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(i * 0.05f);
    return s;
  });
  {
    LogCapture log;
    SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    EXPECT_GT(audio.SampleRate(), 0);
    audio.Play("SdlTest/tone", 0.7f);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.Play("SdlTest/tone", 0.0f);  // silent plays take no channel
    EXPECT_EQ(Mix_Playing(-1), 1);
    // More plays than channels reuse the oldest instead of failing.
    for (int i = 0; i < SdlAudio::kChannels + 4; ++i) audio.Play("SdlTest/tone", 1.0f);
    EXPECT_EQ(Mix_Playing(-1), SdlAudio::kChannels);

    // The music mixes in the device's own thread meanwhile.
    audio.PlayMusic("SdlTest/tone", 0.3f);
    SDL_Delay(60);
    audio.PauseMusic();
    audio.ResumeMusic();
    audio.SetMusicVolume(0.5f);
    SDL_Delay(30);
    audio.StopMusic();

    audio.Play("SdlTest/none", 1.0f);
    audio.Play("SdlTest/none", 1.0f);
    audio.PlayMusic("SdlTest/none", 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Sound not found: SdlTest/none"), 1u);
  }
  {
    // No device at all: one warning, and playing is harmless.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    SdlAudio audio;
    EXPECT_FALSE(audio.Open());
    audio.Play("SdlTest/tone", 1.0f);
    EXPECT_EQ(log.Lines().size(), 1u);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
}

// Frames of interleaved 16-bit stereo, both channels holding the same value.
std::vector<Sint16> Frames(int count, Sint16 value) {
  return std::vector<Sint16>(static_cast<std::size_t>(count) * 2, value);
}
void MixFrames(MusicMix& music, std::vector<Sint16>& out) {
  music.MixInto(reinterpret_cast<std::uint8_t*>(out.data()),
                static_cast<int>(out.size() * sizeof(Sint16)));
}

TEST(MusicMix, LoopsRampsPausesInPlaceAndPlaysOnFromThere) {
  // At 1000 frames a second the level ramps over 15 frames.
  MusicMix music;
  music.SetOutput(AUDIO_S16SYS, 2, 1000);
  std::vector<float> clip(10);
  for (std::size_t i = 0; i < clip.size(); ++i) clip[i] = 0.05f * static_cast<float>(i + 1);
  const auto expect = [&](const std::vector<Sint16>& out, int frame, float value, Sint16 base) {
    SCOPED_TRACE(frame);
    const long want = base + std::lround(value * 32767.0f);
    EXPECT_NEAR(out[frame * 2], want, 1);
    EXPECT_EQ(out[frame * 2 + 1], out[frame * 2]);
  };

  auto out = Frames(30, 100);  // the short clips' mix, which the music is added to
  MixFrames(music, out);
  for (int f = 0; f < 30; ++f) expect(out, f, 0.0f, 100);  // nothing started: left as it was

  music.Start(std::make_shared<const std::vector<float>>(clip), 1.0f);
  MixFrames(music, out);
  expect(out, 0, clip[0] / 15, 100);  // ramping in from silence: no click at the start
  for (int f = 15; f < 30; ++f) expect(out, f, clip[f % 10], 100);  // looped twice and more
  EXPECT_EQ(music.Position(), 0u);

  music.Pause();
  out = Frames(40, 0);
  MixFrames(music, out);
  expect(out, 0, clip[0] * 14 / 15, 0);  // fading out, not cut off
  for (int f = 15; f < 40; ++f) expect(out, f, 0.0f, 0);
  const std::size_t held = music.Position();
  EXPECT_EQ(held, 5u);  // 15 frames of fade, then the place is held
  out = Frames(20, 0);
  MixFrames(music, out);
  EXPECT_EQ(music.Position(), held);

  music.Resume();
  music.SetVolume(0.5f);
  out = Frames(20, 0);
  MixFrames(music, out);
  expect(out, 0, clip[held] / 15, 0);  // on from where it was
  for (int f = 8; f < 20; ++f) expect(out, f, 0.5f * clip[(held + f) % 10], 0);

  // Loud shorts clips under the music saturate instead of wrapping around.
  out = Frames(4, 32000);
  MixFrames(music, out);
  EXPECT_EQ(out[0], 32767);

  music.Stop();
  out = Frames(4, 7);
  MixFrames(music, out);
  EXPECT_EQ(out, Frames(4, 7));
}

TEST(MusicMix, MixesIntoFloatOutputAndLeavesOtherFormatsAlone) {
  EXPECT_TRUE(MusicMix::Supports(AUDIO_F32SYS));
  EXPECT_FALSE(MusicMix::Supports(AUDIO_U8));
  MusicMix music;
  music.SetOutput(AUDIO_F32SYS, 1, 1000);
  music.Start(std::make_shared<const std::vector<float>>(std::vector<float>{0.6f, -0.6f}), 1.0f);
  std::vector<float> out(40, 0.5f);
  music.MixInto(reinterpret_cast<std::uint8_t*>(out.data()),
                static_cast<int>(out.size() * sizeof(float)));
  EXPECT_FLOAT_EQ(out[38], 1.0f);  // 0.5 + 0.6, clipped
  EXPECT_NEAR(out[39], -0.1f, 1e-6f);

  // In the background it fades out and holds its place; back, it goes on from there.
  const auto mix = [&](std::vector<float>& into) {
    music.MixInto(reinterpret_cast<std::uint8_t*>(into.data()),
                  static_cast<int>(into.size() * sizeof(float)));
  };
  music.Suspend(true);
  out.assign(40, 0.0f);
  mix(out);
  EXPECT_EQ(out[39], 0.0f);
  const std::size_t held = music.Position();
  mix(out);
  EXPECT_EQ(music.Position(), held);
  music.Suspend(false);
  out.assign(40, 0.0f);
  mix(out);
  EXPECT_NEAR(out[0], (held == 0 ? 0.6f : -0.6f) / 15, 1e-6f);
  EXPECT_NEAR(std::abs(out[39]), 0.6f, 1e-6f);
}

}  // namespace
}  // namespace engine::sdl
