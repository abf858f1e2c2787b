#include "platform/web/web_store.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "platform/web/store_items.h"

extern "C" {
char* orvanta_storage_load(const char* prefix);
// Applies {"clear": bool, "items": {item: text or null}} as one change: 1 when stored, 0 when
// refused (and then nothing of it is).
int orvanta_storage_apply(const char* changes);
}

namespace engine::web {

namespace {

// Items of other programs on the same origin are left alone.
constexpr const char* kPrefix = "orvanta/";

std::string ItemKey(std::string_view key) {
  return kPrefix + std::string(key);
}

}  // namespace

std::unique_ptr<WebStore> WebStore::Open() {
  auto store = std::make_unique<WebStore>();
  char* loaded = orvanta_storage_load(kPrefix);
  if (!loaded) {
    Log::Error(
        "The browser keeps no local storage for this page: progress lasts for this visit only");
    return store;
  }
  // With exceptions turned off, malformed text gives a value that is not an object. The store then
  // starts empty but still durable, so later writes reach storage.
  const nlohmann::json items = nlohmann::json::parse(loaded, nullptr, false);
  // The text is handed over to this function, which frees it once parsing has made its own copy.
  std::free(loaded);
  store->durable_ = true;
  if (!items.is_object()) return store;
  int unreadable = 0;
  for (const auto& [key, item] : items.items()) {
    const auto value = item.is_string() ? DecodeStoreItem(item.get<std::string>()) : std::nullopt;
    if (!value) {
      ++unreadable;  // kept as it is in storage, never overwritten unasked
      continue;
    }
    // Fills memory_ directly, because the store's own setters would write each loaded value
    // straight back to storage.
    if (const auto* i = std::get_if<std::int32_t>(&*value))
      store->memory_.SetInt(key, *i);
    else
      store->memory_.SetString(key, std::get<std::string>(*value));
  }
  if (unreadable > 0)
    Log::Warning(std::to_string(unreadable) +
                 " stored value(s) could not be read and were skipped");
  return store;
}

std::string WebStore::LastFailure() const {
  return "the browser's storage for this page is full or not this tab's";
}

void WebStore::BeginBatch() {
  if (depth_++ > 0) return;
  cleared_ = false;
  items_.clear();
  before_.clear();
}

void WebStore::Touch(std::string_view key) {
  if (cleared_ || before_.contains(std::string(key))) return;
  before_.emplace(std::string(key), memory_.Find(key));
}

bool WebStore::Write(std::string_view key, std::optional<std::string> item) {
  BeginBatch();
  items_.insert_or_assign(ItemKey(key), std::move(item));
  return EndBatch();
}

bool WebStore::EndBatch() {
  if (depth_ == 0) return false;
  if (--depth_ > 0) return true;
  if (!durable_ || (!cleared_ && items_.empty())) return true;
  nlohmann::json changes = {{"clear", cleared_}, {"items", nlohmann::json::object()}};
  for (const auto& [item, text] : items_)
    changes["items"][item] = text ? nlohmann::json(*text) : nlohmann::json(nullptr);
  if (orvanta_storage_apply(changes.dump().c_str()) == 1) return true;
  // Refused as a whole: the copy in memory goes back to what storage holds.
  if (cleared_) memory_ = beforeClear_;
  for (const auto& [key, value] : before_) memory_.Put(key, value);
  return false;
}

std::int32_t WebStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return memory_.GetInt(key, defaultValue);
}

bool WebStore::SetInt(std::string_view key, std::int32_t value) {
  Touch(key);
  memory_.SetInt(key, value);
  return Write(key, EncodeStoreItem(value));
}

std::string WebStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return memory_.GetString(key, defaultValue);
}

bool WebStore::SetString(std::string_view key, std::string_view value) {
  Touch(key);
  memory_.SetString(key, value);
  return Write(key, EncodeStoreItem(std::string(value)));
}

bool WebStore::HasKey(std::string_view key) const {
  return memory_.HasKey(key);
}

bool WebStore::DeleteKey(std::string_view key) {
  Touch(key);
  memory_.DeleteKey(key);
  return Write(key, std::nullopt);
}

bool WebStore::DeleteAll() {
  BeginBatch();
  if (!cleared_) {
    // What the batch had changed so far is undone first, so the copy is the batch's start.
    beforeClear_ = memory_;
    for (const auto& [key, value] : before_) beforeClear_.Put(key, value);
  }
  cleared_ = true;
  items_.clear();
  memory_.DeleteAll();
  return EndBatch();
}

}  // namespace engine::web
