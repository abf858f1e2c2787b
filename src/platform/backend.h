// The contract every backend fulfils: run an engine's frame loop until the frame budget is spent
// or the application quits, optionally saving a screenshot at the end. Chosen once, in main().
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"

namespace engine {

struct RunOptions {
  int frames = -1;         // frames to run; -1: until quit
  std::string screenshot;  // PNG written after the last frame when set
  int windowWidth = 540;   // portrait, phone proportions
  int windowHeight = 960;
  std::string title = "Orvanta";
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Returns the process exit code.
  virtual int Run(Engine& engine, const RunOptions& options) = 0;
};

// Virtual clock, no window; screenshots are drawn in software.
std::unique_ptr<Backend> MakeHeadlessBackend();
// A real window through SDL2 (also under Xvfb and SDL's offscreen video driver); nullptr when
// the build has no SDL.
std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace engine
