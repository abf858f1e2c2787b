/*
 * Runs delayed tasks on one thread, earliest due first. After adds to a list under the mutex and
 * wakes the worker, which sleeps until the nearest due time or the next wake-up and then looks at
 * the list afresh. Destruction sets stopping_, wakes the worker and joins it.
 */
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sandbox/sandbox_timers.h"

namespace engine {

namespace {

class WorkerTimers final : public SandboxTimers {
 public:
  WorkerTimers() : worker_([this] { Work(); }) {}
  ~WorkerTimers() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    // Waits for a task in progress to finish, so the object must not be destroyed from one of its
    // own tasks.
    worker_.join();
  }

  void After(double seconds, std::function<void()> task) override {
    {
      std::lock_guard lock(mutex_);
      const auto due = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(std::max(0.0, seconds)));
      tasks_.push_back({due, std::move(task)});
    }
    wake_.notify_all();
  }

 private:
  struct Task {
    std::chrono::steady_clock::time_point due;
    std::function<void()> run;
  };

  void Work() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (tasks_.empty()) {
        wake_.wait(lock);
        continue;
      }
      // Of equal due times the first in the list wins, so such tasks run in the order they were
      // added.
      auto next = std::min_element(tasks_.begin(), tasks_.end(),
                                   [](const Task& a, const Task& b) { return a.due < b.due; });
      if (next->due > std::chrono::steady_clock::now()) {
        // A copy: the wait lets go of the lock, and a task added meanwhile may move the list.
        const auto due = next->due;
        wake_.wait_until(lock, due);
        continue;
      }
      // Taken out of the list before unlocking, since the task may call After and move the
      // elements; run under the lock, that call would deadlock.
      std::function<void()> run = std::move(next->run);
      tasks_.erase(next);
      lock.unlock();
      run();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Task> tasks_;
  bool stopping_ = false;
  std::thread worker_;  // last: starts once the rest is built
};

}  // namespace

std::unique_ptr<SandboxTimers> MakeWorkerTimers() {
  return std::make_unique<WorkerTimers>();
}

}  // namespace engine
