/*
 * Runs submitted functions on a fixed set of threads sharing one queue under one mutex. TrySubmit
 * appends and wakes a thread, and Run takes from the front, so work starts in the order it was
 * accepted. The destructor sets a flag that refuses new work and lets the threads finish the
 * queue.
 */
#include "server/work_pool.h"

#include <algorithm>

namespace server {

WorkPool::WorkPool(std::size_t threads, std::size_t queueCapacity) : capacity_(queueCapacity) {
  // A count of 0 still starts one thread; without it queued work would never run.
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i)
    threads_.emplace_back([this] { Run(); });
}

WorkPool::~WorkPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wanted_.notify_all();
  for (auto& thread : threads_) thread.join();
}

bool WorkPool::TrySubmit(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= capacity_) return false;
    queue_.push_back(std::move(work));
  }
  wanted_.notify_one();
  return true;
}

std::size_t WorkPool::waiting() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void WorkPool::Run() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wanted_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // An empty queue after the wait means stopping_ is set. While work remains, a stopping
      // thread keeps taking it.
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs with the lock released, so other threads can submit and take work meanwhile.
    work();
  }
}

}  // namespace server
