// For conditions that would otherwise log at every request or event: true at most once per
// interval, from any thread; CountedLog also counts what it kept quiet.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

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

class CountedLog {
 public:
  explicit CountedLog(LogOncePer::Clock::duration interval) : due_(interval) {}
  // Counts one occurrence. When a line is due: how many occurred since the last line (this
  // one included); otherwise 0.
  std::uint64_t Note() {
    ++pending_;
    return due_.Due() ? pending_.exchange(0) : 0;
  }
  // " (N times since the last line)" for a count above 1, else nothing.
  static std::string Times(std::uint64_t count) {
    return count > 1 ? " (" + std::to_string(count) + " times since the last line)" : "";
  }

 private:
  LogOncePer due_;
  std::atomic<std::uint64_t> pending_{0};
};

}  // namespace server
