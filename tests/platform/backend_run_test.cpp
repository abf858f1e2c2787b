#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/app_info.h"
#include "engine/core/audio.h"
#include "engine/core/log.h"
#include "platform/backend.h"

namespace engine {
namespace {

// A backend that writes down the calls the run makes and can refuse to open or ask to quit.
class RecordingBackend final : public Backend {
 public:
  bool openFails = false;
  int quitAtPump = -1;  // the pump (from 1) that reports a closed window
  int soundAtPump = 0;  // the pump from which the device is there (0: from the start)
  std::vector<std::string> calls;

  bool Open(Engine&, const RunOptions&) override {
    calls.push_back("Open");
    return !openFails;
  }
  Renderer* FrameRenderer() override { return nullptr; }
  AudioDevice* SoundDevice() override { return pumps_ >= soundAtPump ? &audio_ : nullptr; }
  const std::vector<std::string>& Music() const { return audio_.music; }
  bool PumpEvents(Engine&) override {
    calls.push_back("Pump");
    return ++pumps_ != quitAtPump;
  }
  Vec2 WindowPixels() override { return {300, 600}; }
  double FrameSeconds() override {
    calls.push_back("Frame");
    return 0.25;
  }
  void EndFrame() override { calls.push_back("End"); }
  void Close() override { calls.push_back("Close"); }

 private:
  struct Silent final : AudioDevice {
    std::vector<std::string> music;
    void Play(const std::string&, float) override {}
    void PlayMusic(const std::string& clip, float) override { music.push_back("play " + clip); }
    void PauseMusic() override { music.push_back("pause"); }
  } audio_;
  int pumps_ = 0;
};

using Calls = std::vector<std::string>;

TEST(BackendRun, RunsTheFrameBudgetThenSavesAndClosesWithTheEngineAsItWas) {
  Engine engine;
  RecordingBackend backend;
  RunOptions options;
  options.frames = 2;
  options.screenshot = ::testing::TempDir() + "backend_run_" + std::to_string(::getpid()) + ".png";
  EXPECT_EQ(backend.Run(engine, options), 0);
  EXPECT_EQ(backend.calls,
            (Calls{"Open", "Pump", "Frame", "End", "Pump", "Frame", "End", "Close"}));
  EXPECT_DOUBLE_EQ(engine.GetClock().now, 0.5);
  EXPECT_EQ(engine.GetScreen().window.x, 300);
  EXPECT_EQ(engine.GetAudio(), nullptr) << "the backend's device is handed back";
  EXPECT_EQ(std::remove(options.screenshot.c_str()), 0) << "the screenshot was written";
}

// A device that opens once the first frame is shown takes up the music the first frame started,
// paused as it was, and no music the game stopped.
TEST(BackendRun, ASoundDeviceThatComesLateTakesUpTheMusic) {
  for (const bool paused : {false, true}) {
    Engine engine;
    RecordingBackend backend;
    backend.soundAtPump = 2;
    const std::uint64_t owner = Music::NewOwner();
    Music::Start(owner, "Late/music", 0.5f);
    if (paused) Music::Pause(owner);
    RunOptions options;
    options.frames = 3;
    EXPECT_EQ(backend.Run(engine, options), 0);
    EXPECT_EQ(backend.Music(),
              paused ? (Calls{"play Late/music", "pause"}) : (Calls{"play Late/music"}));
    Music::Stop(owner);
  }
  Engine engine;
  RecordingBackend backend;
  backend.soundAtPump = 2;
  RunOptions options;
  options.frames = 2;
  EXPECT_EQ(backend.Run(engine, options), 0);
  EXPECT_TRUE(backend.Music().empty());
}

TEST(BackendRun, StopsWhenThePlatformOrTheGameQuits) {
  {
    Engine engine;
    RecordingBackend backend;
    backend.quitAtPump = 2;
    EXPECT_EQ(backend.Run(engine, {}), 0);
    EXPECT_EQ(backend.calls, (Calls{"Open", "Pump", "Frame", "End", "Pump", "Close"}));
  }
  {
    Engine engine;
    RecordingBackend backend;
    AppInfo::Quit();
    EXPECT_EQ(backend.Run(engine, {}), 0);
    AppInfo::ClearQuitRequest();
    EXPECT_EQ(backend.calls, (Calls{"Open", "Close"}));
  }
}

TEST(BackendRun, FailuresGiveExitCodeOne) {
  Log::SetEchoToStandardError(false);
  LogCapture log;
  {
    Engine engine;
    RecordingBackend backend;
    backend.openFails = true;
    EXPECT_EQ(backend.Run(engine, {}), 1);
    EXPECT_EQ(backend.calls, (Calls{"Open"})) << "nothing follows a failed open";
  }
  {
    Engine engine;
    RecordingBackend backend;
    RunOptions options;
    options.frames = 1;
    options.screenshot = ::testing::TempDir() + "no such folder/shot.png";
    EXPECT_EQ(backend.Run(engine, options), 1);
    EXPECT_EQ(backend.calls.back(), "Close");
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Could not write the screenshot " + options.screenshot));
  }
  Log::SetEchoToStandardError(true);
}

}  // namespace
}  // namespace engine
