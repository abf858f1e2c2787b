#include "server/sql_text.h"

namespace server {

namespace {

class Builder {
 public:
  explicit Builder(SqlDialect dialect) : dialect_(dialect) {}
  // Adds a parameter and returns its placeholder.
  std::string Param(SqlParam value) {
    statement_.params.push_back(std::move(value));
    const std::string n = std::to_string(statement_.params.size());
    return dialect_ == SqlDialect::Sqlite ? "?" + n : "$" + n;
  }
  Builder& operator<<(const std::string& text) {
    statement_.text += text;
    return *this;
  }
  SqlStatement Take() { return std::move(statement_); }

 private:
  SqlDialect dialect_;
  SqlStatement statement_;
};

// `byId`: in SQLite, "+" keeps the planner off the (game, tbl, ...) indexes, so that it
// walks the records in id order.
void AppendFilters(Builder& sql, const ListQuery& query, bool withPlayer, bool byId = false) {
  const char* column = byId ? " WHERE +s.game = " : " WHERE s.game = ";
  sql << column << sql.Param(query.game) << (byId ? " AND +s.tbl = " : " AND s.tbl = ")
      << sql.Param(query.table);
  if (query.source) sql << " AND s.source = " << sql.Param(*query.source);
  if (withPlayer && query.playerid) sql << " AND s.playerid = " << sql.Param(*query.playerid);
  if (query.since) sql << " AND s.saved_at >= " << sql.Param(*query.since);
  for (const auto& [name, value] : query.fields) {
    sql << " AND EXISTS (SELECT 1 FROM score_fields f WHERE f.score_id = s.id AND f.name = "
        << sql.Param(name) << " AND f.value = " << sql.Param(value) << ")";
  }
}

}  // namespace

std::vector<std::string> SchemaStatements(SqlDialect dialect) {
  const std::string id =
      dialect == SqlDialect::Sqlite ? "id INTEGER PRIMARY KEY" : "id BIGSERIAL PRIMARY KEY";
  return {
      "CREATE TABLE IF NOT EXISTS scores (" + id +
          ", game TEXT NOT NULL, tbl TEXT NOT NULL, playerid TEXT NOT NULL,"
          " playername TEXT NOT NULL, source TEXT NOT NULL, points BIGINT NOT NULL,"
          " fields TEXT NOT NULL, saved_at BIGINT NOT NULL, UNIQUE (game, tbl, playerid))",
      "CREATE INDEX IF NOT EXISTS scores_highest ON scores (game, tbl, points DESC, id)",
      "CREATE INDEX IF NOT EXISTS scores_lowest ON scores (game, tbl, points, id)",
      "CREATE TABLE IF NOT EXISTS score_fields (score_id BIGINT NOT NULL REFERENCES scores (id)"
      " ON DELETE CASCADE, name TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (score_id, name))",
      // PostgreSQL starts from it when a field filter is selective, and looks a filter's
      // value up in it before a list walks the records (FieldFiltersCanMatch). SQLite's
      // planner checks a filter per record through the primary key and never reads it, while
      // keeping it up to date costs every save pages of its own: SQLite does without.
      dialect == SqlDialect::Postgres ? "CREATE INDEX IF NOT EXISTS score_fields_by_value ON "
                                        "score_fields (name, value, score_id)"
                                      : "DROP INDEX IF EXISTS score_fields_by_value",
      "CREATE TABLE IF NOT EXISTS analytics_events (game TEXT NOT NULL, id TEXT NOT NULL,"
      " name TEXT NOT NULL, day TEXT NOT NULL, time BIGINT NOT NULL, data TEXT NOT NULL,"
      " PRIMARY KEY (game, id))",
      "CREATE INDEX IF NOT EXISTS analytics_events_by_day ON analytics_events (game, day, name)",
  };
}

SqlStatement UpsertScore(SqlDialect dialect, const SaveCommand& c) {
  Builder sql(dialect);
  sql << "INSERT INTO scores (game, tbl, playerid, playername, source, points, fields, saved_at)"
         " VALUES ("
      << sql.Param(c.game) << ", " << sql.Param(c.table) << ", " << sql.Param(c.playerid) << ", "
      << sql.Param(c.playername) << ", " << sql.Param(c.source) << ", " << sql.Param(c.points)
      << ", " << sql.Param(c.fieldsJson) << ", " << sql.Param(c.savedAt) << ")"
      << " ON CONFLICT (game, tbl, playerid) DO UPDATE SET playername = excluded.playername,"
         " source = excluded.source, fields = excluded.fields, saved_at = excluded.saved_at,"
         " points = "
      << (dialect == SqlDialect::Sqlite ? "max" : "GREATEST") << "(scores.points, excluded.points)";
  // SQLite gathers RETURNING rows in a temporary table, set up and torn down at every run
  // under a lock that all connections share; it reads the row back (FindScore) instead.
  if (dialect == SqlDialect::Postgres) sql << " RETURNING id, points";
  return sql.Take();
}

SqlStatement FindScore(SqlDialect dialect, const SaveCommand& c) {
  Builder sql(dialect);
  sql << "SELECT id, points FROM scores WHERE game = " << sql.Param(c.game)
      << " AND tbl = " << sql.Param(c.table) << " AND playerid = " << sql.Param(c.playerid);
  return sql.Take();
}

namespace {

// "name <> ..." for each of the record's field names. Not "NOT IN (...)": for a list SQLite
// builds a temporary index at every run, on the writer's hot path.
void AppendOtherNames(Builder& sql, const std::vector<FieldKey>& keys) {
  for (const auto& key : keys) sql << " AND name <> " << sql.Param(key.first);
}

// A value that did not change is not written again (nor its index entries).
const char* const kFieldKeyConflict =
    " ON CONFLICT (score_id, name) DO UPDATE SET value = excluded.value"
    " WHERE score_fields.value <> excluded.value";

}  // namespace

SqlStatement DeleteOtherFieldKeys(SqlDialect dialect, std::int64_t scoreId,
                                  const std::vector<FieldKey>& keys) {
  Builder sql(dialect);
  sql << "DELETE FROM score_fields WHERE score_id = " << sql.Param(scoreId);
  AppendOtherNames(sql, keys);
  return sql.Take();
}

SqlStatement UpsertFieldKeys(SqlDialect dialect, std::int64_t scoreId,
                             const std::vector<FieldKey>& keys) {
  Builder sql(dialect);
  if (keys.empty()) return sql.Take();
  const std::string id = sql.Param(scoreId);
  sql << "INSERT INTO score_fields (score_id, name, value) VALUES ";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i) sql << ", ";
    sql << "(" << id << ", " << sql.Param(keys[i].first) << ", " << sql.Param(keys[i].second)
        << ")";
  }
  sql << kFieldKeyConflict;
  return sql.Take();
}

