/*
 * Turns the text of a JSON object into typed settings and converts them each time they are read.
 * FromJson keeps a usable entry as a 64-bit integer, a double, a boolean or a string; the typed
 * reads look the key up through Find and then test which of the four is held. Conversion waits
 * until the read, so one stored value can serve callers asking for different types. A missing key
 * or an unsuitable value gives the caller's default, not an error.
 */
#include "platform/remote_config/remote_config_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/io/number_text.h"

namespace engine {

namespace {

// The whole text must be one number that fits the type: "42" gives 42, while "42px", "4.5", "+42"
// and " 42" give nullopt, because from_chars takes neither a plus sign nor leading spaces and the
// end pointer must reach the end of the text.
template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<RemoteConfigValues> RemoteConfigValues::FromJson(std::string_view text) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value that
  // the next line refuses.
  const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  RemoteConfigValues values;
  for (const auto& [key, value] : parsed.items()) {
    switch (value.type()) {
      case nlohmann::json::value_t::number_integer:
        values.values_[key] = value.get<std::int64_t>();
        break;
      // The parser gives non-negative integers this type and negative ones the signed type. Up to
      // 9223372036854775807 the value is stored as an integer; above that the cast would not keep
      // it, so it becomes a double and may be rounded.
      case nlohmann::json::value_t::number_unsigned: {
        const auto u = value.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
          values.values_[key] = static_cast<std::int64_t>(u);
        else
          values.values_[key] = static_cast<double>(u);
        break;
      }
      case nlohmann::json::value_t::number_float: values.values_[key] = value.get<double>(); break;
      case nlohmann::json::value_t::boolean: values.values_[key] = value.get<bool>(); break;
      case nlohmann::json::value_t::string: values.values_[key] = value.get<std::string>(); break;
      default: break;  // null, arrays and objects are no setting
    }
  }
  return values;
}

const RemoteConfigValues::Value* RemoteConfigValues::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

// A kept key counts even when a typed read cannot use its value: a stored true answers yes here,
// yet GetInt returns the default for it.
bool RemoteConfigValues::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

std::int32_t RemoteConfigValues::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const Value* value = Find(key);
  if (!value) return defaultValue;
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  if (const auto* i = std::get_if<std::int64_t>(value))
    return (*i >= kMin && *i <= kMax) ? static_cast<std::int32_t>(*i) : defaultValue;
  // 5.0 gives 5, while 5.5 and 3e9 give the default. The range is tested before the cast, since
  // casting a double outside the integer's range is undefined.
  if (const auto* d = std::get_if<double>(value))
    return (std::isfinite(*d) && std::trunc(*d) == *d && *d >= kMin && *d <= kMax)
               ? static_cast<std::int32_t>(*d)
               : defaultValue;
  // Text is held to a stricter form than a JSON number: "5" converts, "5.0" does not.
  if (const auto* s = std::get_if<std::string>(value))
    return ParseWhole<std::int32_t>(*s).value_or(defaultValue);
  return defaultValue;
}

float RemoteConfigValues::GetFloat(std::string_view key, float defaultValue) const {
  const Value* value = Find(key);
  if (!value) return defaultValue;
  // Integers, doubles and numeric text all meet in this double, so the one range check below
  // covers them; a boolean gives the default.
  double number = 0.0;
  if (const auto* i = std::get_if<std::int64_t>(value))
    number = static_cast<double>(*i);
  else if (const auto* d = std::get_if<double>(value))
    number = *d;
  else if (const auto* s = std::get_if<std::string>(value)) {
    const auto parsed = ParseDouble(*s);
    if (!parsed) return defaultValue;
    number = *parsed;
  } else {
    return defaultValue;
  }
  // Beyond the float range the value would turn into infinity: no usable setting.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
    return defaultValue;
  return static_cast<float>(number);
}

std::string RemoteConfigValues::GetString(std::string_view key,
                                          std::string_view defaultValue) const {
  const Value* value = Find(key);
  if (!value) return std::string(defaultValue);
  if (const auto* s = std::get_if<std::string>(value)) return *s;
  if (const auto* b = std::get_if<bool>(value)) return *b ? "true" : "false";
  if (const auto* i = std::get_if<std::int64_t>(value)) return std::to_string(*i);
  // The other three alternatives have been ruled out above, so this get cannot throw.
  return ShortestText(std::get<double>(*value));
}

}  // namespace engine
