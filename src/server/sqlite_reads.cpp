// The readers' side of the SQLite store: lists, counts and the other reads, each on a
// reader connection of its own from a pool.
#include <sqlite3.h>

#include "logging/log.h"
#include "server/sql_text.h"
#include "server/sqlite_connection.h"
#include "server/sqlite_storage.h"

namespace server {

namespace {

// Ids per read of a count (a few milliseconds each).
constexpr std::int64_t kCountSlice = 8192;

}  // namespace

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::TakeReader() {
  {
    std::lock_guard lock(readersMutex_);
    if (!readers_.empty()) {
      auto c = std::move(readers_.back());
      readers_.pop_back();
      return c;
    }
  }
  auto opened = OpenConnection(Role::Reader);
  if (!opened) {
    logging::Log::Error("SQLite: " + opened.failure().text);
    return nullptr;
  }
  return std::move(*opened);
}

void SqliteStorage::ReturnReader(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(readersMutex_);
  readers_.push_back(std::move(connection));
}

namespace {

SingleValue SingleOn(SqliteStorage::Connection& c) {
  return [&c](const SqlStatement& sql) { return c.Single(sql); };
}

// The page's records in rank order; false on failure (logged).
bool ReadPage(SqliteStorage::Connection& c, const ListQuery& query, bool walkField,
              ListResult& result) {
  sqlite3_stmt* page = c.Prepare(ListPage(SqlDialect::Sqlite, query, walkField));
  if (!page) return false;
  int rc;
  while ((rc = sqlite3_step(page)) == SQLITE_ROW) {
    StoredRecord r;
    r.id = sqlite3_column_int64(page, 0);
    r.playerid = ColumnText(page, 1);
    r.playername = ColumnText(page, 2);
    r.source = ColumnText(page, 3);
    r.points = sqlite3_column_int64(page, 4);
    r.fieldsJson = ColumnText(page, 5);
    r.savedAt = sqlite3_column_int64(page, 6);
    result.records.push_back(std::move(r));
  }
  sqlite3_reset(page);
  if (rc != SQLITE_DONE) {
    c.LogError("list");
    return false;
  }
  return true;
}

}  // namespace

Expected<ListResult> SqliteStorage::List(const ListQuery& asked, bool countTotal) {
  auto c = TakeReader();
  if (!c) return CannotRead();
  ListResult result;
  result.total = -1;
  ListQuery query = asked;
  bool ok = c->Run(kBegin);  // one snapshot for the page, the ranks and the count
  if (ok) {
    ok = ReadList(
        SqlDialect::Sqlite, query, countTotal, indexedFields_, SingleOn(*c),
        [&](bool walkField) { return ReadPage(*c, query, walkField, result); }, result);
    c->Run(kCommit);
  }
  ReturnReader(std::move(c));
  if (!ok) return CannotRead();
  return result;
}

// A count reads every record, and a reader holds on to the journal for as long as it reads:
// the checkpointer cannot copy past it, nor the journal start over, and the saves meanwhile
// pile up in the journal (a second-long count under a few thousand saves a second held up
// the saves behind it by tens of milliseconds). So the count goes in slices of ids, each a
// short read of its own. The total is not of one instant, which a total that is reused for
// a second anyway need not be. A count by an indexed field that needs no record (no `since`)
// reads that field's index alone, a few milliseconds for a hundred thousand records, at once.
Expected<std::int64_t> SqliteStorage::Count(const ListQuery& asked) {
  auto c = TakeReader();
  if (!c) return CannotRead();
  ListQuery query = asked;
  const auto plan = PlanList(SqlDialect::Sqlite, query, indexedFields_, SingleOn(*c));
  if (!plan || *plan == ListPlan::MatchesNothing ||
      (*plan == ListPlan::WalkField && !query.since)) {
    std::optional<std::int64_t> total;
    if (plan)
      total = *plan == ListPlan::MatchesNothing
                  ? 0
                  : c->Single(CountMatches(SqlDialect::Sqlite, query, true));
    ReturnReader(std::move(c));
    if (!total) return CannotRead();
    return *total;
  }
  std::optional<std::int64_t> total = 0;
  const auto largest = c->Single(LargestScoreId(SqlDialect::Sqlite));
  if (!largest) total.reset();
  for (std::int64_t from = 0; total && largest && from <= *largest; from += kCountSlice) {
    const auto slice =
        c->Single(CountMatchesInIds(SqlDialect::Sqlite, query, from, from + kCountSlice));
    if (slice)
      *total += *slice;
    else
      total.reset();
  }
  ReturnReader(std::move(c));
  if (!total) return CannotRead();
  return *total;
}

Expected<std::vector<EventCount>> SqliteStorage::CountEvents(
    const std::optional<std::string>& game) {
  auto c = TakeReader();
  if (!c) return CannotReadEvents(Name());
  std::optional<std::vector<EventCount>> counts;
  if (sqlite3_stmt* rows = c->Prepare(CountEventsByDay(SqlDialect::Sqlite, game))) {
    counts.emplace();
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW)
      counts->push_back({ColumnText(rows, 0), ColumnText(rows, 1), sqlite3_column_int64(rows, 2)});
    if (rc != SQLITE_DONE) {
      c->LogError("analytics counts");
      counts.reset();
    }
    sqlite3_reset(rows);
  }
  ReturnReader(std::move(c));
  if (!counts) return CannotReadEvents(Name());
  SortEventCounts(*counts);
  return std::move(*counts);
}

SqlDialect SqliteStorage::Dialect() const {
  return SqlDialect::Sqlite;
}

Expected<Storage::Rows> SqliteStorage::Query(const SqlStatement& sql) {
  auto c = TakeReader();
  if (!c) return CannotRead();
  std::optional<Rows> rows;
  if (sqlite3_stmt* statement = c->Prepare(sql)) {
    rows.emplace();
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      auto& row = rows->emplace_back();
      for (int i = 0; i < sqlite3_column_count(statement); ++i)
        row.push_back(ColumnText(statement, i));
    }
    if (rc != SQLITE_DONE) {
      c->LogError("step");
      rows.reset();
    }
    sqlite3_reset(statement);
  }
  ReturnReader(std::move(c));
  if (!rows) return CannotRead();
  return std::move(*rows);
}

bool SqliteStorage::Healthy() {
  auto c = TakeReader();
  if (!c) return false;
  const bool ok = c->Single(SqlStatement{"SELECT 1", {}}).has_value();
  ReturnReader(std::move(c));
  return ok;
}

}  // namespace server
