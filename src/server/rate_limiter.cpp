/*
 * Admits or refuses requests by token buckets, one per address group, spread over shards by hash
 * so that requests contend for a lock only when their groups share a shard. A bucket is refilled
 * lazily, from the time passed since its last use, so no timer runs. Admit creates the buckets;
 * Charge only adjusts one that still exists.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <functional>

#include "server/client_address.h"

namespace server {

namespace {
constexpr std::size_t kMaxBucketsPerShard = 8192;
constexpr auto kLogEvery = std::chrono::seconds(10);
}  // namespace

// A burst below 1 would keep every bucket short of the whole token Admit takes, refusing all
// requests.
RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(perSecond), burst_(std::max(burst, 1.0)) {}

RateLimiter::Verdict RateLimiter::Admit(const std::string& client, Clock::time_point now) {
  if (!Enabled()) return Verdict::Allowed;
  const std::string address = AddressGroup(client);
  Shard& shard = shards_[std::hash<std::string>{}(address) % shards_.size()];
  std::lock_guard lock(shard.mutex);
  if (shard.buckets.size() >= kMaxBucketsPerShard && !shard.buckets.count(address)) {
    // Forget the addresses whose buckets have refilled: they are indistinguishable from new.
    const auto refill = std::chrono::duration<double>(burst_ / perSecond_);
    std::erase_if(shard.buckets, [&](const auto& e) {
      return now - e.second.updated >= std::chrono::duration_cast<Clock::duration>(refill);
    });
    // When the sweep freed nothing, the shard starts afresh: memory stays bounded, and its clients
    // get a full burst again.
    if (shard.buckets.size() >= kMaxBucketsPerShard) shard.buckets.clear();
  }
  auto [it, fresh] = shard.buckets.try_emplace(address, Bucket{burst_, now, Clock::time_point{}});
  Bucket& b = it->second;
  if (!fresh) {
    const double elapsed = std::chrono::duration<double>(now - b.updated).count();
    b.tokens = std::min(burst_, b.tokens + elapsed * perSecond_);
    b.updated = now;
  }
  if (b.tokens >= 1.0) {
    b.tokens -= 1.0;
    return Verdict::Allowed;
  }
  if (b.lastLogged == Clock::time_point{} || now - b.lastLogged >= kLogEvery) {
    b.lastLogged = now;
    return Verdict::RefusedFirst;
  }
  return Verdict::Refused;
}

void RateLimiter::Charge(const std::string& client, double cost, Clock::time_point now) {
  if (!Enabled()) return;
  const std::string address = AddressGroup(client);
  Shard& shard = shards_[std::hash<std::string>{}(address) % shards_.size()];
  std::lock_guard lock(shard.mutex);
  const auto it = shard.buckets.find(address);
  if (it == shard.buckets.end()) return;  // forgotten meanwhile: as good as new
  Bucket& b = it->second;
  const double elapsed = std::chrono::duration<double>(now - b.updated).count();
  // With burst 100, rate 50 and 100 tokens, a cost of 500 stops at -100, so Admit refuses for 101
  // / 50 = 2.02 seconds.
  b.tokens = std::max(-burst_, std::min(burst_, b.tokens + elapsed * perSecond_) - cost);
  b.updated = now;
}

}  // namespace server
