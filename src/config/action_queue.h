// A first-in first-out queue of actions that any thread may append to and one thread drains,
// running the actions in order; an action that fails ends the drain and leaves the rest queued.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace config {

class ActionQueue {
 public:
  using Action = std::function<void()>;

  // Callable from any thread; an empty action is ignored.
  void Push(Action action);

  // Runs queued actions in order until the queue is empty, including actions that running
  // actions append. An action that throws is logged as "Dispatcher action failed: <reason>" and
  // ends this drain; the actions behind it stay queued for the next one. Gives the number of
  // actions that completed.
  std::size_t Drain();

  std::size_t Pending() const { return pending_.load(std::memory_order_acquire); }

 private:
  // The lock is held only to take an action out, never while it runs: a producer never waits
  // for the main thread's work, and an action may push more without deadlocking.
  std::mutex mutex_;
  std::deque<Action> actions_;
  std::atomic<std::size_t> pending_{0};  // lets an empty drain return without the lock
};

}  // namespace config
