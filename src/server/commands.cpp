/*
 * Checks a payload member by member and fills a SaveCommand or a ListQuery, stopping at the first
 * member that does not qualify. The Read helpers convert loosely typed values, and ParseSave and
 * ParseList choose the error for each refusal. Both pass custom fields through ReadFieldKeys and
 * FieldIndexValue, so that a saved value and a filter value take the same form and can be
 * compared. The current time comes in as an argument; no clock is read here.
 */
#include "server/commands.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string_view>

#include "wire/error_codes.h"
#include "wire/json_writer.h"
#include "wire/signature.h"

namespace server {

namespace {

constexpr std::size_t kIndexValueBytes = 64;
constexpr std::int64_t kMaxExact = std::int64_t{1} << 53;
constexpr double kMaxExactInteger = static_cast<double>(kMaxExact);

enum class Text { Missing, Ok, Invalid };

// Texts only; an absent or null member is missing, anything else is invalid.
Text ReadText(const wire::Map& payload, const char* key, std::size_t maxBytes, std::string& out) {
  const wire::Value* value = payload.Find(key);
  if (!value || value->IsNull()) return Text::Missing;
  const std::string* text = value->AsString();
  // The limit is in bytes, so text outside ASCII reaches it with fewer characters.
  if (!text || text->size() > maxBytes) return Text::Invalid;
  out = *text;
  // Empty text counts as missing, so a required member sent as "" gets the same answer as one left
  // out.
  return out.empty() ? Text::Missing : Text::Ok;
}

// Points, as a number or decimal text, within +-2^53 either way: the game's client reads
// numbers as doubles, so a larger value would not read back as what was stored.
std::optional<std::int64_t> ReadInteger(const wire::Value& value) {
  if (auto number = value.NumberValue()) {
    // Checked before the cast below, which is undefined for NaN or a value outside the 64-bit
    // range.
    if (!std::isfinite(*number) || std::fabs(*number) > kMaxExactInteger) return std::nullopt;
    // Fractions are dropped toward zero: 12.9 becomes 12 and -12.9 becomes -12.
    return static_cast<std::int64_t>(std::trunc(*number));
  }
  if (const std::string* text = value.AsString()) {
    const auto parsed = wire::ParseInteger(*text);
    if (!parsed || *parsed > kMaxExact || *parsed < -kMaxExact) return std::nullopt;
    return parsed;
  }
  return std::nullopt;
}

// A page or a page size: any number, or decimal text, however large, is capped to the range.
std::optional<std::int64_t> ReadCapped(const wire::Value& value, std::int64_t most) {
  if (auto number = value.NumberValue()) {
    // NaN has no place in the range and clamp would let it through to the cast. Infinity is
    // accepted and capped.
    if (std::isnan(*number)) return std::nullopt;
    // Clamped while still a double, so that the cast cannot overflow: 0.5 truncates to 0 and
    // becomes 1, and 1e30 becomes `most`.
    return static_cast<std::int64_t>(
        std::clamp(std::trunc(*number), 1.0, static_cast<double>(most)));
  }
  const std::string* text = value.AsString();
  if (!text) return std::nullopt;
  std::string_view digits = *text;
  const bool negative = !digits.empty() && digits.front() == '-';
  // Takes off one sign at most: "+5" leaves "5", while "+-5" leaves "-5" and is refused by the
  // digit test.
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // Anything negative lies below the range, whatever its length, so it need not be parsed.
  if (negative) return 1;
  const auto parsed = wire::ParseInteger(digits);  // fails only when past the 64-bit range
  return parsed ? std::clamp<std::int64_t>(*parsed, 1, most) : most;
}

std::optional<bool> ReadFlag(const wire::Value& value) {
  if (const bool* b = value.AsBool()) return *b;
  if (auto n = value.NumberValue()) return *n != 0;
  if (const std::string* t = value.AsString()) {
    if (*t == "true" || *t == "1") return true;
    // Empty text reads as false here, unlike in ReadText, where it counts as missing.
    if (*t == "false" || *t == "0" || t->empty()) return false;
  }
  return std::nullopt;
}

// A member that is there but does not qualify.
Failure Refused(const char* member) {
  return {wire::kInvalidRequest, std::string("bad ") + member};
}

// Keys are appended as they are checked, so on false `out` may hold some of them; the callers then
// give up the whole command.
bool ReadFieldKeys(const wire::Map& fields, std::size_t maxCount, std::size_t maxNameBytes,
                   std::vector<FieldKey>& out) {
  if (fields.size() > maxCount) return false;
  for (const auto& [name, value] : fields) {
    if (name.empty() || name.size() > maxNameBytes) return false;
    out.emplace_back(name, FieldIndexValue(value));
  }
  return true;
}

}  // namespace

std::string FieldIndexValue(const wire::Value& value) {
  std::string text = wire::TextForm(value);
  if (text.size() <= kIndexValueBytes) return text;
  // A long value becomes "md5:" and 32 hexadecimal digits, 36 bytes, which stays within the limit.
  // Changing this form would stop new filters from matching values indexed before.
  return "md5:" + wire::Md5Hex(text);
}

std::int64_t StartOfMonth(std::int64_t now) {
  using namespace std::chrono;
  // floor, unlike a plain cast, also rounds times before 1970 down to the start of their day.
  const sys_days today = floor<days>(sys_seconds(seconds(now)));
  const year_month_day ymd(today);
  // For example 3456000, 1970-02-10, gives 2678400, the first second of 1 February.
  return sys_seconds(sys_days(ymd.year() / ymd.month() / 1)).time_since_epoch().count();
}

std::int64_t StartOfWeek(std::int64_t now) {
  using namespace std::chrono;
  const sys_days today = floor<days>(sys_seconds(seconds(now)));
  // The ISO number runs from 1 for Monday to 7 for Sunday. 604805 falls on Thursday 1970-01-08, so
  // 3 days are taken off, giving 345600, Monday the 5th.
  const unsigned sinceMonday = weekday(today).iso_encoding() - 1;
  return sys_seconds(today - days(sinceMonday)).time_since_epoch().count();
}

Expected<SaveCommand> ParseSave(const wire::Map& payload, const std::string& game, std::int64_t now,
                                const CommandLimits& limits) {
  SaveCommand command;
  command.game = game;
  command.savedAt = now;
  switch (ReadText(payload, "table", limits.maxTextBytes, command.table)) {
    case Text::Missing: return Failure{wire::kTableMissing, "no table"};
    case Text::Invalid: return Refused("table");
    case Text::Ok: break;
  }
  switch (ReadText(payload, "playername", limits.maxNameBytes, command.playername)) {
    case Text::Missing: return Failure{wire::kPlayerNameMissing, "no playername"};
    case Text::Invalid: return Refused("playername");
    case Text::Ok: break;
  }
  // The player id is required, but missing and invalid share one answer, unlike table and
  // playername above.
  if (ReadText(payload, "playerid", limits.maxTextBytes, command.playerid) != Text::Ok)
    return Refused("playerid");
  // Optional: when missing, the source stays empty and the save goes on.
  if (ReadText(payload, "source", limits.maxTextBytes, command.source) == Text::Invalid)
    return Refused("source");
  // Absent or null points leave the command's default in place; a value that is there but
  // unreadable refuses the save.
  if (const wire::Value* points = payload.Find("points"); points && !points->IsNull()) {
    const auto value = ReadInteger(*points);
    if (!value) return Refused("points");
    command.points = *value;
  }
  if (const wire::Value* fields = payload.Find("fields"); fields && !fields->IsNull()) {
    const wire::Map* map = fields->AsMap();
    if (!map || !ReadFieldKeys(*map, limits.maxFieldCount, limits.maxTextBytes, command.fieldKeys))
      return Refused("fields");
    command.fieldsJson = wire::WriteJson(*map);
    // Measures the JSON as written here, which is the text kept in the command, not the request's
    // own spelling of it.
    if (command.fieldsJson.size() > limits.maxFieldsBytes) return Refused("fields");
  }
  return command;
}

Expected<ListQuery> ParseList(const wire::Map& payload, const std::string& game, std::int64_t now,
                              const CommandLimits& limits) {
  ListQuery query;
  query.game = game;
  switch (ReadText(payload, "table", limits.maxTextBytes, query.table)) {
    case Text::Missing: return Failure{wire::kTableMissing, "no table"};
    case Text::Invalid: return Refused("table");
    case Text::Ok: break;
  }
  // Shared by the reads below; it is copied into the query only on Ok, so a missing member leaves
  // its filter unset.
  std::string text;
  switch (ReadText(payload, "source", limits.maxTextBytes, text)) {
    case Text::Invalid: return Refused("source");
    case Text::Ok: query.source = text; break;
    case Text::Missing: break;
  }
  switch (ReadText(payload, "playerid", limits.maxTextBytes, text)) {
    case Text::Invalid: return Refused("playerid");
    case Text::Ok: query.playerid = text; break;
    case Text::Missing: break;
  }
  switch (ReadText(payload, "mode", limits.maxTextBytes, text)) {
    case Text::Invalid: return Refused("mode");
    case Text::Missing: break;
    case Text::Ok:
      // Sets the earliest time wanted. "alltime" and a missing mode both leave `since` unset; an
      // unknown mode is refused.
      if (text == "monthly")
        query.since = StartOfMonth(now);
      else if (text == "weekly")
        query.since = StartOfWeek(now);
      else if (text != "alltime")
        return Refused("mode");
      break;
  }
  if (const wire::Value* fields = payload.Find("fields"); fields && !fields->IsNull()) {
    const wire::Map* map = fields->AsMap();
    if (!map || !ReadFieldKeys(*map, limits.maxFilterFields, limits.maxTextBytes, query.fields))
      return Refused("fields");
  }
  if (const wire::Value* highest = payload.Find("highest"); highest && !highest->IsNull()) {
    const auto flag = ReadFlag(*highest);
    if (!flag) return Refused("highest");
    query.highest = *flag;
  }
  if (const wire::Value* page = payload.Find("page"); page && !page->IsNull()) {
    // An out-of-range page is moved to the nearest allowed one; refusal is for values that are not
    // numbers.
    const auto n = ReadCapped(*page, limits.maxPage);
    if (!n) return Refused("page");
    query.page = *n;
  }
  if (const wire::Value* perpage = payload.Find("perpage"); perpage && !perpage->IsNull()) {
    const auto n = ReadCapped(*perpage, limits.maxPerPage);
    if (!n) return Refused("perpage");
    query.perpage = *n;
  }
  return query;
}

}  // namespace server
