// What the service counts for its operators, served at /metrics in the Prometheus text
// format. Every member is updated from any thread without a lock.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace server {

// Of the HTTP front: connections and what became of them.
struct ConnectionMetrics {
  std::atomic<std::int64_t> open{0};
  std::atomic<std::uint64_t> accepted{0};
  std::atomic<std::uint64_t> refusedCap{0};         // the service held the most it may
  std::atomic<std::uint64_t> refusedAddressCap{0};  // the client held the most one may
  std::atomic<std::uint64_t> acceptFailures{0};     // out of files or memory
  // Deadlines that ended a connection: a request (or the first one) not brought in time,
  // an answer not taken in time, a keep-alive connection idle for too long.
  std::atomic<std::uint64_t> timedOutRequest{0};
  std::atomic<std::uint64_t> timedOutAnswer{0};
  std::atomic<std::uint64_t> timedOutIdle{0};
};

// Of the answers and the storage work behind them.
struct ServiceMetrics {
  void CountStatus(int status) {
    if (status >= 100 && status < static_cast<int>(statuses.size())) ++statuses[status];
  }
  void CountQueueWait(std::chrono::steady_clock::duration waited) {
    queueWaitNanos += static_cast<std::uint64_t>(std::chrono::nanoseconds(waited).count());
    ++queueWaits;
  }

  std::array<std::atomic<std::uint64_t>, 600> statuses{};  // by HTTP status
  std::atomic<std::uint64_t> saves{0};                     // stored
  std::atomic<std::uint64_t> lists{0};                     // answered
  std::atomic<std::uint64_t> analyticsBatches{0};
  std::atomic<std::uint64_t> rateLimited{0};         // answered 429
  std::atomic<std::uint64_t> storageBusy{0};         // answered 503: the storage queue was full
  std::atomic<std::uint64_t> databaseErrors{0};      // storage work that failed (answered 500)
  std::atomic<std::uint64_t> refusedBanned{0};       // saves of a banned player
  std::atomic<std::uint64_t> refusedImplausible{0};  // saves beyond the plausibility limits
  std::atomic<std::uint64_t> queueWaitNanos{0};      // time storage work waited for a thread
  std::atomic<std::uint64_t> queueWaits{0};
};

// The whole text of /metrics. `queueDepth` tells how much storage work waits right now.
std::string RenderMetrics(const ConnectionMetrics& connections, const ServiceMetrics& service,
                          std::size_t queueDepth, const char* storage);

}  // namespace server
