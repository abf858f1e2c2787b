// The SQL of the score store, written once for both databases: the same schema, the same
// statements, values always passed as parameters. Only placeholders and a few spellings
// differ by dialect.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

std::vector<std::string> SchemaStatements(SqlDialect dialect);

// Insert or update the record of (game, tbl, playerid), keeping the higher points. On
// PostgreSQL the statement returns the row's id and its points; on SQLite FindScore does.
SqlStatement UpsertScore(SqlDialect dialect, const SaveCommand& command);
SqlStatement FindScore(SqlDialect dialect, const SaveCommand& command);
// Removes the record's field keys whose names it no longer has (all of them when it has none).
SqlStatement DeleteOtherFieldKeys(SqlDialect dialect, std::int64_t scoreId,
                                  const std::vector<FieldKey>& keys);
// One statement for all of a record's field keys (none when it has none); a key whose value
// is unchanged is left as it is.
SqlStatement UpsertFieldKeys(SqlDialect dialect, std::int64_t scoreId,
                             const std::vector<FieldKey>& keys);

// The same two, finding the record by its key: they can be sent with UpsertScore before its
// id is known.
SqlStatement DeleteOtherFieldKeysOf(SqlDialect dialect, const SaveCommand& command);
SqlStatement UpsertFieldKeysOf(SqlDialect dialect, const SaveCommand& command);

// Columns: id, playerid, playername, source, points, fields, saved_at.
SqlStatement ListPage(SqlDialect dialect, const ListQuery& query);
SqlStatement CountMatches(SqlDialect dialect, const ListQuery& query);
// The same over the records with fromId <= id < toId, walking them in id order.
SqlStatement CountMatchesInIds(SqlDialect dialect, const ListQuery& query, std::int64_t fromId,
                               std::int64_t toId);
// 1 unless some field filter's value is held by no record at all (of any game or table),
// when the query matches nothing: one index lookup per filter instead of a walk, where
// score_fields has its value index (PostgreSQL).
SqlStatement FieldFiltersCanMatch(SqlDialect dialect, const ListQuery& query);
SqlStatement LargestScoreId(SqlDialect dialect);
// How many records (matching the query but for its playerid) rank before this one.
SqlStatement CountAhead(SqlDialect dialect, const ListQuery& query, std::int64_t points,
                        std::int64_t id);

// The batch's events, each unless (game, id) is stored already.
SqlStatement InsertEvents(SqlDialect dialect, const EventBatch& batch);
// Columns: day, name, count.
SqlStatement CountEventsByDay(SqlDialect dialect, const std::optional<std::string>& game);

}  // namespace server
