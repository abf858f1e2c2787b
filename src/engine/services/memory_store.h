// A key-value store held in memory: the store of tests and of headless simulations.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/services/key_value_store.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
 public:
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  bool SetInt(std::string_view key, std::int32_t value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;

  using Value = std::variant<std::int32_t, std::string>;
  // The key's value, none when it is absent; Put(key, none) deletes it.
  std::optional<Value> Find(std::string_view key) const;
  void Put(std::string_view key, const std::optional<Value>& value);

 private:
  // Hashed, and looked up by a string_view as it is: the game reads its settings many times a
  // hand. Nothing walks the keys in order.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
};

}  // namespace engine
