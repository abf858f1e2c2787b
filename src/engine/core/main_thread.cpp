#include "engine/core/main_thread.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  actions_.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
  // Swap out under the lock and run outside it, so actions may post more; those run too.
  for (;;) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      if (actions_.empty()) return;
      batch.swap(actions_);
    }
    for (auto& action : batch) action();
  }
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return actions_.size();
}

MainThreadQueue& MainThread() {
  static MainThreadQueue queue;
  return queue;
}

}  // namespace engine
