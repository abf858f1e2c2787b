// A remote configuration's key/value set as it arrives in a JSON object, read by key as an
// integer, a float or a string with the caller's default. Shared by every backend.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Remote consoles deliver numbers as JSON numbers or as text, so reads convert between the two:
// GetInt takes a whole number in range (5, 5.0 or "5"), GetFloat any number or numeric text,
// GetString a string as it is and a number or boolean as its text. A value that does not convert
// counts as missing. Keys whose value is null, an array or an object are left out.
class RemoteConfigValues {
 public:
  RemoteConfigValues() = default;

  // The set held by a JSON object; nullopt when the text is not one.
  static std::optional<RemoteConfigValues> FromJson(std::string_view text);

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  bool HasKey(std::string_view key) const;
  std::size_t Size() const { return values_.size(); }

 private:
  using Value = std::variant<std::int64_t, double, bool, std::string>;
  const Value* Find(std::string_view key) const;

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
