// The persistent key-value store in the browser's local storage: the page's origin keeps the
// player's record across reloads and restarts. Every value is written through at once, so
// nothing is lost when the tab is closed; reads come from a copy in memory. Items are
// "orvanta/<key>", their values as store_items.h writes them.
#pragma once

#include <memory>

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

  bool Durable() const { return durable_; }

 private:
  bool Write(std::string_view key, const std::string& item);

  MemoryStore memory_;
  bool durable_ = false;
};

}  // namespace engine::web
