// Caps the requests per second of each client address with a token bucket per address (an
// IPv6 client by its /64, see AddressGroup).
#pragma once

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // `perSecond` 0 turns limiting off; `burst` is how many may come at once.
  RateLimiter(double perSecond, double burst);

  enum class Verdict { Allowed, Refused, RefusedFirst };  // RefusedFirst: worth a log line
  Verdict Admit(const std::string& address, Clock::time_point now);
  // Takes `cost` more from the address's bucket for a request that cost more than one; the
  // bucket may go below empty (to minus a burst), refusing its next requests for longer.
  void Charge(const std::string& address, double cost, Clock::time_point now);
  bool Enabled() const { return perSecond_ > 0; }
  double PerSecond() const { return perSecond_; }

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
    Clock::time_point lastLogged;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
  };
  double perSecond_;
  double burst_;
  std::array<Shard, 32> shards_;
};

}  // namespace server
