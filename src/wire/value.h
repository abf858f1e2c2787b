// The values carried on the leaderboard wire: texts, numbers, booleans, dates, lists and
// member-ordered maps, shared by the game's client and the service.
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace wire {

// An instant, always in UTC; the wire carries it as seconds since 1970-01-01 00:00 UTC.
using Date = std::chrono::sys_time<std::chrono::milliseconds>;

class Value;
using List = std::vector<Value>;

// Members keep the order they were added in: the signed JSON text depends on it.
class Map {
 public:
  struct Member;  // {first: key, second: value}; complete once Value is

  // Defined below, where Member is complete.
  Map();
  Map(std::initializer_list<Member> members);
  Map(const Map& other);
  Map(Map&& other) noexcept;
  Map& operator=(const Map& other);
  Map& operator=(Map&& other) noexcept;
  ~Map();

  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  const Value* Find(std::string_view key) const;
  Value* Find(std::string_view key);
  // Replaces the value of an existing key in place, or appends the key.
  void Set(std::string_view key, Value value);
  bool Remove(std::string_view key);

  std::size_t size() const;
  bool empty() const;
  std::vector<Member>::const_iterator begin() const;
  std::vector<Member>::const_iterator end() const;

  bool operator==(const Map& other) const;

 private:
  std::vector<Member> members_;
};

class Value {
 public:
  using Storage =
      std::variant<std::monostate, bool, std::int64_t, double, std::string, Date, List, Map>;

  Value() = default;  // absent; written as null
  Value(std::nullptr_t) {}
  Value(bool b) : storage_(b) {}
  Value(int i) : storage_(std::int64_t{i}) {}
  Value(long i) : storage_(std::int64_t{i}) {}
  Value(long long i) : storage_(static_cast<std::int64_t>(i)) {}
  Value(double d) : storage_(d) {}
  Value(const char* s) : storage_(std::string(s)) {}
  Value(std::string s) : storage_(std::move(s)) {}
  Value(std::string_view s) : storage_(std::string(s)) {}
  Value(Date d) : storage_(d) {}
  Value(List l) : storage_(std::move(l)) {}
  Value(Map m) : storage_(std::move(m)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(storage_); }
  bool IsBool() const { return std::holds_alternative<bool>(storage_); }
  bool IsInteger() const { return std::holds_alternative<std::int64_t>(storage_); }
  bool IsDouble() const { return std::holds_alternative<double>(storage_); }
  bool IsNumber() const { return IsInteger() || IsDouble(); }
  bool IsString() const { return std::holds_alternative<std::string>(storage_); }
  bool IsDate() const { return std::holds_alternative<Date>(storage_); }
  bool IsList() const { return std::holds_alternative<List>(storage_); }
  bool IsMap() const { return std::holds_alternative<Map>(storage_); }

  // Typed reads; nullptr when the value holds another kind.
  const bool* AsBool() const { return std::get_if<bool>(&storage_); }
  const std::int64_t* AsInteger() const { return std::get_if<std::int64_t>(&storage_); }
  const double* AsDouble() const { return std::get_if<double>(&storage_); }
  const std::string* AsString() const { return std::get_if<std::string>(&storage_); }
  const Date* AsDate() const { return std::get_if<Date>(&storage_); }
  const List* AsList() const { return std::get_if<List>(&storage_); }
  const Map* AsMap() const { return std::get_if<Map>(&storage_); }
  Map* AsMap() { return std::get_if<Map>(&storage_); }
  List* AsList() { return std::get_if<List>(&storage_); }

  // Any number as a double; nullopt for other kinds.
  std::optional<double> NumberValue() const;

  const Storage& storage() const { return storage_; }
  bool operator==(const Value& other) const { return storage_ == other.storage_; }

 private:
  Storage storage_;
};

struct Map::Member {
  std::string first;
  Value second;
  bool operator==(const Member& other) const = default;
};

inline Map::Map() = default;
inline Map::Map(const Map& other) = default;
inline Map::Map(Map&& other) noexcept = default;
inline Map& Map::operator=(const Map& other) = default;
inline Map& Map::operator=(Map&& other) noexcept = default;
inline Map::~Map() = default;
inline std::size_t Map::size() const {
  return members_.size();
}
inline bool Map::empty() const {
  return members_.empty();
}
inline std::vector<Map::Member>::const_iterator Map::begin() const {
  return members_.begin();
}
inline std::vector<Map::Member>::const_iterator Map::end() const {
  return members_.end();
}

// Numbers in the wire's general format: up to 15 significant digits, '.' as decimal point,
// exponent (1E+15) only for very large or very small magnitudes.
std::string FormatNumber(double number);

// A value's text form: texts as they are, numbers as FormatNumber, booleans "true"/"false",
// dates as ISO 8601 UTC, maps and lists as their JSON text, an absent value as "".
std::string TextForm(const Value& value);

// Seconds since 1970-01-01 00:00 UTC, fractions kept to the millisecond.
double SecondsSinceEpoch(Date date);
Date DateFromSeconds(double seconds);

// A decimal integer in its entirety ("12", "-3"); nullopt for anything else ("1.0", " 1", "").
std::optional<std::int64_t> ParseInteger(std::string_view text);

}  // namespace wire
