// The statements of lists and counts. A list filtering by an indexed field walks that
// field's rows in its index, in rank order, checking the record only for what the index
// does not hold; other lists walk the records in rank order through the scores indexes.
#include <algorithm>

#include "server/sql_builder.h"
#include "server/sql_text.h"

namespace server {

namespace {

using Builder = SqlBuilder;

const char* Join(const Builder& sql) {
  // SQLite's CROSS JOIN keeps the tables in the order written: the field rows lead.
  return sql.dialect() == SqlDialect::Sqlite ? " CROSS JOIN " : " JOIN ";
}

// The other field filters, each checked on the record of field row `row`.
void AppendOtherFields(Builder& sql, const ListQuery& query, std::size_t from,
                       const std::string& row) {
  for (std::size_t i = from; i < query.fields.size(); ++i) {
    sql << " AND EXISTS (SELECT 1 FROM score_fields g WHERE g.score_id = " << row
        << " AND g.name = " << sql.Param(query.fields[i].first)
        << " AND g.value = " << sql.Param(query.fields[i].second) << ")";
  }
}

// `source`: the column the source is read from.
void AppendRecordFilters(Builder& sql, const ListQuery& query, bool withPlayer,
                         const char* source = "s.source") {
  if (query.source) sql << " AND " << source << " = " << sql.Param(*query.source);
  if (withPlayer && query.playerid) sql << " AND s.playerid = " << sql.Param(*query.playerid);
  if (query.since) sql << " AND s.saved_at >= " << sql.Param(*query.since);
}

// Walks the records of the table in rank order. `byId`: in SQLite, "+" keeps the planner off
// the (game, tbl, ...) indexes, so that it walks the records in id order.
void AppendRecordWalk(Builder& sql, const ListQuery& query, bool withPlayer, bool byId = false) {
  sql << " FROM scores s" << (byId ? " WHERE +s.game = " : " WHERE s.game = ")
      << sql.Param(query.game) << (byId ? " AND +s.tbl = " : " AND s.tbl = ")
      << sql.Param(query.table);
  AppendRecordFilters(sql, query, withPlayer);
  AppendOtherFields(sql, query, 0, "s.id");
}

// Walks the rows of the first field filter (f) in rank order, joining the record (s) only
// when another filter needs it (the source is in the field rows).
void AppendFieldWalk(Builder& sql, const ListQuery& query, bool withPlayer) {
  const bool record = (withPlayer && query.playerid) || query.since;
  sql << " FROM score_fields f";
  if (record) sql << Join(sql) << "scores s ON s.id = f.score_id";
  // The name written out, so that the planners see the field's own index applies.
  sql << " WHERE f.name = " << SqlText(query.fields.front().first)
      << " AND f.game = " << sql.Param(query.game) << " AND f.tbl = " << sql.Param(query.table)
      << " AND f.value = " << sql.Param(query.fields.front().second);
  AppendRecordFilters(sql, query, withPlayer, "f.source");
  AppendOtherFields(sql, query, 1, "f.score_id");
}

// A player's own record is found by its key; every other list planned so walks its field.
bool WalksField(const ListQuery& query, bool walkField, bool withPlayer) {
  return walkField && !query.fields.empty() && !(withPlayer && query.playerid);
}

const char* const kColumns =
    "SELECT s.id, s.playerid, s.playername, s.source, s.points, s.fields, s.saved_at";

}  // namespace

SqlStatement ListPage(SqlDialect dialect, const ListQuery& query, bool walkField) {
  Builder sql(dialect);
  if (!WalksField(query, walkField, true)) {
    sql << kColumns;
    AppendRecordWalk(sql, query, true);
    sql << (query.highest ? " ORDER BY s.points DESC, s.id" : " ORDER BY s.points, s.id");
    sql << " LIMIT " << sql.Param(query.perpage) << " OFFSET "
        << sql.Param((query.page - 1) * query.perpage);
    return sql.Take();
  }
  // The page's ids first, from the field rows alone where no other filter needs the
  // record: the rows before the page are skipped in the index, the records of the page read.
  sql << kColumns << " FROM (SELECT f.score_id, f.points";
  AppendFieldWalk(sql, query, true);
  sql << (query.highest ? " ORDER BY f.points DESC, f.score_id" : " ORDER BY f.points, f.score_id");
  sql << " LIMIT " << sql.Param(query.perpage) << " OFFSET "
      << sql.Param((query.page - 1) * query.perpage) << ") AS p" << Join(sql)
      << "scores s ON s.id = p.score_id"
      << (query.highest ? " ORDER BY p.points DESC, p.score_id" : " ORDER BY p.points, p.score_id");
  return sql.Take();
}

SqlStatement CountMatches(SqlDialect dialect, const ListQuery& query, bool walkField) {
  Builder sql(dialect);
  sql << "SELECT COUNT(*)";
  if (WalksField(query, walkField, true))
    AppendFieldWalk(sql, query, true);
  else
    AppendRecordWalk(sql, query, true);
  return sql.Take();
}

SqlStatement CountMatchesInIds(SqlDialect dialect, const ListQuery& query, std::int64_t fromId,
                               std::int64_t toId) {
  Builder sql(dialect);
  sql << "SELECT COUNT(*)";
  AppendRecordWalk(sql, query, true, dialect == SqlDialect::Sqlite);
  sql << " AND s.id >= " << sql.Param(fromId) << " AND s.id < " << sql.Param(toId);
  return sql.Take();
}

SqlStatement FieldMatchesUpTo(SqlDialect dialect, const ListQuery& query, const FieldKey& field,
                              std::int64_t cap) {
  Builder sql(dialect);
  sql << "SELECT COUNT(*) FROM (SELECT 1 FROM score_fields WHERE name = " << SqlText(field.first)
      << " AND game = " << sql.Param(query.game) << " AND tbl = " << sql.Param(query.table)
      << " AND value = " << sql.Param(field.second) << " LIMIT " << sql.Param(cap) << ") AS m";
  return sql.Take();
}

std::optional<ListPlan> PlanList(SqlDialect dialect, ListQuery& query,
                                 const std::vector<std::string>& indexed,
                                 const SingleValue& single) {
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < query.fields.size(); ++i) {
    if (std::find(indexed.begin(), indexed.end(), query.fields[i].first) != indexed.end()) {
      candidates.push_back(i);
    } else if (dialect == SqlDialect::Postgres) {
      const auto held = single(FieldHeldAnywhere(dialect, query.fields[i]));
      if (!held) return std::nullopt;
      if (*held == 0) return ListPlan::MatchesNothing;
    }
  }
  if (candidates.empty()) return ListPlan::WalkRecords;
  // One indexed field's walk finds a value no record holds by itself, at once.
  std::size_t first = candidates.front();
  if (candidates.size() > 1) {
    constexpr std::int64_t kCap = 1024;
    std::int64_t fewest = kCap + 1;
    for (const std::size_t i : candidates) {
      const auto n = single(FieldMatchesUpTo(dialect, query, query.fields[i], kCap));
      if (!n) return std::nullopt;
      if (*n == 0) return ListPlan::MatchesNothing;
      if (*n < fewest) {
        fewest = *n;
        first = i;
      }
    }
  }
  std::rotate(query.fields.begin(), query.fields.begin() + static_cast<std::ptrdiff_t>(first),
              query.fields.begin() + static_cast<std::ptrdiff_t>(first) + 1);
  return ListPlan::WalkField;
}

