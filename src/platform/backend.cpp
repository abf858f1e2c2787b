#include "platform/backend.h"

#include <utility>

#include "engine/core/app_info.h"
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
  if (!backend_.Open(engine_, options_)) {
    failed_ = true;
    return false;
  }
  open_ = true;
  engine_.GetScreen().window = backend_.WindowPixels();
  previousRenderer_ = engine_.GetRenderer();
  previousAudio_ = engine_.GetAudio();
  if (Renderer* renderer = backend_.FrameRenderer()) engine_.SetRenderer(renderer);
  if (AudioDevice* audio = backend_.SoundDevice()) engine_.SetAudio(audio);
  return true;
}

bool BackendRun::Frame() {
  if (!open_ || (options_.frames >= 0 && framesRun_ >= options_.frames)) return false;
  if (AppInfo::QuitRequested()) return false;
  if (!backend_.PumpEvents(engine_)) return false;
  engine_.GetScreen().window = backend_.WindowPixels();
  engine_.RunFrame(static_cast<float>(backend_.FrameSeconds()));
  backend_.EndFrame();
  ++framesRun_;
  return true;
}

int BackendRun::Finish() {
  if (!open_) return failed_ ? 1 : 0;
  int exitCode = 0;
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
