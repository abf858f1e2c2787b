#include "server/sqlite_storage.h"

#include <sqlite3.h>

#include <unordered_map>

#include "engine/log.h"
#include "server/sql_text.h"

namespace server {

struct SqliteStorage::Connection {
  sqlite3* db = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements;

  ~Connection() {
    for (auto& [text, statement] : statements) sqlite3_finalize(statement);
    if (db) sqlite3_close(db);
  }

  void LogError(const char* what) const {
    engine::Log::Error(std::string("SQLite: ") + what + ": " + sqlite3_errmsg(db));
  }

  bool Exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    engine::Log::Error(std::string("SQLite: ") + (message ? message : "error"));
    sqlite3_free(message);
    return false;
  }

  // A prepared statement with the parameters bound, reset for a new run; null on failure.
  sqlite3_stmt* Prepare(const SqlStatement& sql) {
    sqlite3_stmt*& statement = statements[sql.text];
    if (!statement &&
        sqlite3_prepare_v3(db, sql.text.c_str(), static_cast<int>(sql.text.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
      LogError("prepare");
      statements.erase(sql.text);
      return nullptr;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < sql.params.size(); ++i) {
      const int index = static_cast<int>(i + 1);
      if (const auto* n = std::get_if<std::int64_t>(&sql.params[i])) {
        sqlite3_bind_int64(statement, index, *n);
      } else {
        const std::string& text = std::get<std::string>(sql.params[i]);
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
      }
    }
    return statement;
  }

  // Runs a statement that returns nothing.
  bool Run(const SqlStatement& sql) {
    sqlite3_stmt* statement = Prepare(sql);
    if (!statement) return false;
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
      LogError("step");
      return false;
    }
    return true;
  }

  std::optional<std::int64_t> Single(const SqlStatement& sql) {
    sqlite3_stmt* statement = Prepare(sql);
    if (!statement) return std::nullopt;
    std::optional<std::int64_t> out;
    if (sqlite3_step(statement) == SQLITE_ROW) out = sqlite3_column_int64(statement, 0);
    else LogError("step");
    sqlite3_reset(statement);
    return out;
  }
};

namespace {

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

}  // namespace

SqliteStorage::SqliteStorage(std::filesystem::path file, bool fullSync)
    : file_(std::move(file)), fullSync_(fullSync) {}

SqliteStorage::~SqliteStorage() {
  {
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopSignal_.notify_all();
  if (checkpointThread_.joinable()) checkpointThread_.join();
}

void SqliteStorage::CheckpointLoop() {
  std::unique_lock lock(stopMutex_);
  while (!stopSignal_.wait_for(lock, std::chrono::milliseconds(500), [&] { return stopping_; })) {
    lock.unlock();
    // PASSIVE never blocks the writer or the readers; what it cannot copy yet waits a turn.
    const int rc = sqlite3_wal_checkpoint_v2(checkpointer_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                             nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) checkpointer_->LogError("checkpoint");
    lock.lock();
  }
}

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::OpenConnection(std::string& error) {
  auto c = std::make_unique<Connection>();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file_.c_str(), &c->db, flags, nullptr) != SQLITE_OK) {
    error = "cannot open " + file_.string() + ": " + (c->db ? sqlite3_errmsg(c->db) : "out of memory");
    return nullptr;
  }
  sqlite3_busy_timeout(c->db, 5000);
  const std::string sync = fullSync_ ? "FULL" : "NORMAL";
  if (!c->Exec("PRAGMA journal_mode = WAL") || !c->Exec("PRAGMA synchronous = " + sync) ||
      !c->Exec("PRAGMA foreign_keys = ON") || !c->Exec("PRAGMA cache_size = -32768") ||
      !c->Exec("PRAGMA wal_autocheckpoint = 0") ||
      !c->Exec("PRAGMA journal_size_limit = 67108864")) {
    error = "cannot configure " + file_.string();
    return nullptr;
  }
  return c;
}

std::unique_ptr<SqliteStorage> SqliteStorage::Open(const std::filesystem::path& file,
                                                   bool fullSync, std::string& error) {
  std::unique_ptr<SqliteStorage> storage(new SqliteStorage(file, fullSync));
  storage->writer_ = storage->OpenConnection(error);
  if (!storage->writer_) return nullptr;
  for (const std::string& statement : SchemaStatements(SqlDialect::Sqlite)) {
    if (!storage->writer_->Exec(statement)) {
      error = "cannot create the schema in " + file.string();
      return nullptr;
    }
  }
  storage->checkpointer_ = storage->OpenConnection(error);
  if (!storage->checkpointer_) return nullptr;
  storage->checkpointThread_ = std::thread([s = storage.get()] { s->CheckpointLoop(); });
  return storage;
}

