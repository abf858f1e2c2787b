/*
 * Turns an analytics payload into a batch of events, whole or not at all: the first event that
 * does not qualify refuses the request. ParseEvents walks the list and passes an event's id, time
 * and data through ReadUuid, ParseUtcTime and ReadData, which report a refusal by an empty or null
 * result, and copies the event into the batch once its checks have passed. No state is kept
 * between calls.
 */
#include "server/analytics.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "wire/error_codes.h"
#include "wire/json_writer.h"

namespace server {

namespace {

// Characters, not bytes: the lead bytes of the UTF-8 text.
std::size_t CharacterCount(const std::string& text) {
  std::size_t n = 0;
  // Unsigned, so that bytes from 0x80 up are not negative. "é" is C3 A9: C3 is counted, A9 masks
  // to 0x80 and is not, which gives 1.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// 8-4-4-4-12 hexadecimal digits; returned in lower case, so that the same id sent in
// another case is still the same event.
std::optional<std::string> ReadUuid(const wire::Value* value) {
  const std::string* text = value ? value->AsString() : nullptr;
  // The length is checked first: the loop below relies on it for its fixed dash positions.
  if (!text || text->size() != 36) return std::nullopt;
  std::string out = *text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? out[i] != '-' : !IsHex(out[i])) return std::nullopt;
    if (out[i] >= 'A' && out[i] <= 'F') out[i] = static_cast<char>(out[i] - 'A' + 'a');
  }
  return out;
}

// The caller makes sure that at + count lies within the text. On false, `out` holds a partial
// number and is not to be used.
bool ReadDigits(const std::string& text, std::size_t at, std::size_t count, int& out) {
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

const wire::Map* ReadData(const wire::Value* value, const AnalyticsLimits& limits) {
  // Static, because its address is returned: an event without data is accepted and written as an
  // empty map, while null means refused.
  static const wire::Map kEmpty;
  if (!value) return &kEmpty;
  const wire::Map* data = value->AsMap();
  if (!data || data->size() > limits.maxKeys) return nullptr;
  for (const auto& [key, member] : *data) {
    const std::string* text = member.AsString();
    if (key.empty() || CharacterCount(key) > limits.maxKeyChars || !text ||
        CharacterCount(*text) > limits.maxValueChars)
      return nullptr;
  }
  return data;
}

}  // namespace

void SortEventCounts(std::vector<EventCount>& counts) {
  std::sort(counts.begin(), counts.end(), [](const EventCount& a, const EventCount& b) {
    // Days are zero-padded YYYY-MM-DD, so comparing them as text puts them in date order.
    return a.day != b.day ? a.day < b.day : a.name < b.name;
  });
}

std::optional<std::int64_t> ParseUtcTime(const std::string& text) {
  // The size test comes first so that the fixed indexes after it, and those given to ReadDigits,
  // stay in range.
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  int y, mo, d, h, mi, s;
  if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, mo) || !ReadDigits(text, 8, 2, d) ||
      !ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) || !ReadDigits(text, 17, 2, s))
    return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{year(y), month(static_cast<unsigned>(mo)),
                            day(static_cast<unsigned>(d))};
  // The digits cannot give a negative number, so upper bounds are enough. ok() refuses dates such
  // as 2023-02-29; a leap second written as 60 is refused too.
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  // Dividing by one second leaves a plain count: 1970-01-02T00:00:01Z gives 86401.
  return (sys_days(date).time_since_epoch() + hours(h) + minutes(mi) + seconds(s)) / seconds(1);
}

Expected<EventBatch> ParseEvents(const wire::Map& payload, const std::string& game,
                                 const AnalyticsLimits& limits) {
  const wire::Value* events = payload.Find("events");
  const wire::List* list = events ? events->AsList() : nullptr;
  if (!list || list->empty() || list->size() > limits.maxEvents)
    return Failure{wire::kInvalidRequest, "bad events"};
  EventBatch batch;
  batch.game = game;
  for (const wire::Value& item : *list) {
    // Accepted events are appended in order, so the batch's size plus one is the position of the
    // event at hand: with two accepted, the text says 3.
    const auto refused = [&] {
      return Failure{wire::kInvalidRequest,
                     "bad event " + std::to_string(batch.events.size() + 1) + " of the batch"};
    };
    const wire::Map* event = item.AsMap();
    if (!event) return refused();
    AnalyticsEvent e;
    const auto id = ReadUuid(event->Find("id"));
    const wire::Value* name = event->Find("name");
    const wire::Value* time = event->Find("time");
    const std::optional<std::int64_t> seconds =
        time && time->AsString() ? ParseUtcTime(*time->AsString()) : std::nullopt;
    const wire::Map* data = ReadData(event->Find("data"), limits);
    if (!id || !name || !name->AsString() || name->AsString()->empty() ||
        CharacterCount(*name->AsString()) > limits.maxNameChars || !seconds || !data)
      return refused();
    e.id = *id;
    e.name = *name->AsString();
    e.time = *seconds;
    // A parsed time is known to be text of 20 characters, so its first ten are the UTC day.
    e.day = time->AsString()->substr(0, 10);
    e.dataJson = wire::WriteJson(*data);
    batch.events.push_back(std::move(e));
  }
  return batch;
}

}  // namespace server
