/*
 * Stores each secret by writing a temporary file beside the final one and renaming it into place,
 * so a reader finds the old secret or the new one, not a part. Save and Load pass the name through
 * the same check first, and a refused name fails before the disk is touched.
 */
#include "platform/secrets/file_credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "engine/core/log.h"
#include "engine/io/durable_file.h"

namespace engine {

std::optional<std::filesystem::path> FileCredentials::FileFor(const std::string& name) const {
  // Together with the refusal of '/' below, this keeps a name such as ".." from leading out of the
  // folder.
  if (name.empty() || name[0] == '.') return std::nullopt;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
      return std::nullopt;
  return folder_ / name;
}

bool FileCredentials::Save(const std::string& name, const std::string& secret) {
  const auto file = FileFor(name);
  if (!file) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // This also catches a folder that could not be created, as the error code above is not read.
  if (::chmod(folder_.c_str(), 0700) != 0) return false;
  const std::filesystem::path temporary = file->string() + ".new";
  ::unlink(temporary.c_str());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < secret.size()) {
    const ssize_t n = ::write(fd, secret.data() + written, secret.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // Synced before the rename, so that the final name does not come to stand for data still
  // unwritten.
  const bool ok = written == secret.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(temporary.c_str(), file->c_str()) != 0) {
    ::unlink(temporary.c_str());
    Log::Error("A secret could not be stored in " + folder_.string());
    return false;
  }
  return true;
}

std::optional<std::string> FileCredentials::Load(const std::string& name) const {
  const auto file = FileFor(name);
  if (!file) return std::nullopt;
  return ReadWholeFile(*file);
}

}  // namespace engine
