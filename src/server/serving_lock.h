// Keeps a second service process off a SQLite file another one serves: each process keeps
// its own writer and its own caches, so two of them would wait on each other's locks and
// answer from totals the other one no longer matches. Commands that only read or briefly
// write (a backup, moderation, counts) do not take it.
#pragma once

#include <filesystem>

#include "server/expected.h"

namespace server {

class ServingLock {
 public:
  // An exclusive lock on the file (created empty when missing, as SQLite would), held until
  // the lock is destroyed or the process ends, however it ends. A failure when another
  // process holds it or the file cannot be opened.
  Expected<> Take(const std::filesystem::path& file);
  ServingLock() = default;
  ServingLock(const ServingLock&) = delete;
  ServingLock& operator=(const ServingLock&) = delete;
  // Destroy it only after the store is closed: closing a descriptor of the file drops the
  // record locks SQLite holds on it in this process.
  ~ServingLock();

 private:
  int fd_ = -1;
};

}  // namespace server
