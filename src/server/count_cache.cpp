#include "server/count_cache.h"

namespace server {

namespace {

// Length-prefixed, so that no text can pose as a separator.
void Put(std::string& key, const std::string& text) {
  key += std::to_string(text.size());
  key += ':';
  key += text;
}

}  // namespace

CountCache::CountCache(std::chrono::milliseconds lifetime, Counter counter, std::size_t maxEntries)
    : lifetime_(lifetime), maxEntries_(maxEntries), counter_(std::move(counter)) {
  if (Enabled() && counter_) recounter_ = std::thread([this] { RecountLoop(); });
}

CountCache::~CountCache() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  recountWanted_.notify_all();
  if (recounter_.joinable()) recounter_.join();
}

void CountCache::RecountLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    recountWanted_.wait(lock, [&] { return stopping_ || !recounts_.empty(); });
    if (stopping_) return;
    const ListQuery query = std::move(recounts_.front());
    recounts_.pop_front();
    lock.unlock();
    const auto total = counter_(query);
    const auto now = Clock::now();
    lock.lock();
    const std::string key = KeyOf(query);
    recounting_.erase(key);
    if (total) {
      Evict(now);
      entries_[key] = Entry{*total, now + lifetime_, Clock::time_point{}};
    } else if (const auto it = entries_.find(key); it != entries_.end()) {
      it->second.recounting = Clock::time_point{};  // failed (and logged): the next list asks again
    }
    counted_.notify_all();
  }
}

std::string CountCache::KeyOf(const ListQuery& q) {
  std::string key;
  Put(key, q.game);
  Put(key, q.table);
  Put(key, q.source ? "s" + *q.source : "-");
  Put(key, q.playerid ? "p" + *q.playerid : "-");
  Put(key, q.since ? std::to_string(*q.since) : "-");
  for (const auto& [name, value] : q.fields) {
    Put(key, name);
    Put(key, value);
  }
  return key;
}

CountCache::Lookup CountCache::Find(const ListQuery& query, Clock::time_point now) {
  if (!Enabled()) return {};
  const std::string key = KeyOf(query);
  std::unique_lock lock(mutex_);
  for (;;) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
      // The first to ask counts; the others wait for that total rather than all counting at
      // once, which is what a full lobby does right after a start.
      Evict(now);
      entries_.emplace(key, Entry{std::nullopt, now, now});
      return {};
    }
    Entry& e = it->second;
    if (e.total && e.expires > now) return {e.total, false};
    // Someone is counting already; if they have not come back within a lifetime, ask again.
    const bool counting = e.recounting != Clock::time_point{} && now - e.recounting < lifetime_;
    if (counting && e.total) return {e.total, false};
    if (!counting) {
      e.recounting = now;
      if (!e.total || !counter_ || !recounter_.joinable()) return {e.total, true};
      // Once: a count slower than a lifetime is not queued again behind itself.
      if (recounting_.insert(key).second) {
        recounts_.push_back(query);
        recountWanted_.notify_one();
      }
      return {e.total, false};
    }
    counted_.wait_until(lock, e.recounting + lifetime_);
    now = Clock::now();
  }
}

void CountCache::Evict(Clock::time_point now) {
  if (entries_.size() < maxEntries_) return;
  std::erase_if(entries_, [&](const auto& e) { return e.second.total && e.second.expires <= now; });
  if (entries_.size() >= maxEntries_) entries_.clear();
}

void CountCache::Store(const ListQuery& query, std::int64_t total, Clock::time_point now) {
  if (!Enabled()) return;
  std::string key = KeyOf(query);
  {
    std::lock_guard lock(mutex_);
    Evict(now);
    entries_[std::move(key)] = Entry{total, now + lifetime_, Clock::time_point{}};
  }
  counted_.notify_all();
}

}  // namespace server
