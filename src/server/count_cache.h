// Remembers recent totals of list queries for a short while: counting every match of a big
// table is the one costly part of a list, and the lobby asks the same question all the time.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/storage.h"

namespace server {

class CountCache {
 public:
  using Clock = std::chrono::steady_clock;

  // A zero lifetime turns the cache off.
  CountCache(std::chrono::milliseconds lifetime, std::size_t maxEntries = 4096)
      : lifetime_(lifetime), maxEntries_(maxEntries) {}

  bool Enabled() const { return lifetime_.count() > 0; }

  struct Lookup {
    std::optional<std::int64_t> total;  // what to answer with, if anything is known
    bool count = true;                  // the caller should count afresh and Store it
  };
  // An expired total is handed out once more to everyone but the one caller asked to
  // count again, so that a popular query is never counted by many threads at once.
  Lookup Find(const ListQuery& query, Clock::time_point now);
  void Store(const ListQuery& query, std::int64_t total, Clock::time_point now);

  // Everything that decides the total, and nothing that does not (page, perpage, order).
  static std::string KeyOf(const ListQuery& query);

 private:
  struct Entry {
    std::int64_t total;
    Clock::time_point expires;
    Clock::time_point recounting;  // when a caller was last sent to count; zero if none
  };
  std::chrono::milliseconds lifetime_;
  std::size_t maxEntries_;
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace server
