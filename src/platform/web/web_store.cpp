#include "platform/web/web_store.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "platform/web/store_items.h"

extern "C" {
char* orvanta_storage_load(const char* prefix);
int orvanta_storage_set(const char* key, const char* value);
void orvanta_storage_remove(const char* key);
void orvanta_storage_remove_prefixed(const char* prefix);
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
  const nlohmann::json items = nlohmann::json::parse(loaded, nullptr, false);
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

bool WebStore::Write(std::string_view key, const std::string& item) {
  return !durable_ || orvanta_storage_set(ItemKey(key).c_str(), item.c_str()) != 0;
}

std::int32_t WebStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return memory_.GetInt(key, defaultValue);
}

bool WebStore::SetInt(std::string_view key, std::int32_t value) {
  memory_.SetInt(key, value);
  return Write(key, EncodeStoreItem(value));
}

std::string WebStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return memory_.GetString(key, defaultValue);
}

bool WebStore::SetString(std::string_view key, std::string_view value) {
  memory_.SetString(key, value);
  return Write(key, EncodeStoreItem(std::string(value)));
}

bool WebStore::HasKey(std::string_view key) const {
  return memory_.HasKey(key);
}

bool WebStore::DeleteKey(std::string_view key) {
  memory_.DeleteKey(key);
  if (durable_) orvanta_storage_remove(ItemKey(key).c_str());
  return true;
}

bool WebStore::DeleteAll() {
  memory_.DeleteAll();
  if (durable_) orvanta_storage_remove_prefixed(kPrefix);
  return true;
}

}  // namespace engine::web
