// The one interface in front of the score store, whichever database holds it, and the
// commands it carries out.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/analytics.h"
#include "server/expected.h"
#include "wire/error_codes.h"

namespace server {

struct SqlStatement;
enum class SqlDialect;

// One field of a record as the filters see it: its name and the index form of its value.
using FieldKey = std::pair<std::string, std::string>;

// Indexed fields: a custom field named at start-up gets an index of its own over its rows,
// in rank order within each table, so that its filters are read from that index. Other
// fields are checked record by record as a list walks the table (an index on every field
// would cost every save an index entry per changed value). The game filters by "online".
inline const std::vector<std::string> kDefaultIndexedFields = {"online"};

struct SaveCommand {
  std::string game;
  std::string table;
  std::string playerid;
  std::string playername;
  std::string source;
  std::int64_t points = 0;
  std::string fieldsJson = "{}";    // the record's custom fields as JSON text
  std::vector<FieldKey> fieldKeys;  // one per top-level custom field
  std::int64_t savedAt = 0;         // seconds since 1970, UTC, from the service's clock
  // The plausibility limits on an existing record's points (0: none): how far one save may
  // raise them, and how far they may rise within the record's rise window (an hour or so,
  // see kRiseWindowSeconds). A save beyond them writes nothing and gives kSaveRefused.
  std::int64_t maxRisePerSave = 0;
  std::int64_t maxRisePerHour = 0;
};

// What a save gives instead of the points when the plausibility limits refused it (points
// stay within +-2^53).
inline constexpr std::int64_t kSaveRefused = INT64_MIN;

struct ListQuery {
  std::string game;
  std::string table;
  std::optional<std::string> source;
  std::optional<std::string> playerid;
  std::vector<FieldKey> fields;       // all must match
  std::optional<std::int64_t> since;  // records saved at or after this second
  bool highest = false;               // highest points first
  std::int64_t page = 1;              // from 1
  std::int64_t perpage = 20;
};

struct StoredRecord {
  std::int64_t id = 0;
  std::string playerid;
  std::string playername;
  std::string source;
  std::int64_t points = 0;
  std::string fieldsJson;
  std::int64_t savedAt = 0;
  std::int64_t rank = 0;  // 1-based place among the records the query matched
};

struct ListResult {
  std::int64_t total = 0;
  std::vector<StoredRecord> records;
};

// What a store's failures say, whichever the database: the store has logged the database's
// own words already. The code is the general error.
inline Failure CannotSave() {
  return {wire::kGeneralError, "cannot store the save"};
}
inline Failure CannotRead() {
  return {wire::kGeneralError, "cannot read the records"};
}
inline Failure CannotStoreEvents() {
  return {wire::kGeneralError, "cannot store the events"};
}
inline Failure CannotReadEvents(const char* storage) {
  return {wire::kGeneralError, std::string("cannot read the analytics events from ") + storage};
}
inline Failure ChangeRefused() {
  return {wire::kGeneralError, "the store refused the change; nothing was changed"};
}

// Implementations are safe to call from several threads at once.
class Storage {
 public:
  virtual ~Storage() = default;
  virtual const char* Name() const = 0;
  // Creates or updates the record of (game, table, playerid); returns the points it keeps.
  virtual Expected<std::int64_t> Save(const SaveCommand& command) = 0;
  // The same, calling `done` once the save is stored (or has failed). `done` may run on
  // another thread, or before SaveAsync returns; it should be quick. The default saves on
  // the caller's thread.
  using SaveDone = std::function<void(Expected<std::int64_t> points)>;
  virtual void SaveAsync(SaveCommand command, SaveDone done) { done(Save(command)); }
  // True when SaveAsync and StoreEventsAsync only queue the write for a thread of the
  // storage's own and return at once: callers need no thread of theirs to wait on them.
  virtual bool QueuesWrites() const { return false; }
  // One page in rank order. With `countTotal` false the total is left at -1 for the caller
  // to supply (it may hold a recent count).
  virtual Expected<ListResult> List(const ListQuery& query, bool countTotal) = 0;
  virtual Expected<std::int64_t> Count(const ListQuery& query) = 0;
  // Stores the batch's events whose ids the game has not stored before; returns how many
  // that were. The async form calls `done` as SaveAsync does.
  virtual Expected<std::int64_t> StoreEvents(const EventBatch& batch) = 0;
  virtual void StoreEventsAsync(EventBatch batch, SaveDone done) { done(StoreEvents(batch)); }
  // Stored events per (day, name), of one game or of all, sorted by day, then name (bytes).
  virtual Expected<std::vector<EventCount>> CountEvents(const std::optional<std::string>& game) = 0;
  virtual bool Healthy() = 0;

  // For the operator's commands (moderation), which are few and write several tables at
  // once. Runs the statements in one transaction, beside the saves; the rows each changed,
  // or ChangeRefused when it was rolled back (logged).
  virtual SqlDialect Dialect() const = 0;
  virtual Expected<std::vector<std::int64_t>> Transact(
      const std::vector<SqlStatement>& statements) = 0;
  // One statement's rows, each column as text (NULL as empty).
  using Rows = std::vector<std::vector<std::string>>;
  virtual Expected<Rows> Query(const SqlStatement& statement) = 0;
};

}  // namespace server