std::optional<std::int64_t> SqliteStorage::Save(const SaveCommand& command) {
  std::lock_guard lock(writeMutex_);
  Connection& c = *writer_;
  if (!c.Exec("BEGIN IMMEDIATE")) return std::nullopt;
  auto rollback = [&] {
    c.Exec("ROLLBACK");
    return std::nullopt;
  };
  sqlite3_stmt* upsert = c.Prepare(UpsertScore(SqlDialect::Sqlite, command));
  if (!upsert) return rollback();
  if (sqlite3_step(upsert) != SQLITE_ROW) {
    c.LogError("save");
    sqlite3_reset(upsert);
    return rollback();
  }
  const std::int64_t id = sqlite3_column_int64(upsert, 0);
  const std::int64_t points = sqlite3_column_int64(upsert, 1);
  sqlite3_step(upsert);  // let the statement finish before the next one runs
  sqlite3_reset(upsert);
  if (!c.Run(DeleteFieldKeys(SqlDialect::Sqlite, id))) return rollback();
  if (!command.fieldKeys.empty() &&
      !c.Run(InsertFieldKeys(SqlDialect::Sqlite, id, command.fieldKeys)))
    return rollback();
  if (!c.Exec("COMMIT")) return rollback();
  return points;
}

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::TakeReader() {
  {
    std::lock_guard lock(readersMutex_);
    if (!readers_.empty()) {
      auto c = std::move(readers_.back());
      readers_.pop_back();
      return c;
    }
  }
  std::string error;
  auto c = OpenConnection(error);
  if (!c) engine::Log::Error("SQLite: " + error);
  return c;
}

void SqliteStorage::ReturnReader(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(readersMutex_);
  readers_.push_back(std::move(connection));
}

std::optional<ListResult> SqliteStorage::List(const ListQuery& query, bool countTotal) {
  auto c = TakeReader();
  if (!c) return std::nullopt;
  ListResult result;
  result.total = -1;
  bool ok = c->Exec("BEGIN");  // one snapshot for the page, the ranks and the count
  if (ok) {
    sqlite3_stmt* page = c->Prepare(ListPage(SqlDialect::Sqlite, query));
    ok = page != nullptr;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(page)) == SQLITE_ROW) {
      StoredRecord r;
      r.id = sqlite3_column_int64(page, 0);
      r.playerid = ColumnText(page, 1);
      r.playername = ColumnText(page, 2);
      r.source = ColumnText(page, 3);
      r.points = sqlite3_column_int64(page, 4);
      r.fieldsJson = ColumnText(page, 5);
      r.savedAt = sqlite3_column_int64(page, 6);
      r.rank = (query.page - 1) * query.perpage + static_cast<std::int64_t>(result.records.size()) + 1;
      result.records.push_back(std::move(r));
    }
    if (ok && rc != SQLITE_DONE) {
      c->LogError("list");
      ok = false;
    }
    if (page) sqlite3_reset(page);
    // With a player filter the page says nothing about the place in the whole table.
    if (ok && query.playerid) {
      for (StoredRecord& r : result.records) {
        const auto ahead = c->Single(CountAhead(SqlDialect::Sqlite, query, r.points, r.id));
        if (!ahead) {
          ok = false;
          break;
        }
        r.rank = *ahead + 1;
      }
    }
    if (ok && countTotal) {
      const auto total = c->Single(CountMatches(SqlDialect::Sqlite, query));
      ok = total.has_value();
      if (ok) result.total = *total;
    }
    c->Exec("COMMIT");
  }
  ReturnReader(std::move(c));
  if (!ok) return std::nullopt;
  return result;
}

std::optional<std::int64_t> SqliteStorage::Count(const ListQuery& query) {
  auto c = TakeReader();
  if (!c) return std::nullopt;
  auto total = c->Single(CountMatches(SqlDialect::Sqlite, query));
  ReturnReader(std::move(c));
  return total;
}

bool SqliteStorage::Healthy() {
  auto c = TakeReader();
  if (!c) return false;
  const bool ok = c->Single(SqlStatement{"SELECT 1", {}}).has_value();
  ReturnReader(std::move(c));
  return ok;
}

}  // namespace server
