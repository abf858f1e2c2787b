// Threads that run the service's storage work, off the HTTP threads, with a bounded queue:
// when the storage falls behind, new work is refused at once rather than queued without end.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

class WorkPool {
 public:
  WorkPool(std::size_t threads, std::size_t queueCapacity);
  // Runs what is queued, then joins the threads.
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // False, with `work` dropped, when the queue is full.
  bool TrySubmit(std::function<void()> work);
  std::size_t capacity() const { return capacity_; }
  // Work queued and not yet started.
  std::size_t waiting();

 private:
  void Run();

  std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable wanted_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace server
