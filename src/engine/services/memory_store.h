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
  bool SetInt(std::string_view key, std::int32_t value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;

 private:
  std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>> values_;
};

}  // namespace engine
