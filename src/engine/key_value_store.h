// The persistent key-value store: integers and strings by key, the caller's default for a
// missing key. The platform installs one store at start-up (SQLite in the game, memory in tests).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
};

// The installed store; a fresh in-memory store until the platform installs another.
KeyValueStore& Store();
void InstallStore(std::unique_ptr<KeyValueStore> store);

}  // namespace engine
