// The persistent key-value store: integers and strings by key, the caller's default for a
// missing key. The platform installs one store at start-up (SQLite in the game, memory in tests);
// the game sees it through a RetryingStore, which keeps writes that could not be stored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  // Every write reports whether it was stored; a refused write changes nothing.
  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
  virtual bool SetInt(std::string_view key, std::int32_t value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;

  // Writes made between BeginBatch and the matching EndBatch are stored together or not at all,
  // also after a crash and also when one of them, the begin or the commit fails: then the stored
  // record is the one before the batch. Batches nest; the outermost EndBatch stores them and
  // tells whether it did (inner ones answer true). A store whose every write is already
  // all-or-nothing and cannot fail (memory) needs neither.
  virtual void BeginBatch() {}
  virtual bool EndBatch() { return true; }

  // Why the last write failed, in the store's words ("database or disk is full").
  virtual std::string LastFailure() const { return {}; }
  // Brings the copy a damaged store is restored from up to what is stored now (a store that
  // keeps none does nothing).
  virtual void KeepCopy() {}
};

// What a batch whose writes cannot be stored leaves behind in the running game.
enum class OnStoreFailure {
  Retry,  // kept in memory, read back as written, and stored with the next write that succeeds
  Drop,   // forgotten: the record stays as it was, and the caller undoes what it did
};

// One batch of writes for the lifetime of the object (see KeyValueStore::BeginBatch), or until
// Commit. Never hold one across a wait: the batch belongs to a stretch of code that runs to its
// end.
class StoreBatch {
 public:
  explicit StoreBatch(OnStoreFailure onFailure = OnStoreFailure::Retry);
  ~StoreBatch();
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

  // Ends the batch now: true when its writes are stored (for a nested batch: when the outermost
  // one may still store them).
  bool Commit();

 private:
  KeyValueStore& store_;
  bool open_ = true;
  bool stored_ = false;
};

// The installed store (a RetryingStore around the platform's); a fresh in-memory store until the
// platform installs another.
KeyValueStore& Store();
void InstallStore(std::unique_ptr<KeyValueStore> store);

// --- writes that could not be stored ---
// True while every write made so far is stored; false from a failed write until one succeeds.
bool StoreWritesStored();
// Tries the writes kept after a failure again (the game does at each deal and every few
// seconds); true when everything is stored now.
bool RetryStoreWrites();
// Runs `done` once every write made so far is stored: at once when it is, otherwise after the
// retry that stores it. What waits is dropped when another store is installed.
void WhenStoreWritesStored(std::function<void()> done);
// After something that must survive damage to the store (a paid purchase): the copy it is
// restored from is brought up to date once everything is stored.
void KeepStoreCopy();

}  // namespace engine
