// The page's timers as a sandbox's clock: tasks run from the browser's timeouts, on the page's
// one thread, between frames.
#pragma once

#include <memory>

#include "platform/sandbox/sandbox_timers.h"

namespace engine::web {

std::unique_ptr<SandboxTimers> MakePageTimers();

}  // namespace engine::web
