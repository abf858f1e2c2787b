// Where a sandbox's delayed answers run: on the desktop a worker thread of the sandbox's own, as
// a real service answers from its threads; in the browser, which gives the game one thread, the
// page's timers, between frames.
#pragma once

#include <functional>
#include <memory>

namespace engine {

class SandboxTimers {
 public:
  virtual ~SandboxTimers() = default;  // drops the tasks not yet run; none runs afterwards
  // Runs the task after the given wall-clock seconds (0: as soon as possible).
  virtual void After(double seconds, std::function<void()> task) = 0;
};

// One worker thread running the tasks in the order they fall due.
std::unique_ptr<SandboxTimers> MakeWorkerTimers();

}  // namespace engine
