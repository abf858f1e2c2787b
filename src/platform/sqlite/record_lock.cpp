/*
 * Holds a non-blocking exclusive flock on a file beside the store through an open descriptor, so
 * the kernel drops the lock when the process ends, even by a crash.
 */
#include "platform/sqlite/record_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace engine {

bool RecordLock::Take(const std::filesystem::path& storeFile, std::string& why) {
  const std::string name = storeFile.string() + ".lock";
  std::error_code ec;
  if (storeFile.has_parent_path()) std::filesystem::create_directories(storeFile.parent_path(), ec);
  // Close-on-exec keeps a program started by the game from inheriting the descriptor, and the lock
  // with it.
  fd_ = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // flock needs no write access, so an existing lock file that is only readable still serves.
  if (fd_ < 0) fd_ = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    Log::Warning("Cannot make the record's lock file \"" + name + "\" (" + std::strerror(errno) +
                 ")");
    return true;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
  why = errno == EWOULDBLOCK
            ? "the game is already running on the player's record in " +
                  storeFile.parent_path().string() +
                  ": close it first, so that only one game writes the record"
            : std::string("cannot lock the player's record (") + std::strerror(errno) + ")";
  close(fd_);
  // Keeps the destructor from closing the descriptor a second time.
  fd_ = -1;
  return false;
}

RecordLock::~RecordLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace engine
