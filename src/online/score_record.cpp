/*
 * Gives typed reads over a member map whose values may have any kind. Nothing is cached: each
 * getter looks the member up again, so a change made through the map shows in the next read.
 */
#include "online/score_record.h"

namespace online {

std::string ScoreRecord::Text(std::string_view key) const {
  const wire::Value* value = members_.Find(key);
  return value ? wire::TextForm(*value) : std::string();
}

// Parses the text form, so digits held as text read like a number.
std::int64_t ScoreRecord::Integer(std::string_view key) const {
  return wire::ParseInteger(Text(key)).value_or(0);
}

// Takes a stored date as it is, or a number as seconds.
wire::Date ScoreRecord::date() const {
  const wire::Value* value = members_.Find("date");
  if (!value) return wire::Date{};
  if (const wire::Date* date = value->AsDate()) return *date;
  if (auto seconds = value->NumberValue()) return wire::DateFromSeconds(*seconds);
  return wire::Date{};
}

wire::Map ScoreRecord::fields() const {
  const wire::Value* value = members_.Find("fields");
  if (value)
    if (const wire::Map* map = value->AsMap()) return *map;
  return {};
}

void ScoreRecord::SetDate(wire::Date date) {
  // Replaced in place when present: the member keeps its place in the signed text.
  if (wire::Value* existing = members_.Find("date")) {
    *existing = wire::Value(date);
    return;
  }
  members_.Set("date", wire::Value(date));
}

}  // namespace online
