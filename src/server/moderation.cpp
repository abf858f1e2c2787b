/*
 * Carries out the operator's moderation commands on a store. Rises is a plain read; the other
 * actions become a list of statements with the audit row at the end, run in one transaction, so a
 * change is not kept without its audit. The log line is written after the commit, and the same
 * text is returned for printing.
 */
#include "server/moderation.h"

#include "logging/log.h"

namespace server {

namespace {

const char* ActionName(ModerationCommand::Action action) {
  switch (action) {
    case ModerationCommand::Action::Remove: return "remove";
    case ModerationCommand::Action::SetPoints: return "set-points";
    case ModerationCommand::Action::Ban: return "ban";
    case ModerationCommand::Action::Unban: return "unban";
    case ModerationCommand::Action::Rises: return "rises";
  }
  return "?";
}

Expected<std::string> ListRises(Storage& storage, const ModerationCommand& c) {
  const auto rows = storage.Query(LargestRises(storage.Dialect(), c.key.game, c.key.table,
                                               c.now - kRiseWindowSeconds, c.limit));
  if (!rows) return rows.failure();
  std::string out;
  // The query's columns are put in printing order: rise, points, player id, name.
  for (const auto& row : *rows)
    out += row[3] + '\t' + row[2] + '\t' + row[0] + '\t' + row[1] + '\n';
  return out;
}

}  // namespace

Expected<std::string> RunModeration(Storage& storage, const ModerationCommand& c) {
  using Action = ModerationCommand::Action;
  if (c.action == Action::Rises) return ListRises(storage, c);
  const SqlDialect dialect = storage.Dialect();
  const bool recordAction = c.action == Action::Remove || c.action == Action::SetPoints;
  // Removing or setting points needs an existing record, so a missing one fails here, before an
  // audit row is written. Bans go by player id and work without a record.
  if (recordAction) {
    const auto rows = storage.Query(FindRecord(dialect, c.key));
    if (!rows) return rows.failure();
    if (rows->empty())
      return Failure{.text = "no record of player " + c.key.playerid + " in table " + c.key.table +
                             " of game " + c.key.game};
  }
  std::vector<SqlStatement> statements;
  std::size_t decisive = 0;  // the statement whose changes say whether the target was there
  std::string detail;
  switch (c.action) {
    case Action::Remove:
      statements = RemoveRecordStatements(dialect, c.key);
      decisive = 1;
      break;
    case Action::SetPoints:
      statements = SetPointsStatements(dialect, c.key, c.points, c.now);
      detail = "points=" + std::to_string(c.points);
      break;
    case Action::Ban:
      statements = {BanStatement(dialect, c.key.game, c.key.playerid, c.reason, c.now)};
      detail = "reason=" + c.reason;
      break;
    case Action::Unban: statements = {UnbanStatement(dialect, c.key.game, c.key.playerid)}; break;
    case Action::Rises: break;
  }
  // Added last, so the index in decisive still points at the action's own statement.
  statements.push_back(AuditStatement(dialect, c.now, c.key, ActionName(c.action), detail, c.by));
  const auto changed = storage.Transact(statements);
  if (!changed) return changed.failure();
  const bool found = (*changed)[decisive] > 0;
  const std::string line = std::string("Moderation: ") + ActionName(c.action) +
                           " game=" + c.key.game + " table=" + c.key.table +
                           " playerid=" + c.key.playerid + (detail.empty() ? "" : " " + detail) +
                           " by=" + c.by;
  logging::Log::Info(line);
  // Lifting a ban that does not exist is no failure: the audit row is written all the same, and
  // the operator is told.
  if (c.action == Action::Unban && !found) return line + " (was not banned)\n";
  return line + '\n';
}

}  // namespace server
