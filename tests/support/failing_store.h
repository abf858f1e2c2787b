// A store in memory that refuses writes when told, or after a number of writes: each batch is
// all or nothing, as a real store's, so tests can fail any point of a hand and check that no
// chip is created or lost across the failure and a later success.
#pragma once

#include <optional>

#include "engine/services/memory_store.h"

namespace support {

class FailingStore final : public engine::KeyValueStore {
 public:
  // Every write from now on is refused, until Heal.
  void FailNow() { failing_ = true; }
  // The next `writes` writes are taken, and every one after them is refused, until Heal.
  void FailAfter(int writes) { failAfter_ = writes; }
  void Heal() {
    failing_ = false;
    failAfter_.reset();
  }
  // Writes taken so far (a refused one is not counted).
  int Writes() const { return writes_; }
  // What is stored, as a restart would find it.
  const engine::MemoryStore& Stored() const { return stored_; }

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  bool SetInt(std::string_view key, std::int32_t value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;
  void BeginBatch() override;
  bool EndBatch() override;
  std::string LastFailure() const override { return "database or disk is full"; }

 private:
  bool Take();
  engine::MemoryStore& Current() { return batch_ ? *batch_ : stored_; }
  const engine::MemoryStore& Current() const { return batch_ ? *batch_ : stored_; }

  engine::MemoryStore stored_;
  std::optional<engine::MemoryStore> batch_;  // the open batch's view: stored only when it ends
  int depth_ = 0;
  bool batchRefused_ = false;
  bool failing_ = false;
  std::optional<int> failAfter_;
  int writes_ = 0;
};

}  // namespace support
