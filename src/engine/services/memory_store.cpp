/*
 * Keeps integers and strings together in one in-memory map, where each key holds a single value of
 * either type. Writes and deletions always report success. Find and Put work on the raw value,
 * whatever its type, beside the typed getters and setters.
 */
#include "engine/services/memory_store.h"

namespace engine {

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // A key holding a string counts as missing here and gives the default, although HasKey answers
  // true for it.
  if (const auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
  return defaultValue;
}

bool MemoryStore::SetInt(std::string_view key, std::int32_t value) {
  // Looking up first means an owned key string is built only for a new key. An old value of the
  // other type is replaced.
  if (const auto it = values_.find(key); it != values_.end())
    it->second = value;
  else
    values_.emplace(std::string(key), value);
  return true;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(defaultValue);
}

bool MemoryStore::SetString(std::string_view key, std::string_view value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else if (auto* text = std::get_if<std::string>(&it->second)) {
    text->assign(value);  // in the storage the key's text already has
  } else {
    it->second = std::string(value);
  }
  return true;
}

bool MemoryStore::HasKey(std::string_view key) const {
  return values_.contains(key);
}

bool MemoryStore::DeleteKey(std::string_view key) {
  // Deleting a missing key is a success too.
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  return true;
}

bool MemoryStore::DeleteAll() {
  values_.clear();
  return true;
}

std::optional<MemoryStore::Value> MemoryStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

// Putting back what Find returned restores the key, including its absence: nullopt deletes it.
void MemoryStore::Put(std::string_view key, const std::optional<Value>& value) {
  if (value)
    values_.insert_or_assign(std::string(key), *value);
  else
    DeleteKey(key);
}

}  // namespace engine
