// For conditions that would otherwise log at every request or event: true at most once per
// interval, from any thread.
#pragma once

#include <atomic>
#include <chrono>

namespace server {

class LogOncePer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit LogOncePer(Clock::duration interval) : interval_(interval) {}
  bool Due() {
    const auto now = Clock::now().time_since_epoch().count();
    auto next = next_.load();
    return now >= next && next_.compare_exchange_strong(next, now + interval_.count());
  }

 private:
  Clock::duration interval_;
  std::atomic<Clock::rep> next_{0};
};

}  // namespace server
