/*
 * Reads whole files and writes them so that the data has reached the disk before success is
 * reported. Both writers create the parent folder, write through one loop and flush the file
 * before closing it. The folder is flushed too where a name changed, because a file's name is
 * stored in its folder and not in the file.
 */
#include "engine/io/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

bool WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  // One write may take fewer bytes than asked: if 6 of 10 go out, the next call offers 4 from
  // offset 6.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

void SyncFolder(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

void MakeFolder(const std::filesystem::path& path) {
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteFileDurably(const std::filesystem::path& path, const std::string& text) {
  MakeFolder(path);
  const std::filesystem::path temporary = path.string() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // Flushing before the rename keeps a crash from leaving the new name on unwritten contents.
  const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) return false;
  SyncFolder(path);
  return true;
}

bool AppendDurably(const std::filesystem::path& path, const std::string& text) {
  MakeFolder(path);
  // Asked before the open, since O_CREAT makes the file exist.
  const bool created = !std::filesystem::exists(path);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ::close(fd);
  if (ok && created) SyncFolder(path);
  return ok;
}

}  // namespace engine
