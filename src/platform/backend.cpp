/*
 * Carries a backend through one run. Start opens the platform and swaps its renderer and sound
 * device into the engine, Frame advances the game one step at a time, and Finish takes the
 * screenshot, puts the engine's previous devices back and closes the platform. The open_ flag
 * links the three: Frame refuses to run without it, and Finish tears down only what was opened.
 */
#include "platform/backend.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "engine/core/app_info.h"
#include "engine/core/audio.h"
#include "engine/core/log.h"
#include "engine/io/image.h"

namespace engine {

int Backend::Run(Engine& engine, const RunOptions& options) {
  BackendRun run(*this, engine, options);
  if (run.Start())
    while (run.Frame()) {
    }
  return run.Finish();
}

BackendRun::BackendRun(Backend& backend, Engine& engine, RunOptions options)
    : backend_(backend), engine_(engine), options_(std::move(options)) {}

BackendRun::~BackendRun() {
  if (open_) Finish();
}

bool BackendRun::Start() {
  opened_ = std::chrono::steady_clock::now();
  if (!backend_.Open(engine_, options_)) {
    failed_ = true;
    return false;
  }
  open_ = true;
  FollowWindow();
  previousRenderer_ = engine_.GetRenderer();
  previousAudio_ = engine_.GetAudio();
  if (Renderer* renderer = backend_.FrameRenderer()) engine_.SetRenderer(renderer);
  if (AudioDevice* audio = backend_.SoundDevice()) {
    engine_.SetAudio(audio);
    soundAttached_ = true;
  }
  return true;
}

bool BackendRun::Frame() {
  // A negative budget never ends the run. With frames = 3, the calls that find framesRun_ at 0, 1
  // and 2 run, and the fourth returns false.
  if (!open_ || (options_.frames >= 0 && framesRun_ >= options_.frames)) return false;
  if (AppInfo::QuitRequested()) return false;
  if (!backend_.PumpEvents(engine_)) return false;
  if (!soundAttached_)
    if (AudioDevice* audio = backend_.SoundDevice()) {
      engine_.SetAudio(audio);
      Music::TakeUp(*audio);
      soundAttached_ = true;
    }
  // Comes before RunFrame so that a window resized by the events just pumped is drawn at its new
  // size.
  FollowWindow();
  engine_.RunFrame(static_cast<float>(backend_.FrameSeconds()));
  if (!shown_ && engine_.LastFrameDrawn()) {
    // How long a start takes to show something, for whoever looks after start-up times.
    shown_ = true;
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - opened_;
    char line[96];
    std::snprintf(line, sizeof line, "First frame shown %.3f s after the window was asked for",
                  waited.count());
    Log::Info(line);
  }
  backend_.EndFrame();
  ++framesRun_;
  return true;
}

void BackendRun::FollowWindow() {
  const Vec2 pixels = backend_.WindowPixels();
  engine_.GetScreen().Fit(pixels, backend_.SafeInsets(), backend_.PixelsPerPoint());
}

int BackendRun::Finish() {
  if (!open_) return failed_ ? 1 : 0;
  int exitCode = 0;
  // Must come before the renderer is swapped back and the backend closed, because the capture may
  // need the backend's renderer.
  if (!options_.screenshot.empty() && !SaveScreenshot(engine_, options_.screenshot)) exitCode = 1;
  engine_.SetRenderer(previousRenderer_);
  engine_.SetAudio(previousAudio_);
  open_ = false;
  backend_.Close();
  return exitCode;
}

bool SaveScreenshot(const Engine& engine, const std::string& path) {
  const auto shot = engine.CaptureScreen();
  if (shot && WriteFile(path, EncodePng(*shot))) return true;
  Log::Error("Could not write the screenshot " + path);
  return false;
}

}  // namespace engine
