// A key-value store held in memory: the store of tests and of headless simulations.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/services/key_value_store.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
 public:
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>> values_;
};

}  // namespace engine
