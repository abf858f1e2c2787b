// The game's analytics events as the service takes them: a signed batch of named events,
// each with an id of its own so that a batch sent twice is stored once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/expected.h"
#include "wire/value.h"

namespace server {

struct AnalyticsEvent {
  std::string id;  // a UUID in its 36-character text form, lower case
  std::string name;
  std::string day;              // YYYY-MM-DD of `time`, UTC
  std::int64_t time = 0;        // seconds since 1970, UTC
  std::string dataJson = "{}";  // string-keyed map of strings, as JSON text
};

struct EventBatch {
  std::string game;
  std::vector<AnalyticsEvent> events;
};

// How many events of one name were stored on one day.
struct EventCount {
  std::string day;
  std::string name;
  std::int64_t count = 0;
};

struct AnalyticsLimits {
  std::size_t maxEvents = 100;
  std::size_t maxNameChars = 64;
  std::size_t maxKeys = 32;
  std::size_t maxKeyChars = 64;
  std::size_t maxValueChars = 256;
};

// {"events":[{"id":..,"name":..,"time":"yyyy-MM-ddTHH:mm:ssZ","data":{..}}, ..]} into a
// batch, or the invalid-request failure (4) when anything about it does not qualify; the
// text names the first event refused ("bad event 3 of the batch").
Expected<EventBatch> ParseEvents(const wire::Map& payload, const std::string& game,
                                 const AnalyticsLimits& limits = {});

// By day, then name, comparing bytes (whatever the database's collation).
void SortEventCounts(std::vector<EventCount>& counts);

// Seconds since 1970 of a UTC time written yyyy-MM-ddTHH:mm:ssZ; nullopt if it is not one.
std::optional<std::int64_t> ParseUtcTime(const std::string& text);

}  // namespace server
