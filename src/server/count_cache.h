// Remembers recent totals of list queries for a short while: counting every match of a big
// table is the one costly part of a list, and the lobby asks the same question all the time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "server/storage.h"

namespace server {

class CountCache {
 public:
  using Clock = std::chrono::steady_clock;
  using Counter = std::function<Expected<std::int64_t>(const ListQuery&)>;

  // A zero lifetime turns the cache off. With a `counter`, expired totals are counted again
  // on a thread of the cache's own, so that no request waits for a recount.
  CountCache(std::chrono::milliseconds lifetime, Counter counter = nullptr,
             std::size_t maxEntries = 4096);
  ~CountCache();
  CountCache(const CountCache&) = delete;
  CountCache& operator=(const CountCache&) = delete;

  bool Enabled() const { return lifetime_.count() > 0; }

  struct Lookup {
    std::optional<std::int64_t> total;  // what to answer with, if anything is known
    bool count = true;                  // the caller should count afresh and Store it
  };
  // An expired total is handed out while it is counted again: by the cache's thread, or
  // else by the one caller asked to, so that a popular query is never counted by many
  // threads at once. With no total yet, the first caller counts and those after it wait (up
  // to a lifetime) for that total.
  Lookup Find(const ListQuery& query, Clock::time_point now);
  void Store(const ListQuery& query, std::int64_t total, Clock::time_point now);

  // Everything that decides the total, and nothing that does not (page, perpage, order).
  static std::string KeyOf(const ListQuery& query);

 private:
  struct Entry {
    std::optional<std::int64_t> total;  // none until the first count is in
    Clock::time_point expires;
    Clock::time_point recounting;  // when a caller was last sent to count; zero if none
  };
  std::chrono::milliseconds lifetime_;
  std::size_t maxEntries_;
  void Evict(Clock::time_point now);  // makes room; mutex_ held
  void RecountLoop();

  Counter counter_;
  std::mutex mutex_;
  std::condition_variable counted_;
  std::unordered_map<std::string, Entry> entries_;
  std::condition_variable recountWanted_;
  std::deque<ListQuery> recounts_;
  std::unordered_set<std::string> recounting_;  // keys queued or being counted there
  bool stopping_ = false;
  std::thread recounter_;
};

}  // namespace server
