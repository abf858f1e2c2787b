// For the screenshot tools: their command line, set-up and run, a tap as a finger gives it from
// inside the running scene, a picture of the screen saved as PNG, and the component that plays
// a tool's script.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/app_info.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/sequence.h"
#include "engine/io/image.h"
#include "engine/services/memory_store.h"
#include "platform/backend.h"
#include "table/scene/placement.h"
#include "widgets/upright_notice.h"

namespace support {

// "TOOL OUT_DIR [--headless] [--size WIDTHxHEIGHT] [--long-name] [--four-colour]"; OUT_DIR is
// made if missing.
struct ScreenToolOptions {
  std::string folder;
  bool headless = false;
  bool longName = false;
  bool fourColour = false;  // the four-colour deck chosen in the player's settings
  int width = 1080, height = 1920;
};

// The options, or nothing once the usage or the fault has been printed. With options the log is
// kept off the terminal and the saves are held in memory, so the pictures never depend on what
// this machine has stored.
inline std::optional<ScreenToolOptions> StartScreenTool(int argc, char** argv, const char* tool) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s OUT_DIR [--headless] [--size WIDTHxHEIGHT] [--long-name] "
                 "[--four-colour]\n",
                 tool);
    return std::nullopt;
  }
  ScreenToolOptions o;
  o.folder = argv[1];
  std::error_code ignored;  // a folder that cannot be made shows as pictures not written
  std::filesystem::create_directories(o.folder, ignored);
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--headless") o.headless = true;
    if (arg == "--long-name") o.longName = true;
    if (arg == "--four-colour") o.fourColour = true;
    if (arg == "--size" && i + 1 < argc &&
        std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2) {
      std::fprintf(stderr, "--size takes WIDTHxHEIGHT\n");
      return std::nullopt;
    }
  }
  engine::Log::SetEchoToStandardError(false);
  engine::InstallStore(std::make_unique<engine::MemoryStore>());
  return o;
}

// Runs the engine for at most `frames` frames in a window of the chosen size, or headless. A
// script ends by asking the application to quit; one still running when the frames are spent
// has not taken all its pictures, and the tool fails.
inline int RunScreenTool(engine::Engine& engine, const ScreenToolOptions& o, long long frames) {
  std::unique_ptr<engine::Backend> backend = o.headless ? nullptr : engine::MakeSdlBackend();
  if (!backend) backend = engine::MakeHeadlessBackend();
  VelScene::ShowUprightNotice(engine);  // as the game does: a low landscape window holds it
  engine::RunOptions run;
  run.frames = frames;
  run.windowWidth = o.width;
  run.windowHeight = o.height;
  const int status = backend->Run(engine, run);
  if (status == 0 && !engine::AppInfo::QuitRequested()) {
    std::fprintf(stderr, "the script did not finish in %lld frames: pictures are missing\n",
                 frames);
    return 1;
  }
  return status;
}

// Down on the node's centre, up a frame later. Nothing when the node is missing.
inline engine::Sequence TapLikeAFinger(engine::Node* node) {
  if (!node) co_return;
  const engine::Vec2 p = VelScene::ScreenPoint(*node);
  engine::Engine::Current().GetInput().QueueTouch(99, engine::TouchPhase::Began, p);
  co_await engine::NextFrame{};
  engine::Engine::Current().GetInput().QueueTouch(99, engine::TouchPhase::Ended, p);
  co_await engine::NextFrame{};
}

// Saves the last frame as folder/name and prints the path (or says that it could not).
inline void SaveScreenshot(const std::string& folder, const std::string& name) {
  const auto image = engine::Screen::Capture();
  const std::string path = folder + "/" + name;
  if (!image || !engine::WriteFile(path, engine::EncodePng(*image)))
    std::fprintf(stderr, "could not write %s\n", path.c_str());
  else
    std::printf("%s\n", path.c_str());
}

// Plays Tool::Script(self), a static sequence, once the scene runs; the script takes its
// pictures with self->Shot(name) into `folder`.
template <typename Tool>
class ScreenDirector : public engine::Component {
 public:
  std::string folder;

 protected:
  void OnStart() override { StartSequence(Tool::Script(static_cast<Tool*>(this))); }
  static engine::Sequence Tap(engine::Node* node) { co_await TapLikeAFinger(node); }
  void Shot(const std::string& name) const { SaveScreenshot(folder, name); }
};

}  // namespace support
