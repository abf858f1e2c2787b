/*
 * Builds the text and parameters of the moderation statements and runs none of them. Each function
 * fills a SqlBuilder, which numbers placeholders in the order the values are added, and hands the
 * result out with Take. Where two statements are returned, each has a builder of its own, since
 * numbering starts again at 1 in each.
 */
#include "server/sql_builder.h"
#include "server/sql_moderation.h"

namespace server {

using Builder = SqlBuilder;

namespace {

// " WHERE game = ... AND tbl = ... AND playerid = ..." of the record.
void AppendKey(Builder& sql, const RecordKey& key) {
  // These columns are the UNIQUE key of scores, so at most one record matches. The numbering
  // carries on from the parameters already added.
  sql << " WHERE game = " << sql.Param(key.game) << " AND tbl = " << sql.Param(key.table)
      << " AND playerid = " << sql.Param(key.playerid);
}

}  // namespace

SqlStatement FindRecord(SqlDialect dialect, const RecordKey& key) {
  Builder sql(dialect);
  sql << "SELECT points FROM scores";
  AppendKey(sql, key);
  return sql.Take();
}

std::vector<SqlStatement> RemoveRecordStatements(SqlDialect dialect, const RecordKey& key) {
  Builder fields(dialect);
  // Finds the rows through the record, so it has to run first: with the record gone, the subquery
  // would yield no id.
  fields << "DELETE FROM score_fields WHERE score_id IN (SELECT id FROM scores";
  AppendKey(fields, key);
  fields << ")";
  Builder record(dialect);
  record << "DELETE FROM scores";
  AppendKey(record, key);
  return {fields.Take(), record.Take()};
}

std::vector<SqlStatement> SetPointsStatements(SqlDialect dialect, const RecordKey& key,
                                              std::int64_t points, std::int64_t now) {
  Builder record(dialect);
  // Bound once and used for both columns, so that later rises count from the corrected points:
  // after a correction to 500, a save of 700 is a rise of 200.
  const std::string kept = record.Param(points);
  record << "UPDATE scores SET points = " << kept << ", window_points = " << kept
         << ", window_start = " << record.Param(now);
  AppendKey(record, key);
  Builder fields(dialect);
  fields << "UPDATE score_fields SET points = " << fields.Param(points)
         << " WHERE score_id IN (SELECT id FROM scores";
  AppendKey(fields, key);
  fields << ")";
  return {record.Take(), fields.Take()};
}

SqlStatement BanStatement(SqlDialect dialect, const std::string& game, const std::string& playerid,
                          const std::string& reason, std::int64_t now) {
  Builder sql(dialect);
  // Banning a player again in the same game replaces the reason and time instead of failing on the
  // primary key.
  sql << "INSERT INTO banned_players (game, playerid, reason, banned_at) VALUES ("
      << sql.Param(game) << ", " << sql.Param(playerid) << ", " << sql.Param(reason) << ", "
      << sql.Param(now)
      << ") ON CONFLICT (game, playerid) DO UPDATE SET reason = excluded.reason,"
         " banned_at = excluded.banned_at";
  return sql.Take();
}

SqlStatement UnbanStatement(SqlDialect dialect, const std::string& game,
                            const std::string& playerid) {
  Builder sql(dialect);
  sql << "DELETE FROM banned_players WHERE game = " << sql.Param(game)
      << " AND playerid = " << sql.Param(playerid);
  return sql.Take();
}

SqlStatement SelectBans(SqlDialect dialect) {
  Builder sql(dialect);
  // Without ORDER BY, the rows come in no promised order.
  sql << "SELECT game, playerid, reason FROM banned_players";
  return sql.Take();
}

SqlStatement AuditStatement(SqlDialect dialect, std::int64_t at, const RecordKey& key,
                            const std::string& action, const std::string& detail,
                            const std::string& by) {
  Builder sql(dialect);
  sql << "INSERT INTO moderation_audit (at, game, tbl, playerid, action, detail, operator)"
         " VALUES ("
      << sql.Param(at) << ", " << sql.Param(key.game) << ", " << sql.Param(key.table) << ", "
      << sql.Param(key.playerid) << ", " << sql.Param(action) << ", " << sql.Param(detail) << ", "
      << sql.Param(by) << ")";
  return sql.Take();
}

SqlStatement LargestRises(SqlDialect dialect, const std::string& game, const std::string& table,
                          std::int64_t since, std::int64_t limit) {
  Builder sql(dialect);
  // One parameter, named three times in the statement. A first save sets window_points to its own
  // points, so a new record would otherwise show no rise. With `since` 1000, points 900 and
  // window_points 400, a record created at 1200 rose by 900, one created at 800 by 500.
  const std::string from = sql.Param(since);
  // A record made within the hour rose by all its points.
  const std::string rise =
      "points - CASE WHEN created_at >= " + from + " THEN 0 ELSE window_points END";
  // Equal rises are ordered by id, so that LIMIT cuts ties the same way each time.
  sql << "SELECT playerid, playername, points, " << rise << ", window_start FROM scores"
      << " WHERE game = " << sql.Param(game) << " AND tbl = " << sql.Param(table)
      << " AND saved_at >= " << from << " ORDER BY " << rise << " DESC, id LIMIT "
      << sql.Param(limit);
  return sql.Take();
}

}  // namespace server
