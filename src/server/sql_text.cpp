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

void AppendFilters(Builder& sql, const ListQuery& query, bool withPlayer) {
  sql << " WHERE s.game = " << sql.Param(query.game) << " AND s.tbl = " << sql.Param(query.table);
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
      "CREATE INDEX IF NOT EXISTS score_fields_by_value ON score_fields (name, value, score_id)",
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
      << (dialect == SqlDialect::Sqlite ? "max" : "GREATEST")
      << "(scores.points, excluded.points) RETURNING id, points";
  return sql.Take();
}

SqlStatement DeleteFieldKeys(SqlDialect dialect, std::int64_t scoreId) {
  Builder sql(dialect);
  sql << "DELETE FROM score_fields WHERE score_id = " << sql.Param(scoreId);
  return sql.Take();
}

SqlStatement InsertFieldKeys(SqlDialect dialect, std::int64_t scoreId,
                             const std::vector<FieldKey>& keys) {
  Builder sql(dialect);
  if (keys.empty()) return sql.Take();
  const std::string id = sql.Param(scoreId);
  sql << "INSERT INTO score_fields (score_id, name, value) VALUES ";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i) sql << ", ";
    sql << "(" << id << ", " << sql.Param(keys[i].first) << ", " << sql.Param(keys[i].second) << ")";
  }
  // A repeated name cannot come from a parsed map, but keep the last value if it ever does.
  sql << " ON CONFLICT (score_id, name) DO UPDATE SET value = excluded.value";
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

}  // namespace server
