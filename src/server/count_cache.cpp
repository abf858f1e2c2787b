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
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(key);
  if (it == entries_.end()) return {};
  Entry& e = it->second;
  if (e.expires > now) return {e.total, false};
  // Someone is counting already; if they have not come back within a lifetime, ask again.
  if (e.recounting != Clock::time_point{} && now - e.recounting < lifetime_) return {e.total, false};
  e.recounting = now;
  return {e.total, true};
}

void CountCache::Store(const ListQuery& query, std::int64_t total, Clock::time_point now) {
  if (!Enabled()) return;
  std::string key = KeyOf(query);
  std::lock_guard lock(mutex_);
  if (entries_.size() >= maxEntries_) {
    std::erase_if(entries_, [&](const auto& e) { return e.second.expires <= now; });
    if (entries_.size() >= maxEntries_) entries_.clear();
  }
  entries_[std::move(key)] = Entry{total, now + lifetime_, Clock::time_point{}};
}

}  // namespace server
