// One game at a time on a player's record: the first process to start on a data folder holds an
// exclusive lock on a file beside the store for as long as it runs, and a second one is told
// that the record is in use instead of playing on a copy that the first would overwrite.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class RecordLock {
 public:
  // Takes the lock beside `storeFile` (storeFile + ".lock"). False when another process holds
  // it; `why` then says so. A lock file that cannot be made (a read-only folder) is no reason
  // to refuse: nothing can be written there either, and the store says that itself.
  bool Take(const std::filesystem::path& storeFile, std::string& why);
  ~RecordLock();
  RecordLock() = default;
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace engine