namespace {

// "FROM scores s WHERE" the record of the command, by its key.
void AppendRecordOf(Builder& sql, const SaveCommand& c) {
  sql << " FROM scores s WHERE s.game = " << sql.Param(c.game)
      << " AND s.tbl = " << sql.Param(c.table) << " AND s.playerid = " << sql.Param(c.playerid);
}

}  // namespace

SqlStatement DeleteOtherFieldKeysOf(SqlDialect dialect, const SaveCommand& c) {
  Builder sql(dialect);
  sql << "DELETE FROM score_fields WHERE score_id = (SELECT s.id";
  AppendRecordOf(sql, c);
  sql << ")";
  AppendOtherNames(sql, c.fieldKeys);
  return sql.Take();
}

SqlStatement UpsertFieldKeysOf(SqlDialect dialect, const SaveCommand& c) {
  Builder sql(dialect);
  if (c.fieldKeys.empty()) return sql.Take();
  sql << "INSERT INTO score_fields (score_id, name, value) SELECT s.id, v.name, v.value FROM "
         "(VALUES ";
  for (std::size_t i = 0; i < c.fieldKeys.size(); ++i) {
    sql << (i ? ", " : "") << "(CAST(" << sql.Param(c.fieldKeys[i].first) << " AS TEXT), CAST("
        << sql.Param(c.fieldKeys[i].second) << " AS TEXT))";
  }
  sql << ") AS v (name, value) CROSS JOIN scores s WHERE s.game = " << sql.Param(c.game)
      << " AND s.tbl = " << sql.Param(c.table) << " AND s.playerid = " << sql.Param(c.playerid)
      << kFieldKeyConflict;
  return sql.Take();
}

