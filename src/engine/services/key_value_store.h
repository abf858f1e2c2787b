// The persistent key-value store: integers and strings by key, the caller's default for a
// missing key. The platform installs one store at start-up (SQLite in the game, memory in tests).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Writes made between BeginBatch and the matching EndBatch are kept together: after a crash
  // either all of them are stored or none. Batches nest; the outermost EndBatch stores them.
  // A store whose every write is already all-or-nothing (memory) needs neither.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};

// One batch of writes for the lifetime of the object (see KeyValueStore::BeginBatch). Never
// hold one across a wait: the batch belongs to a stretch of code that runs to its end.
class StoreBatch {
 public:
  StoreBatch();
  ~StoreBatch();
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

 private:
  KeyValueStore& store_;
};

// The installed store; a fresh in-memory store until the platform installs another.
KeyValueStore& Store();
void InstallStore(std::unique_ptr<KeyValueStore> store);

}  // namespace engine
