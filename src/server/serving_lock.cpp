/*
 * Takes a non-blocking flock through a descriptor that the object then keeps open: the open
 * descriptor is what holds the lock, and closing it lets go.
 */
#include "server/serving_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace server {

Expected<> ServingLock::Take(const std::filesystem::path& file) {
  // flock locks are apart from the record locks SQLite takes: neither disturbs the other.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return Failure{.text = "cannot open " + file.string() + ": " + std::strerror(errno)};
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return {};
  // Read before the close below, which may overwrite errno.
  const bool held = errno == EWOULDBLOCK;
  Failure failure{.text = held ? "SQLite: " + file.string() +
                                     " is served by another process; one process serves a "
                                     "SQLite file (use PostgreSQL to run several)"
                               : "cannot lock " + file.string() + ": " + std::strerror(errno)};
  ::close(fd_);
  // Back to -1, so that the destructor does not close a number that may by then belong to another
  // open file.
  fd_ = -1;
  return failure;
}

ServingLock::~ServingLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace server
