/*
 * Guards the queue with a mutex and mirrors its length in an atomic counter, which Drain reads
 * first to skip locking when nothing waits.
 */
#include "config/action_queue.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace config {

void ActionQueue::Push(Action action) {
  if (!action) return;
  std::lock_guard lock(mutex_);
  actions_.push_back(std::move(action));
  pending_.fetch_add(1, std::memory_order_release);
}

std::size_t ActionQueue::Drain() {
  std::size_t completed = 0;
  if (Pending() == 0) return completed;
  for (;;) {
    Action action;
    {
      std::lock_guard lock(mutex_);
      if (actions_.empty()) return completed;
      // The action leaves the queue before it runs, so one that throws is not run again by the
      // next drain.
      action = std::move(actions_.front());
      actions_.pop_front();
      pending_.fetch_sub(1, std::memory_order_release);
    }
    try {
      action();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Dispatcher action failed: ") + e.what());
      return completed;
    } catch (...) {
      engine::Log::Error("Dispatcher action failed: unknown exception");
      return completed;
    }
    ++completed;
  }
}

}  // namespace config
