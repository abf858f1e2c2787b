// The SQL of the operator's commands (moderation.cpp), for both databases: what each
// command writes, every copy of a record's points and every index kept in step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/sql_text.h"

namespace server {

// One record, as a moderation command names it.
struct RecordKey {
  std::string game;
  std::string table;
  std::string playerid;
};

// Columns: points; a row when the record exists.
SqlStatement FindRecord(SqlDialect dialect, const RecordKey& key);
// The record's field rows, then the record (whose changes tell whether it was there).
std::vector<SqlStatement> RemoveRecordStatements(SqlDialect dialect, const RecordKey& key);
// The record (whose changes tell whether it was there), then the copies of its points in
// its field rows (whose indexes rank by them); its rise window starts over from them.
std::vector<SqlStatement> SetPointsStatements(SqlDialect dialect, const RecordKey& key,
                                              std::int64_t points, std::int64_t now);
SqlStatement BanStatement(SqlDialect dialect, const std::string& game, const std::string& playerid,
                          const std::string& reason, std::int64_t now);
SqlStatement UnbanStatement(SqlDialect dialect, const std::string& game,
                            const std::string& playerid);
// Columns: game, playerid, reason.
SqlStatement SelectBans(SqlDialect dialect);
SqlStatement AuditStatement(SqlDialect dialect, std::int64_t at, const RecordKey& key,
                            const std::string& action, const std::string& detail,
                            const std::string& by);
// Columns: playerid, playername, points, rise, window start. The records saved since
// `since` by how much their points rose in their rise window, the largest first.
SqlStatement LargestRises(SqlDialect dialect, const std::string& game, const std::string& table,
                          std::int64_t since, std::int64_t limit);

}  // namespace server
