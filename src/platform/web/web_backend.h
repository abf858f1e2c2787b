// The browser backend's own entry: the page calls the frames, so the run cannot be a loop that
// returns when the game ends (see BackendRun in platform/backend.h).
#pragma once

#include <memory>

#include "platform/backend.h"

namespace engine::web {

// Starts the run and hands its frames to the page's animation callback; returns at once. The
// engine and the backend live on with the page. When the run ends (the frame budget, or the
// game quits) it is finished and the frames stop.
void RunInThePage(std::unique_ptr<Engine> engine, std::unique_ptr<Backend> backend,
                  const RunOptions& options);

}  // namespace engine::web
