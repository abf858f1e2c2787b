// The main-thread action queue: any thread may post; the frame loop runs the actions on the
// main thread, in the order they were posted.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  void Post(std::function<void()> action);
  // Runs everything posted so far, and whatever those actions post in turn, in order.
  void Drain();
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> actions_;
};

// The queue the running frame loop drains.
MainThreadQueue& MainThread();

}  // namespace engine
