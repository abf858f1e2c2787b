#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/log.h"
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

    audio.Play("SdlTest/none", 1.0f);
    audio.Play("SdlTest/none", 1.0f);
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

}  // namespace
}  // namespace engine::sdl
