#include "engine/app_info.h"
#include "engine/headless_runner.h"
#include "engine/log.h"
#include "platform/backend.h"

namespace engine {

namespace {

class HeadlessBackend final : public Backend {
 public:
  int Run(Engine& engine, const RunOptions& options) override {
    engine.GetScreen().window = {static_cast<float>(options.windowWidth),
                                 static_cast<float>(options.windowHeight)};
    HeadlessRunner runner(engine);
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
      if (AppInfo::QuitRequested()) break;
      runner.Frame();
    }
    if (!options.screenshot.empty()) {
      const auto shot = engine.CaptureScreen();
      if (!shot || !WriteFile(options.screenshot, EncodePng(*shot))) {
        Log::Error("Could not write the screenshot " + options.screenshot);
        return 1;
      }
    }
    return 0;
  }
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() {
  return std::make_unique<HeadlessBackend>();
}

}  // namespace engine