bool ReadList(SqlDialect dialect, ListQuery& query, bool countTotal,
              const std::vector<std::string>& indexed, const SingleValue& single,
              const PageReader& readPage, ListResult& result) {
  const auto plan = PlanList(dialect, query, indexed, single);
  if (!plan) return false;
  const bool walkField = *plan == ListPlan::WalkField;
  if (*plan == ListPlan::MatchesNothing) {
    if (countTotal) result.total = 0;
    return true;
  }
  if (countTotal) {
    const auto total = single(CountMatches(dialect, query, walkField));
    if (!total) return false;
    result.total = *total;
    // Counted first, so that a page past the last match is not walked a second time.
    if ((query.page - 1) * query.perpage >= result.total) return true;
  }
  if (!readPage(walkField)) return false;
  std::int64_t rank = (query.page - 1) * query.perpage;
  for (StoredRecord& r : result.records) r.rank = ++rank;
  // With a player filter the page says nothing about the place in the whole table.
  if (query.playerid) {
    for (StoredRecord& r : result.records) {
      const auto ahead = single(CountAhead(dialect, query, walkField, r.points, r.id));
      if (!ahead) return false;
      r.rank = *ahead + 1;
    }
  }
  return true;
}

SqlStatement FieldHeldAnywhere(SqlDialect dialect, const FieldKey& field) {
  Builder sql(dialect);
  sql << "SELECT CASE WHEN EXISTS (SELECT 1 FROM score_fields WHERE name = "
      << sql.Param(field.first) << " AND value = " << sql.Param(field.second)
      << ") THEN 1 ELSE 0 END";
  return sql.Take();
}

SqlStatement LargestScoreId(SqlDialect dialect) {
  Builder sql(dialect);
  sql << "SELECT COALESCE(MAX(id), 0) FROM scores";
  return sql.Take();
}

SqlStatement CountAhead(SqlDialect dialect, const ListQuery& query, bool walkField,
                        std::int64_t points, std::int64_t id) {
  Builder sql(dialect);
  sql << "SELECT COUNT(*)";
  const bool field = WalksField(query, walkField, false);
  if (field)
    AppendFieldWalk(sql, query, false);
  else
    AppendRecordWalk(sql, query, false);
  const std::string key = field ? "f.points" : "s.points";
  const std::string row = field ? "f.score_id" : "s.id";
  // Written as a range on the points and a check of the ties, so that the walk starts at
  // the record rather than at the top.
  const std::string p = sql.Param(points);
  sql << " AND " << key << (query.highest ? " >= " : " <= ") << p << " AND (" << key
      << (query.highest ? " > " : " < ") << p << " OR " << row << " < " << sql.Param(id) << ")";
  return sql.Take();
}

}  // namespace server
