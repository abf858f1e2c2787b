// The persistent key-value store in the browser's local storage: the page's origin keeps the
// player's record across reloads and restarts. Reads come from a copy in memory; every batch
// (a write outside one is a batch of its own) goes to storage at once and as a whole: when the
// browser refuses one of its items (the quota is full) the items it had already changed are put
// back, so the stored record is always a complete one, and the write reports the failure. The
// page refuses writes too once this tab no longer holds the record (another tab plays it, or the
// site's data was cleared while the tab was open). Items are "orvanta/<key>", their values as
// store_items.h writes them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/key_value_store.h"
#include "engine/services/memory_store.h"

namespace engine::web {

class WebStore final : public KeyValueStore {
 public:
  // Loads the record of this origin. Without local storage (switched off, a private window
  // that refuses it) the store lives in memory for the visit, logged at error level.
  static std::unique_ptr<WebStore> Open();

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  bool SetInt(std::string_view key, std::int32_t value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;
  void BeginBatch() override;
  bool EndBatch() override;
  std::string LastFailure() const override;

  bool Durable() const { return durable_; }

 private:
  // Notes the key's value before the batch changed it, the first time the batch touches it.
  void Touch(std::string_view key);
  bool Write(std::string_view key, std::optional<std::string> item);

  MemoryStore memory_;
  bool durable_ = false;
  int depth_ = 0;
  bool cleared_ = false;                                     // the batch deletes every item first
  std::map<std::string, std::optional<std::string>> items_;  // the batch's items, none: removed
  std::map<std::string, std::optional<MemoryStore::Value>> before_;  // memory as the batch found it
  MemoryStore beforeClear_;                                          // the same, for a DeleteAll
};

}  // namespace engine::web
