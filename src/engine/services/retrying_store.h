// The store the game writes to: it passes every batch to the platform's store, and when the
// platform cannot store one (a full disk, a read-only file, a browser over its quota) it keeps
// the batch's writes in memory, reads them back as written, and stores them all as one batch
// when a retry succeeds. So the stored record is always the last complete one, the running game
// sees what it wrote, and nothing waits unnoticed: StoreWritesStored() says whether it does.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/services/key_value_store.h"

namespace engine {

class RetryingStore final : public KeyValueStore {
 public:
  explicit RetryingStore(std::unique_ptr<KeyValueStore> platform);

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  bool SetInt(std::string_view key, std::int32_t value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;
  void BeginBatch() override { BeginBatch(OnStoreFailure::Retry); }
  void BeginBatch(OnStoreFailure onFailure);
  bool EndBatch() override;
  std::string LastFailure() const override { return platform_->LastFailure(); }
  void KeepCopy() override { platform_->KeepCopy(); }

  // See StoreWritesStored, RetryStoreWrites and WhenStoreWritesStored.
  bool AllStored() const { return !failing_; }
  bool Retry();
  void WhenStored(std::function<void()> done);

  // Batches that failed since the last success: kept for a retry, and dropped by their caller.
  int KeptBatches() const { return keptBatches_; }
  int DroppedBatches() const { return droppedBatches_; }

 private:
  using Value = std::variant<std::int32_t, std::string>;
  // Writes not in the platform's store: per key its new value, or none for a deleted key; and
  // whether everything written before them was deleted.
  struct Changes {
    bool cleared = false;
    std::map<std::string, std::optional<Value>, std::less<>> keys;
    bool Empty() const { return !cleared && keys.empty(); }
    void Merge(Changes&& later);
  };

  // What the writes not yet stored say of a key: nothing (ask the platform), absent, or a value.
  std::optional<std::optional<Value>> Kept(std::string_view key) const;
  bool Write(std::string_view key, std::optional<Value> value);
  // Writes (or, for none, deletes) the key in the platform's store.
  bool Pass(std::string_view key, const std::optional<Value>& value);
  // Stores the changes in the platform's store as one batch.
  bool Store(const Changes& changes);
  // Empties the changes, keeping their map nodes for the next writes.
  void Recycle(Changes& changes);
  void Succeeded();
  void Failed(OnStoreFailure onFailure);

  std::unique_ptr<KeyValueStore> platform_;
  Changes pending_;  // batches that failed and are retried, merged in order
  Changes batch_;    // the batch being written
  int depth_ = 0;
  OnStoreFailure onFailure_ = OnStoreFailure::Retry;
  bool through_ = false;            // the batch is written into the platform's store as it goes
  bool batchOk_ = true;             // and every write of it was taken so far
  bool failing_ = false;            // a batch failed, and no write succeeded since
  std::vector<std::string> probe_;  // keys of dropped batches: a retry writes them again
  int keptBatches_ = 0;
  int droppedBatches_ = 0;
  std::vector<std::function<void()>> whenStored_;
  // Map nodes of finished batches (their keys' storage with them): nearly every batch writes a
  // few keys, and each write made a node and a key again.
  static constexpr std::size_t kSpareNodes = 32;
  std::vector<decltype(Changes::keys)::node_type> spare_;
};

}  // namespace engine
