// The SQL of the score store, written once for both databases: the same schema, the same
// statements, values always passed as parameters. Only placeholders and a few spellings
// differ by dialect.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/storage.h"

namespace server {

enum class SqlDialect { Sqlite, Postgres };

using SqlParam = std::variant<std::int64_t, std::string>;

struct SqlStatement {
  std::string text;
  std::vector<SqlParam> params;
};

// Opening a store: the tables, then (when FieldRowsLackRankKey gives 1: a file or database
// from before the field rows carried their record's place) AddRankKeyStatements in one
// transaction, then the indexes.
std::vector<std::string> TableStatements(SqlDialect dialect);
SqlStatement FieldRowsLackRankKey(SqlDialect dialect);
std::vector<std::string> AddRankKeyStatements(SqlDialect dialect);
std::vector<std::string> IndexStatements(SqlDialect dialect);
// The same for a store from before the records kept their rise window (1: add it).
SqlStatement ScoresLackWindow(SqlDialect dialect);
std::vector<std::string> AddWindowStatements(SqlDialect dialect);
// And for one from before the records kept when they were made.
SqlStatement ScoresLackCreatedAt(SqlDialect dialect);
std::vector<std::string> AddCreatedAtStatements(SqlDialect dialect);

// A record's rise window: the points it had when its current window began, which a save
// an hour or more after that starts anew (a new record's window starts at its first
// points). What a player gained in the last hour or so is its points less the window's, and
// all of its points for a record made within the hour.
constexpr std::int64_t kRiseWindowSeconds = 3600;

// The indexes of the indexed fields (see kDefaultIndexedFields). Column: the names of
// score_fields' indexes.
SqlStatement FieldIndexNames(SqlDialect dialect);
// Given those names: the statements that drop the indexes of fields no longer indexed, then
// those that create the indexed fields' own.
std::vector<std::string> FieldIndexStatements(const std::vector<std::string>& present,
                                              const std::vector<std::string>& indexedFields);
// A text as an SQL literal (quotes doubled); for the indexed fields' names (letters, digits,
// '_', '-', '.'), which must be written out for the planners to match a list to its index.
std::string SqlText(std::string_view text);

// Insert or update the record of (game, tbl, playerid), keeping the higher points. On
// PostgreSQL the statement returns the row's id and its points; on SQLite FindScore does.
// On PostgreSQL it also applies the command's plausibility limits: a save beyond them fails
// with kRefusedSaveState, which rolls its whole transaction back (SQLite's writer checks them
// itself, PlausibleRise, before it writes).
SqlStatement UpsertScore(SqlDialect dialect, const SaveCommand& command);
inline constexpr const char* kRefusedSaveState = "OR001";
// Whether a save may raise a record that holds `stored` points, whose rise window began at
// `windowStart` with `windowPoints`, to the command's points.
bool PlausibleRise(const SaveCommand& command, std::int64_t stored, std::int64_t windowStart,
                   std::int64_t windowPoints);
// Columns: points, window_start, window_points of the command's record.
SqlStatement FindRiseWindow(SqlDialect dialect, const SaveCommand& command);
SqlStatement FindScore(SqlDialect dialect, const SaveCommand& command);
// Removes the record's field keys whose names it no longer has (all of them when it has none).
SqlStatement DeleteOtherFieldKeys(SqlDialect dialect, std::int64_t scoreId,
                                  const std::vector<FieldKey>& keys);
// One statement for all of the command's field keys (none when it has none), each row
// carrying the record's id, game, table, source and kept points; a row none of whose values
// changed is left as it is.
SqlStatement UpsertFieldKeys(SqlDialect dialect, const SaveCommand& command, std::int64_t scoreId,
                             std::int64_t points);

// The same two, finding the record by its key: they can be sent with UpsertScore before its
// id is known.
SqlStatement DeleteOtherFieldKeysOf(SqlDialect dialect, const SaveCommand& command);
SqlStatement UpsertFieldKeysOf(SqlDialect dialect, const SaveCommand& command);

// Lists and counts (sql_list_text.cpp), read as PlanList says: `walkField` when it says
// WalkField.
enum class ListPlan { MatchesNothing, WalkRecords, WalkField };
// Runs a statement giving one number; nullopt on failure (logged).
using SingleValue = std::function<std::optional<std::int64_t>(const SqlStatement&)>;
// With a filter by an indexed field, puts that field first, to be walked (of several, the
// one the fewest records hold, counting up to a thousand or so of each; when one is held by
// no record of the table the query matches nothing). On PostgreSQL a filter by another field
// whose value no record holds (FieldHeldAnywhere) matches nothing too. Nullopt on failure.
std::optional<ListPlan> PlanList(SqlDialect dialect, ListQuery& query,
                                 const std::vector<std::string>& indexed,
                                 const SingleValue& single);
// A list's statements in the order they run, on either store, in one snapshot: the plan,
// the total (with `countTotal`; ListResult::total is left alone otherwise) and the page, read
// by `readPage` (ListPage's rows, in order, into ListResult::records) unless no record can be
// on it, then the records' ranks (CountAhead for a player's). False on failure.
using PageReader = std::function<bool(bool walkField)>;
bool ReadList(SqlDialect dialect, ListQuery& query, bool countTotal,
              const std::vector<std::string>& indexed, const SingleValue& single,
              const PageReader& readPage, ListResult& result);
// Columns: id, playerid, playername, source, points, fields, saved_at.
SqlStatement ListPage(SqlDialect dialect, const ListQuery& query, bool walkField);
SqlStatement CountMatches(SqlDialect dialect, const ListQuery& query, bool walkField);
// The same over the records with fromId <= id < toId, walking them in id order.
SqlStatement CountMatchesInIds(SqlDialect dialect, const ListQuery& query, std::int64_t fromId,
                               std::int64_t toId);
// How many records of the query's table hold the (indexed) field's value, counting no
// further than `cap`.
SqlStatement FieldMatchesUpTo(SqlDialect dialect, const ListQuery& query, const FieldKey& field,
                              std::int64_t cap);
// 1 when some record (of any game or table) holds the field's value, else 0: one lookup in
// score_fields (name, value, score_id), which PostgreSQL keeps.
SqlStatement FieldHeldAnywhere(SqlDialect dialect, const FieldKey& field);
SqlStatement LargestScoreId(SqlDialect dialect);
// How many records (matching the query but for its playerid) rank before this one.
SqlStatement CountAhead(SqlDialect dialect, const ListQuery& query, bool walkField,
                        std::int64_t points, std::int64_t id);

// The batch's events, each unless (game, id) is stored already.
SqlStatement InsertEvents(SqlDialect dialect, const EventBatch& batch);
// Columns: day, name, count.
SqlStatement CountEventsByDay(SqlDialect dialect, const std::optional<std::string>& game);

}  // namespace server
