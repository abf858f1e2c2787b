// The SQL of the score store, written once for both databases: the same schema, the same
// statements, values always passed as parameters. Only placeholders and a few spellings
// differ by dialect.
#pragma once

#include <cstdint>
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

// Insert or update the record of (game, tbl, playerid), keeping the higher points; the
// statement returns the row's id and its points.
SqlStatement UpsertScore(SqlDialect dialect, const SaveCommand& command);
SqlStatement DeleteFieldKeys(SqlDialect dialect, std::int64_t scoreId);
// One statement for all of a record's field keys (none when it has none).
SqlStatement InsertFieldKeys(SqlDialect dialect, std::int64_t scoreId,
                             const std::vector<FieldKey>& keys);

// Columns: id, playerid, playername, source, points, fields, saved_at.
SqlStatement ListPage(SqlDialect dialect, const ListQuery& query);
SqlStatement CountMatches(SqlDialect dialect, const ListQuery& query);
// How many records (matching the query but for its playerid) rank before this one.
SqlStatement CountAhead(SqlDialect dialect, const ListQuery& query, std::int64_t points,
                        std::int64_t id);

}  // namespace server
