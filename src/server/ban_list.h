// The player ids an operator has banned, as the service checks them at every save: a copy
// in memory, read again from the store every few seconds (a ban made by the operator's
// command, or by another process on the same database, takes effect within that time).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/expected.h"

namespace server {

class BanList {
 public:
  // (game, playerid) and the reason; when the store could not be read, the last list read
  // stays.
  using Entry = std::pair<std::pair<std::string, std::string>, std::string>;
  using Reader = std::function<Expected<std::vector<Entry>>()>;
  BanList(Reader read, std::chrono::milliseconds every);
  ~BanList();
  BanList(const BanList&) = delete;
  BanList& operator=(const BanList&) = delete;

  // The reason, when the player is banned from saving to the game.
  std::optional<std::string> Reason(const std::string& game, const std::string& playerid) const;
  // Reads the store now (also done every `every`).
  void Refresh();

 private:
  Reader read_;
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;  // sorted by key
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace server
