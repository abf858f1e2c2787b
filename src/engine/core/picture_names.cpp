#include "engine/core/picture_names.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

struct NameTable {
  std::mutex mutex;
  std::deque<std::string> names{std::string()};         // by id; a deque keeps the strings in place
  std::unordered_map<std::string_view, PictureId> ids;  // views of `names`
};

NameTable& Table() {
  static NameTable* table = new NameTable;  // never freed: ids outlive every static user
  return *table;
}

}  // namespace

PictureId InternPicture(std::string_view path) {
  if (path.empty()) return kNoPicture;
  NameTable& table = Table();
  const std::lock_guard lock(table.mutex);
  if (const auto found = table.ids.find(path); found != table.ids.end()) return found->second;
  const auto id = static_cast<PictureId>(table.names.size());
  const std::string& stored = table.names.emplace_back(path);
  table.ids.emplace(stored, id);
  return id;
}

const std::string& PictureName(PictureId id) {
  NameTable& table = Table();
  const std::lock_guard lock(table.mutex);
  return id < table.names.size() ? table.names[id] : table.names.front();
}

}  // namespace engine
