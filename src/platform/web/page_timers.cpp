/*
 * Runs delayed tasks from browser timeouts. After gives emscripten a heap-allocated Pending, and
 * RunPending takes ownership back, so it is freed whether or not its task runs.
 */
#include "platform/web/page_timers.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace engine::web {

namespace {

// One task waiting for its timeout; `alive` is shared with the timers that made it.
struct Pending {
  std::shared_ptr<bool> alive;
  std::function<void()> task;
};

void RunPending(void* data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  if (*pending->alive && pending->task) pending->task();
}

class PageTimers final : public SandboxTimers {
 public:
  // Timeouts already set are not cancelled: they still fire, find the flag false through their own
  // share of it, and drop their task.
  ~PageTimers() override { *alive_ = false; }

  void After(double seconds, std::function<void()> task) override {
    const int milliseconds = static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0));
    emscripten_async_call(RunPending, new Pending{alive_, std::move(task)}, milliseconds);
  }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<SandboxTimers> MakePageTimers() {
  return std::make_unique<PageTimers>();
}

}  // namespace engine::web
