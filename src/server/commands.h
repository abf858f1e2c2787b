// Turns a verified request's payload into a save or list command, enforcing the service's
// limits and answering with the error code when the payload does not qualify.
#pragma once

#include <cstdint>
#include <string>

#include "server/expected.h"
#include "server/storage.h"
#include "wire/value.h"

namespace server {

struct CommandLimits {
  std::size_t maxTextBytes = 128;      // table, source, playerid, field names
  std::size_t maxNameBytes = 128;      // playername, in UTF-8 bytes
  std::size_t maxFieldsBytes = 16384;  // the custom fields' JSON text
  std::size_t maxFieldCount = 32;
  std::size_t maxFilterFields = 8;
  std::int64_t maxPerPage = 100;
  std::int64_t maxPage = 100000;
};

// The command, or the wire error to answer with and the member refused ("no table",
// "bad points").
Expected<SaveCommand> ParseSave(const wire::Map& payload, const std::string& game, std::int64_t now,
                                const CommandLimits& limits);
Expected<ListQuery> ParseList(const wire::Map& payload, const std::string& game, std::int64_t now,
                              const CommandLimits& limits);

// The index form of a custom field's value: its text form, or a digest of it when long, so
// that "fields" filters compare values of any length through one short column.
std::string FieldIndexValue(const wire::Value& value);

// First second of the current UTC month, and of the current week (weeks start on Monday).
std::int64_t StartOfMonth(std::int64_t now);
std::int64_t StartOfWeek(std::int64_t now);

}  // namespace server
