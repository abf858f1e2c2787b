/*
 * Keeps a sorted copy of the bans, which a background thread replaces at intervals while Reason
 * searches it; one mutex guards the list and the stop flag.
 */
#include "server/ban_list.h"

#include <algorithm>

namespace server {

BanList::BanList(Reader read, std::chrono::milliseconds every) : read_(std::move(read)) {
  Refresh();
  thread_ = std::thread([this, every] {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, every, [&] { return stopping_; })) {
      // Refresh takes this same mutex, so holding it here would deadlock.
      lock.unlock();
      Refresh();
      lock.lock();
    }
  });
}

BanList::~BanList() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void BanList::Refresh() {
  // The store is read before locking, so that a slow read does not hold up Reason.
  auto read = read_();
  if (!read) return;
  std::sort(read->begin(), read->end());
  std::lock_guard lock(mutex_);
  entries_ = std::move(*read);
}

std::optional<std::string> BanList::Reason(const std::string& game,
                                           const std::string& playerid) const {
  std::lock_guard lock(mutex_);
  if (entries_.empty()) return std::nullopt;  // the usual case: one look at a flag
  const auto key = std::make_pair(game, playerid);
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const Entry& e, const auto& k) { return e.first < k; });
  if (it == entries_.end() || it->first != key) return std::nullopt;
  return it->second;
}

}  // namespace server
