#include "server/sql_text.h"

#include <algorithm>
#include <cctype>

#include "server/sql_builder.h"
#include "wire/signature.h"

namespace server {

using Builder = SqlBuilder;

std::vector<std::string> TableStatements(SqlDialect dialect) {
  const std::string id =
      dialect == SqlDialect::Sqlite ? "id INTEGER PRIMARY KEY" : "id BIGSERIAL PRIMARY KEY";
  return {
      "CREATE TABLE IF NOT EXISTS scores (" + id +
          ", game TEXT NOT NULL, tbl TEXT NOT NULL, playerid TEXT NOT NULL,"
          " playername TEXT NOT NULL, source TEXT NOT NULL, points BIGINT NOT NULL,"
          " fields TEXT NOT NULL, saved_at BIGINT NOT NULL, window_start BIGINT NOT NULL DEFAULT 0,"
          " window_points BIGINT NOT NULL DEFAULT 0, created_at BIGINT NOT NULL DEFAULT 0,"
          " UNIQUE (game, tbl, playerid))",
      "CREATE TABLE IF NOT EXISTS score_fields (score_id BIGINT NOT NULL REFERENCES scores (id)"
      " ON DELETE CASCADE, name TEXT NOT NULL, value TEXT NOT NULL, game TEXT NOT NULL,"
      " tbl TEXT NOT NULL, source TEXT NOT NULL, points BIGINT NOT NULL,"
      " PRIMARY KEY (score_id, name))",
      "CREATE TABLE IF NOT EXISTS analytics_events (game TEXT NOT NULL, id TEXT NOT NULL,"
      " name TEXT NOT NULL, day TEXT NOT NULL, time BIGINT NOT NULL, data TEXT NOT NULL,"
      " PRIMARY KEY (game, id))",
      "CREATE TABLE IF NOT EXISTS banned_players (game TEXT NOT NULL, playerid TEXT NOT NULL,"
      " reason TEXT NOT NULL, banned_at BIGINT NOT NULL, PRIMARY KEY (game, playerid))",
      "CREATE TABLE IF NOT EXISTS moderation_audit (at BIGINT NOT NULL, game TEXT NOT NULL,"
      " tbl TEXT NOT NULL, playerid TEXT NOT NULL, action TEXT NOT NULL, detail TEXT NOT NULL,"
      " operator TEXT NOT NULL)",
      // What refuses an implausible save inside UpsertScore, so that nothing of it is written.
      dialect == SqlDialect::Postgres
          ? std::string("CREATE OR REPLACE FUNCTION orvanta_refuse_save() RETURNS BIGINT"
                        " LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'implausible save'"
                        " USING ERRCODE = '") +
                kRefusedSaveState + "'; END $$"
          : std::string("SELECT 1"),
  };
}

namespace {

// 1 when the table has no column of that name (a store from before it), else 0. Both names
// are this file's own.
SqlStatement LacksColumn(SqlDialect dialect, const char* table, const char* column) {
  Builder sql(dialect);
  if (dialect == SqlDialect::Sqlite) {
    sql << std::string("SELECT COUNT(*) = 0 FROM pragma_table_info('") + table +
               "') WHERE name = '" + column + "'";
  } else {
    sql << std::string(
               "SELECT CASE WHEN COUNT(*) = 0 THEN 1 ELSE 0 END FROM information_schema.columns"
               " WHERE table_schema = current_schema() AND table_name = '") +
               table + "' AND column_name = '" + column + "'";
  }
  return sql.Take();
}

}  // namespace

SqlStatement ScoresLackWindow(SqlDialect dialect) {
  return LacksColumn(dialect, "scores", "window_start");
}

std::vector<std::string> AddWindowStatements(SqlDialect) {
  return {
      "ALTER TABLE scores ADD COLUMN window_start BIGINT NOT NULL DEFAULT 0",
      "ALTER TABLE scores ADD COLUMN window_points BIGINT NOT NULL DEFAULT 0",
  };
}

SqlStatement ScoresLackCreatedAt(SqlDialect dialect) {
  return LacksColumn(dialect, "scores", "created_at");
}

std::vector<std::string> AddCreatedAtStatements(SqlDialect) {
  return {"ALTER TABLE scores ADD COLUMN created_at BIGINT NOT NULL DEFAULT 0"};
}

SqlStatement FieldRowsLackRankKey(SqlDialect dialect) {
  return LacksColumn(dialect, "score_fields", "points");
}

std::vector<std::string> AddRankKeyStatements(SqlDialect) {
  return {
      "ALTER TABLE score_fields ADD COLUMN game TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE score_fields ADD COLUMN tbl TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE score_fields ADD COLUMN source TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE score_fields ADD COLUMN points BIGINT NOT NULL DEFAULT 0",
      "UPDATE score_fields SET game = s.game, tbl = s.tbl, source = s.source, points = s.points"
      " FROM scores s WHERE s.id = score_fields.score_id",
  };
}

std::vector<std::string> IndexStatements(SqlDialect dialect) {
  return {
      "CREATE INDEX IF NOT EXISTS scores_highest ON scores (game, tbl, points DESC, id)",
      "CREATE INDEX IF NOT EXISTS scores_lowest ON scores (game, tbl, points, id)",
      // PostgreSQL starts from it when a filter by a field that is not indexed is selective,
      // and looks such a filter's value up in it before a list walks the records
      // (FieldHeldAnywhere). SQLite's planner checks a filter per record through the
      // primary key and never reads it, while keeping it up to date costs every save pages
      // of its own: SQLite does without.
      dialect == SqlDialect::Postgres ? "CREATE INDEX IF NOT EXISTS score_fields_by_value ON "
                                        "score_fields (name, value, score_id)"
                                      : "DROP INDEX IF EXISTS score_fields_by_value",
      "CREATE INDEX IF NOT EXISTS analytics_events_by_day ON analytics_events (game, day, name)",
  };
}

std::string SqlText(std::string_view text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

namespace {

constexpr std::string_view kFieldIndexPrefix = "score_fields_ranked_";

std::string FieldIndexName(std::string_view field) {
  return std::string(kFieldIndexPrefix) + wire::Md5Hex(field);
}

// True for the names FieldIndexName gives (and only those: safe to use in SQL text).
bool IsFieldIndexName(std::string_view name) {
  if (name.size() != kFieldIndexPrefix.size() + 32 ||
      name.substr(0, kFieldIndexPrefix.size()) != kFieldIndexPrefix)
    return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kFieldIndexPrefix.size()),
                     name.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The field's records in rank order, read from the index alone: a value no record of the
// table holds is one lookup, a value few hold reads only theirs, and a deep page skips index
// entries rather than records (lowest first reads it backwards). The source rides along, so
// that the game's lists (a source and a field) read no record but those of the page.
std::string CreateFieldIndex(std::string_view field) {
  return "CREATE INDEX IF NOT EXISTS " + FieldIndexName(field) +
         " ON score_fields (game, tbl, value, points DESC, score_id, source) WHERE name = " +
         SqlText(field);
}

}  // namespace

SqlStatement FieldIndexNames(SqlDialect dialect) {
  Builder sql(dialect);
  sql << (dialect == SqlDialect::Sqlite
              ? "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'score_fields'"
              : "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()"
                " AND tablename = 'score_fields'");
  return sql.Take();
}

std::vector<std::string> FieldIndexStatements(const std::vector<std::string>& present,
                                              const std::vector<std::string>& indexedFields) {
  std::vector<std::string> statements;
  for (const std::string& name : present) {
    const bool wanted =
        std::any_of(indexedFields.begin(), indexedFields.end(),
                    [&](const std::string& f) { return FieldIndexName(f) == name; });
    if (IsFieldIndexName(name) && !wanted) statements.push_back("DROP INDEX IF EXISTS " + name);
  }
  for (const std::string& field : indexedFields) statements.push_back(CreateFieldIndex(field));
  return statements;
}

SqlStatement UpsertScore(SqlDialect dialect, const SaveCommand& c) {
  Builder sql(dialect);
  const std::string savedAt = sql.Param(c.savedAt);
  const std::string points = sql.Param(c.points);
  sql << "INSERT INTO scores (game, tbl, playerid, playername, source, points, fields, saved_at,"
         " window_start, window_points, created_at) VALUES ("
      << sql.Param(c.game) << ", " << sql.Param(c.table) << ", " << sql.Param(c.playerid) << ", "
      << sql.Param(c.playername) << ", " << sql.Param(c.source) << ", " << points << ", "
      << sql.Param(c.fieldsJson) << ", " << savedAt << ", " << savedAt << ", " << points << ", "
      << savedAt << ")"
      << " ON CONFLICT (game, tbl, playerid) DO UPDATE SET playername = excluded.playername,"
         " source = excluded.source, fields = excluded.fields, saved_at = excluded.saved_at,"
      // The rise window: a save an hour or more after the window began starts a new one
      // from the points it finds (every expression here reads the row as it was).
      << " window_points = CASE WHEN excluded.saved_at - scores.window_start >= "
      << std::to_string(kRiseWindowSeconds)
      << " THEN scores.points ELSE scores.window_points END,"
         " window_start = CASE WHEN excluded.saved_at - scores.window_start >= "
      << std::to_string(kRiseWindowSeconds)
      << " THEN excluded.saved_at ELSE scores.window_start END,"
         " points = ";
  if (dialect == SqlDialect::Postgres) {
    // 0 is no limit; the window rise as PlausibleRise reckons it.
    constexpr std::int64_t kNone = std::int64_t{1} << 62;
    const std::string perSave = sql.Param(c.maxRisePerSave > 0 ? c.maxRisePerSave : kNone);
    const std::string perHour = sql.Param(c.maxRisePerHour > 0 ? c.maxRisePerHour : kNone);
    sql << "CASE WHEN excluded.points <= scores.points OR (excluded.points - scores.points <= "
        << perSave << " AND excluded.points - CASE WHEN excluded.saved_at - scores.window_start >= "
        << std::to_string(kRiseWindowSeconds)
        << " THEN scores.points ELSE scores.window_points END <= " << perHour
        << ") THEN GREATEST(scores.points, excluded.points) ELSE orvanta_refuse_save() END";
  } else {
    sql << "max(scores.points, excluded.points)";
  }
  // SQLite gathers RETURNING rows in a temporary table, set up and torn down at every run
  // under a lock that all connections share; it reads the row back (FindScore) instead.
  if (dialect == SqlDialect::Postgres) sql << " RETURNING id, points";
  return sql.Take();
}

bool PlausibleRise(const SaveCommand& c, std::int64_t stored, std::int64_t windowStart,
                   std::int64_t windowPoints) {
  if (c.points <= stored) return true;
  if (c.maxRisePerSave > 0 && c.points - stored > c.maxRisePerSave) return false;
  const std::int64_t from = c.savedAt - windowStart >= kRiseWindowSeconds ? stored : windowPoints;
  return c.maxRisePerHour <= 0 || c.points - from <= c.maxRisePerHour;
}

SqlStatement FindRiseWindow(SqlDialect dialect, const SaveCommand& c) {
  Builder sql(dialect);
  sql << "SELECT points, window_start, window_points FROM scores WHERE game = " << sql.Param(c.game)
      << " AND tbl = " << sql.Param(c.table) << " AND playerid = " << sql.Param(c.playerid);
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

// A field row carries its record's points, the key its index ranks by, and source. A row
// none of whose values changed is not written again (nor its index entries).
const char* const kFieldKeyConflict =
    " ON CONFLICT (score_id, name) DO UPDATE SET value = excluded.value,"
    " source = excluded.source, points = excluded.points WHERE score_fields.value <>"
    " excluded.value OR score_fields.points <> excluded.points OR score_fields.source <>"
    " excluded.source";

}  // namespace

SqlStatement DeleteOtherFieldKeys(SqlDialect dialect, std::int64_t scoreId,
                                  const std::vector<FieldKey>& keys) {
  Builder sql(dialect);
  sql << "DELETE FROM score_fields WHERE score_id = " << sql.Param(scoreId);
  AppendOtherNames(sql, keys);
  return sql.Take();
}

SqlStatement UpsertFieldKeys(SqlDialect dialect, const SaveCommand& c, std::int64_t scoreId,
                             std::int64_t points) {
  Builder sql(dialect);
  if (c.fieldKeys.empty()) return sql.Take();
  const std::string id = sql.Param(scoreId);
  const std::string game = sql.Param(c.game);
  const std::string table = sql.Param(c.table);
  const std::string source = sql.Param(c.source);
  const std::string kept = sql.Param(points);
  sql << "INSERT INTO score_fields (score_id, name, value, game, tbl, source, points) VALUES ";
  for (std::size_t i = 0; i < c.fieldKeys.size(); ++i) {
    sql << (i ? ", (" : "(") << id << ", " << sql.Param(c.fieldKeys[i].first) << ", "
        << sql.Param(c.fieldKeys[i].second) << ", " << game << ", " << table << ", " << source
        << ", " << kept << ")";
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
  sql << "INSERT INTO score_fields (score_id, name, value, game, tbl, source, points)"
         " SELECT s.id, v.name, v.value, s.game, s.tbl, s.source, s.points FROM (VALUES ";
  for (std::size_t i = 0; i < c.fieldKeys.size(); ++i) {
    sql << (i ? ", " : "") << "(CAST(" << sql.Param(c.fieldKeys[i].first) << " AS TEXT), CAST("
        << sql.Param(c.fieldKeys[i].second) << " AS TEXT))";
  }
  sql << ") AS v (name, value) CROSS JOIN scores s WHERE s.game = " << sql.Param(c.game)
      << " AND s.tbl = " << sql.Param(c.table) << " AND s.playerid = " << sql.Param(c.playerid)
      << kFieldKeyConflict;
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
