/*
 * Implements keyed access to maps and the conversions between numbers, dates, integers and text. A
 * map is a vector searched from the front, so a lookup takes time linear in its size. FormatNumber
 * spells doubles for both the JSON writer and TextForm, and TextForm hands maps and lists to
 * WriteJson.
 */
#include "wire/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "wire/json_writer.h"

namespace wire {

Map::Map(std::initializer_list<Member> members) {
  // Going through Set gives a repeated key its first place and its last value.
  for (const auto& m : members) Set(m.first, m.second);
}

const Value* Map::Find(std::string_view key) const {
  for (const auto& m : members_)
    if (m.first == key) return &m.second;
  return nullptr;
}

Value* Map::Find(std::string_view key) {
  for (auto& m : members_)
    if (m.first == key) return &m.second;
  return nullptr;
}

void Map::Set(std::string_view key, Value value) {
  if (Value* existing = Find(key)) {
    *existing = std::move(value);
    return;
  }
  // Appending may move the members, so a pointer from Find must not be kept across it.
  members_.push_back(Member{std::string(key), std::move(value)});
}

bool Map::Remove(std::string_view key) {
  for (auto it = members_.begin(); it != members_.end(); ++it) {
    if (it->first == key) {
      members_.erase(it);
      return true;
    }
  }
  return false;
}

bool Map::operator==(const Map& other) const {
  // Order counts: the same members added in another order compare unequal.
  return members_ == other.members_;
}

std::optional<double> Value::NumberValue() const {
  if (const auto* i = AsInteger()) return static_cast<double>(*i);
  if (const auto* d = AsDouble()) return *d;
  return std::nullopt;
}

// Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3", while 1e15 gives "1E+15".
std::string FormatNumber(double number) {
  if (!std::isfinite(number)) return "null";  // JSON has no spelling for these
  if (number == 0) return "0";                // also folds -0
  // Fifteen significant digits, "%g" style, as std::to_chars' general format writes them.
  char buffer[40];
  const int length = std::snprintf(buffer, sizeof buffer, "%.15g", number);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return "0";
  std::string text(buffer, static_cast<std::size_t>(length));
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

double SecondsSinceEpoch(Date date) {
  return static_cast<double>(date.time_since_epoch().count()) / 1000.0;
}

Date DateFromSeconds(double seconds) {
  // Clamp to what a 64-bit millisecond count holds; the wire never needs more.
  constexpr double kLimit = 9.0e15;
  // NaN would slip through both comparisons below; infinities also become 1970 instead of a limit.
  if (!std::isfinite(seconds)) seconds = 0;
  if (seconds > kLimit) seconds = kLimit;
  if (seconds < -kLimit) seconds = -kLimit;
  // The limit is in seconds, so the product stays within 9.0e18, below the 64-bit maximum of about
  // 9.22e18.
  return Date(std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(seconds * 1000.0))));
}

namespace {

std::string IsoText(Date date) {
  // Floor rounds towards the past: -500 ms becomes -1 s, still in 1969, where truncation would
  // give 0.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(date);
  const std::time_t t = static_cast<std::time_t>(seconds.time_since_epoch().count());
  std::tm tm{};
  if (!gmtime_r(&t, &tm)) return "";
  char buffer[40];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buffer;
}

}  // namespace

std::string TextForm(const Value& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    // Printed in full, unlike in JSON, where integers go through FormatNumber.
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return FormatNumber(d); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(Date d) const { return IsoText(d); }
    // Passes the original value on, since making a new Value from the list would copy it.
    std::string operator()(const List&) const { return WriteJson(value); }
    std::string operator()(const Map&) const { return WriteJson(value); }
    const Value& value;
  };
  return std::visit(Visitor{value}, value.storage());
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  if (*first == '+') {  // a leading plus is decimal notation too, but only before a digit
    ++first;
    // from_chars takes a minus itself, so without the digit test "+-3" would pass as -3.
    if (first == text.data() + text.size() || *first < '0' || *first > '9') return std::nullopt;
  }
  std::int64_t out = 0;
  auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), out);
  // Overflow shows in ec; trailing characters, as in "1.0", leave ptr short of the end.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return out;
}

}  // namespace wire
