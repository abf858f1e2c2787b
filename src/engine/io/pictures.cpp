/*
 * Keeps a process-wide table from path to picture, guarded by one mutex. An entry can hold a
 * painter, run when the picture is first asked for, or an image put in directly. Images are handed
 * out as shared pointers, so one in use outlives its replacement or release.
 */
#include "engine/io/pictures.h"

#include <map>
#include <mutex>
#include <set>

#include "engine/core/log.h"

namespace engine {

namespace {
struct Entry {
  PicturePainter painter;
  std::shared_ptr<const Image> image;
  // Raised by registering and putting but not by painting or releasing; 0 is also the answer for
  // an unknown path.
  unsigned version = 0;
};
struct Registry {
  std::mutex mutex;
  std::map<std::string, Entry, std::less<>> entries;
  // Limits the warning to one per path, however often it is asked for.
  std::set<std::string, std::less<>> reportedMissing;
};
Registry& TheRegistry() {
  static Registry r;
  return r;
}
}  // namespace

void Pictures::Register(const std::string& path, PicturePainter painter) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  Entry& e = r.entries[path];
  e.painter = std::move(painter);
  // Makes the next Get run the new painter.
  e.image.reset();
  ++e.version;
}

void Pictures::Put(const std::string& path, Image image) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  Entry& e = r.entries[path];
  e.image = std::make_shared<const Image>(std::move(image));
  ++e.version;
}

bool Pictures::Exists(const std::string& path) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.entries.contains(path);
}

std::shared_ptr<const Image> Pictures::Get(const std::string& path) {
  Registry& r = TheRegistry();
  PicturePainter painter;
  {
    std::lock_guard lock(r.mutex);
    auto it = r.entries.find(path);
    if (it == r.entries.end()) {
      if (r.reportedMissing.insert(path).second) Log::Warning("Picture not found: " + path);
      return nullptr;
    }
    if (it->second.image) return it->second.image;
    // Copied so that it can run unlocked; a painter that itself asks for a picture would otherwise
    // deadlock.
    painter = it->second.painter;
  }
  if (!painter) return nullptr;
  auto image = std::make_shared<const Image>(painter());  // painted outside the lock
  std::lock_guard lock(r.mutex);
  Entry& e = r.entries[path];
  // Two threads may paint the same picture at once; the first image stored wins and both callers
  // get it.
  if (!e.image) e.image = image;
  return e.image;
}

void Pictures::ReleasePainted(const std::string& path) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.entries.find(path);
  // Without a painter the image could not be made again, so it stays.
  if (it != r.entries.end() && it->second.painter) it->second.image.reset();
}

unsigned Pictures::Version(const std::string& path) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.entries.find(path);
  return it == r.entries.end() ? 0 : it->second.version;
}

}  // namespace engine