SqlStatement ListPage(SqlDialect dialect, const ListQuery& query) {
  Builder sql(dialect);
  sql << "SELECT s.id, s.playerid, s.playername, s.source, s.points, s.fields, s.saved_at"
         " FROM scores s";
  AppendFilters(sql, query, true);
  sql << (query.highest ? " ORDER BY s.points DESC, s.id" : " ORDER BY s.points, s.id");
  sql << " LIMIT " << sql.Param(query.perpage) << " OFFSET "
      << sql.Param((query.page - 1) * query.perpage);
  return sql.Take();
}

SqlStatement CountMatches(SqlDialect dialect, const ListQuery& query) {
  Builder sql(dialect);
  sql << "SELECT COUNT(*) FROM scores s";
  AppendFilters(sql, query, true);
  return sql.Take();
}

SqlStatement CountMatchesInIds(SqlDialect dialect, const ListQuery& query, std::int64_t fromId,
                               std::int64_t toId) {
  Builder sql(dialect);
  sql << "SELECT COUNT(*) FROM scores s";
  AppendFilters(sql, query, true, dialect == SqlDialect::Sqlite);
  sql << " AND s.id >= " << sql.Param(fromId) << " AND s.id < " << sql.Param(toId);
  return sql.Take();
}

SqlStatement FieldFiltersCanMatch(SqlDialect dialect, const ListQuery& query) {
  Builder sql(dialect);
  sql << "SELECT CASE WHEN 1 = 1";
  for (const auto& [name, value] : query.fields) {
    sql << " AND EXISTS (SELECT 1 FROM score_fields WHERE name = " << sql.Param(name)
        << " AND value = " << sql.Param(value) << ")";
  }
  sql << " THEN 1 ELSE 0 END";
  return sql.Take();
}

SqlStatement LargestScoreId(SqlDialect dialect) {
  Builder sql(dialect);
  sql << "SELECT COALESCE(MAX(id), 0) FROM scores";
  return sql.Take();
}

SqlStatement CountAhead(SqlDialect dialect, const ListQuery& query, std::int64_t points,
                        std::int64_t id) {
  Builder sql(dialect);
  sql << "SELECT COUNT(*) FROM scores s";
  AppendFilters(sql, query, false);
  const std::string p = sql.Param(points);
  const std::string p2 = sql.Param(points);
  sql << " AND (s.points " << (query.highest ? ">" : "<") << " " << p << " OR (s.points = " << p2
      << " AND s.id < " << sql.Param(id) << "))";
  return sql.Take();
}

SqlStatement InsertEvents(SqlDialect dialect, const EventBatch& batch) {
  Builder sql(dialect);
  sql << "INSERT INTO analytics_events (game, id, name, day, time, data) VALUES ";
  const std::string game = sql.Param(batch.game);
  for (std::size_t i = 0; i < batch.events.size(); ++i) {
    const AnalyticsEvent& e = batch.events[i];
    sql << (i ? ", (" : "(") << game << ", " << sql.Param(e.id) << ", " << sql.Param(e.name) << ", "
        << sql.Param(e.day) << ", " << sql.Param(e.time) << ", " << sql.Param(e.dataJson) << ")";
  }
  sql << " ON CONFLICT (game, id) DO NOTHING";
  return sql.Take();
}

SqlStatement CountEventsByDay(SqlDialect dialect, const std::optional<std::string>& game) {
  Builder sql(dialect);
  sql << "SELECT day, name, COUNT(*) FROM analytics_events";
  if (game) sql << " WHERE game = " << sql.Param(*game);
  sql << " GROUP BY day, name";
  return sql.Take();
}

}  // namespace server
