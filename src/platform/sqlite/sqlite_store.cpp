#include "platform/sqlite/sqlite_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/services/memory_store.h"

namespace engine {

struct SqliteStore::OpenFailure {
  bool damaged = false;  // the file itself is unusable and should be moved aside
  std::string reason;
};

namespace {

// Marks the file as ours in the database header ("Orva"); a database without it is not a store.
constexpr int kApplicationId = 0x4f727661;
constexpr int kSchemaVersion = 1;

// The value column has no declared type on purpose: SQLite then keeps each value exactly as
// written (integer or text) instead of converting, so a read can tell which one a key holds.
std::string CreateSchemaSql() {
  std::string sql = "BEGIN;";
  sql += "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
  sql += "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
  sql += "CREATE TABLE IF NOT EXISTS store (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
  return sql + "COMMIT;";
}

// Leaves a cached statement ready for its next use, even on an early return.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// Bindings are static: the text outlives the step, and ResetOnExit drops them before returning.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null pointer would bind SQL NULL, so an empty view still gets a real (empty) text.
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// First column of the first row of a one-off query.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      out = text != nullptr ? text : "";
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return rc;
}

int QueryInt(sqlite3* db, const char* sql, int& out) {
  std::string text;
  const int rc = QueryText(db, sql, text);
  if (rc == SQLITE_OK) out = std::atoi(text.c_str());
  return rc;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::filesystem::path AsideName(const std::filesystem::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = file.string() + ".corrupt-" + stamp;
  std::string name = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

std::string Quoted(const std::filesystem::path& path) {
  // Built by appends: g++ 12 at -O2 warns falsely (-Wrestrict) on a literal + string here.
  std::string quoted = "\"";
  quoted += path.string();
  quoted += '"';
  return quoted;
}

// Whether writes of the file may still wait in its write-ahead log (an empty one holds none).
bool HasLog(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file.string() + "-wal", ec);
  return !ec && size > 0;
}

// The copy the store goes back to when its file is damaged.
std::filesystem::path LastGoodName(const std::filesystem::path& file) {
  return file.string() + ".lastgood";
}

// Taken with SQLite's online backup after a start whose integrity check passed (so a consistent
// snapshot, write-ahead log included), written beside the file and renamed into place, so that
// a crash while copying never leaves half a copy under the copy's name.
void SaveLastGoodCopy(sqlite3* db, const std::filesystem::path& file) {
  const std::filesystem::path copy = LastGoodName(file);
  const std::filesystem::path temporary = copy.string() + ".new";
  std::error_code ec;
  std::filesystem::remove(temporary, ec);
  sqlite3* out = nullptr;
  int rc =
      sqlite3_open_v2(temporary.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    if (sqlite3_backup* backup = sqlite3_backup_init(out, "main", db, "main")) {
      sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
    }
    rc = sqlite3_errcode(out);
  }
  // A plain file of its own: no write-ahead log beside it to lose when it is renamed.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(out, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
  const std::string why = rc == SQLITE_OK ? "" : sqlite3_errstr(rc);
  sqlite3_close(out);
  if (rc == SQLITE_OK) std::filesystem::rename(temporary, copy, ec);
  if (rc != SQLITE_OK || ec) {
    std::filesystem::remove(temporary, ec);
    Log::Warning("Could not keep a last good copy of the store (" +
                 (why.empty() ? ec.message() : why) + ")");
  }
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::TryOpen(const std::filesystem::path& file,
                                                  OpenFailure& failure, bool readOnly) {
  std::error_code ec;
  if (!readOnly && file.has_parent_path())
    std::filesystem::create_directories(file.parent_path(), ec);

  sqlite3* db = nullptr;
  Statements statements;
  auto fail = [&](bool damaged, std::string reason) -> std::unique_ptr<SqliteStore> {
    for (sqlite3_stmt* s : {statements.get, statements.set, statements.remove, statements.clear})
      sqlite3_finalize(s);
    sqlite3_close(db);
    failure = {damaged, std::move(reason)};
    return nullptr;
  };
  auto failCode = [&](int rc) { return fail(IsDamage(rc), sqlite3_errstr(rc)); };

  int rc = sqlite3_open_v2(
      file.c_str(), &db,
      readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // A file that exists but cannot be opened at all (no permission, a folder) is unreadable.
    return fail(std::filesystem::exists(file, ec), sqlite3_errstr(rc));
  }
  sqlite3_busy_timeout(db, 2000);
  if (!readOnly && sqlite3_db_readonly(db, "main") == 1)
    return fail(false, "the file is read-only");

  std::string check;
  if ((rc = QueryText(db, "PRAGMA quick_check", check)) != SQLITE_OK && readOnly && !HasLog(file)) {
    // Reading a write-ahead-logged file needs its shared-memory index beside it, which a full
    // disk or a read-only folder may refuse; with no log left to read, the file alone is the
    // whole record and is read as it lies.
    sqlite3_close(db);
    db = nullptr;
    const std::string uri = "file:" + file.string() + "?immutable=1";
    rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) rc = QueryText(db, "PRAGMA quick_check", check);
  }
  if (rc != SQLITE_OK) return failCode(rc);
  if (check != "ok") return fail(true, "integrity check failed");

  int applicationId = 0;
  int version = 0;
  int objects = 0;
  if ((rc = QueryInt(db, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
      (rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK ||
      (rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) {
    return failCode(rc);
  }
  if (applicationId == 0 && objects == 0) {
    if (readOnly) return fail(false, "the file is empty and cannot be written");
    if ((rc = sqlite3_exec(db, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
      return failCode(rc);
  } else if (applicationId != kApplicationId || version != kSchemaVersion) {
    return fail(true, "not a store of this game");
  }

  // Durability: WAL with synchronous=FULL syncs the log at every commit, so a write that has
  // returned survives a crash or a power cut. Where WAL cannot be had, the rollback journal
  // needs EXTRA, which also syncs the folder after the journal is deleted (its commit point).
  if (!readOnly) {
    std::string mode;
    if ((rc = QueryText(db, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) return failCode(rc);
    const char* sync = mode == "wal" ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = EXTRA";
    if ((rc = sqlite3_exec(db, sync, nullptr, nullptr, nullptr)) != SQLITE_OK) return failCode(rc);
  }

  const std::pair<const char*, sqlite3_stmt**> sql[] = {
      {"SELECT value FROM store WHERE key = ?1", &statements.get},
      {"INSERT OR REPLACE INTO store (key, value) VALUES (?1, ?2)", &statements.set},
      {"DELETE FROM store WHERE key = ?1", &statements.remove},
      {"DELETE FROM store", &statements.clear},
  };
  for (const auto& [text, statement] : sql) {
    if (sqlite3_prepare_v3(db, text, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
        SQLITE_OK) {
      return fail(true, "unexpected schema");
    }
  }
  return std::unique_ptr<SqliteStore>(new SqliteStore(db, statements, file, readOnly));
}

std::unique_ptr<KeyValueStore> SqliteStore::Open(const std::filesystem::path& file,
                                                 bool* inMemory) {
  if (inMemory) *inMemory = false;
  OpenFailure failure;
  if (auto store = TryOpen(file, failure)) {
    SaveLastGoodCopy(store->db_, file);
    return store;
  }
  std::error_code ec;
  if (!failure.damaged && std::filesystem::is_regular_file(file, ec)) {
    // The player's record is there but cannot be written: it is shown as it is, and the game
    // says that progress is not saved until it can write again.
    OpenFailure reading;
    if (auto store = TryOpen(file, reading, /*readOnly=*/true)) {
      Log::Error("Store file " + Quoted(file) + " cannot be written (" + failure.reason +
                 "); opened it for reading, and writes wait until it can be written");
      store->lastFailure_ = failure.reason;
      return store;
    }
  }

  if (failure.damaged) {
    const std::filesystem::path aside = AsideName(file);
    std::filesystem::rename(file, aside, ec);
    if (ec) {
      Log::Error("Store file " + Quoted(file) + " is damaged or unreadable (" + failure.reason +
                 ") and could not be moved aside (" + ec.message() + ")");
    } else {
      // The journal files travel with it: a stale log left behind would be replayed into the
      // fresh store.
      for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path from = file.string() + suffix;
        if (std::filesystem::exists(from, ec))
          std::filesystem::rename(from, aside.string() + suffix, ec);
      }
      // The last good copy keeps the player's identity and progress; a fresh store only when
      // there is no usable copy.
      if (auto store = RestoreLastGoodCopy(file)) {
        Log::Error("Store file " + Quoted(file) + " is damaged or unreadable (" + failure.reason +
                   "); moved it to " + Quoted(aside) + " and restored the last good copy");
        return store;
      }
      Log::Error("Store file " + Quoted(file) + " is damaged or unreadable (" + failure.reason +
                 "); moved it to " + Quoted(aside) + " and starting a fresh store");
      if (auto store = TryOpen(file, failure)) return store;
    }
  }
  Log::Error("Cannot open store file " + Quoted(file) + " (" + failure.reason +
             "); keeping preferences in memory for this run");
  if (inMemory) *inMemory = true;
  return std::make_unique<MemoryStore>();
}

std::unique_ptr<SqliteStore> SqliteStore::RestoreLastGoodCopy(const std::filesystem::path& file) {
  const std::filesystem::path copy = LastGoodName(file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(copy, ec)) return nullptr;
  if (!std::filesystem::copy_file(copy, file, std::filesystem::copy_options::overwrite_existing,
                                  ec))
    return nullptr;
  OpenFailure failure;
  if (auto store = TryOpen(file, failure)) return store;
  // The copy is no good either: it stays where it is, and its copy goes.
  std::filesystem::remove(file, ec);
  for (const char* suffix : {"-wal", "-shm", "-journal"})
    std::filesystem::remove(file.string() + suffix, ec);
  return nullptr;
}

SqliteStore::~SqliteStore() {
  Close();
}

void SqliteStore::Close() {
  for (sqlite3_stmt* s : {statements_.get, statements_.set, statements_.remove, statements_.clear})
    sqlite3_finalize(s);
  statements_ = {};
  sqlite3_close(db_);
  db_ = nullptr;
}

bool SqliteStore::Writable() {
  if (!readOnly_) return true;
  OpenFailure failure;
  std::unique_ptr<SqliteStore> writable = TryOpen(file_, failure);
  if (!writable) {
    lastFailure_ = failure.reason;
    return false;
  }
  Close();
  db_ = std::exchange(writable->db_, nullptr);
  statements_ = std::exchange(writable->statements_, {});
  readOnly_ = false;
  Log::Info("Store file " + Quoted(file_) + " can be written again");
  return true;
}

void SqliteStore::Fail(std::string reason) {
  lastFailure_ = std::move(reason);
  if (batchDepth_ > 0) batchRefused_ = true;
}

void SqliteStore::KeepCopy() {
  std::lock_guard lock(mutex_);
  if (!readOnly_ && batchDepth_ == 0) SaveLastGoodCopy(db_, file_);
}

std::string SqliteStore::LastFailure() const {
  std::lock_guard lock(mutex_);
  return lastFailure_;
}

namespace {

void LogFailure(sqlite3* db, std::string_view action, std::string_view key) {
  Log::Error("Store " + std::string(action) + " of key \"" + std::string(key) + "\" failed (" +
             sqlite3_errmsg(db) + ")");
}

}  // namespace

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* s = statements_.get;
  ResetOnExit reset(s);
  if (BindText(s, 1, key) != SQLITE_OK) {
    LogFailure(db_, "read", key);
    return defaultValue;
  }
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(s, 0);
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(value);
    }
  } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    LogFailure(db_, "read", key);
  }
  return defaultValue;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* s = statements_.get;
  ResetOnExit reset(s);
  if (BindText(s, 1, key) != SQLITE_OK) {
    LogFailure(db_, "read", key);
    return std::string(defaultValue);
  }
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure(db_, "read", key);
  return std::string(defaultValue);
}

bool SqliteStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* s = statements_.get;
  ResetOnExit reset(s);
  if (BindText(s, 1, key) != SQLITE_OK) {
    LogFailure(db_, "read", key);
    return false;
  }
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure(db_, "read", key);
  return rc == SQLITE_ROW;
}

bool SqliteStore::Write(sqlite3_stmt* Statements::*which,
                        const std::function<int(sqlite3_stmt*)>& bind) {
  std::lock_guard lock(mutex_);
  if (batchDepth_ > 0 ? batchRefused_ : !Writable()) return false;
  // Chosen only now: becoming writable replaces the statements.
  sqlite3_stmt* statement = statements_.*which;
  ResetOnExit reset(statement);
  if ((bind && bind(statement) != SQLITE_OK) || sqlite3_step(statement) != SQLITE_DONE) {
    Fail(sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

bool SqliteStore::SetInt(std::string_view key, std::int32_t value) {
  return Write(&Statements::set, [key, value](sqlite3_stmt* s) {
    const int rc = BindText(s, 1, key);
    return rc != SQLITE_OK ? rc : sqlite3_bind_int(s, 2, value);
  });
}

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
  return Write(&Statements::set, [key, value](sqlite3_stmt* s) {
    const int rc = BindText(s, 1, key);
    return rc != SQLITE_OK ? rc : BindText(s, 2, value);
  });
}

bool SqliteStore::DeleteKey(std::string_view key) {
  return Write(&Statements::remove, [key](sqlite3_stmt* s) { return BindText(s, 1, key); });
}

bool SqliteStore::DeleteAll() {
  return Write(&Statements::clear, nullptr);
}

// The transaction is the batch: SQLite commits it as one, so a crash keeps all or none of it, and
// a batch that cannot begin, loses one of its writes or cannot commit is rolled back whole.
void SqliteStore::BeginBatch() {
  std::lock_guard lock(mutex_);
  if (batchDepth_++ > 0) return;
  batchRefused_ = false;
  if (!Writable()) {
    batchRefused_ = true;
    return;
  }
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    Fail(sqlite3_errmsg(db_));
}

bool SqliteStore::EndBatch() {
  std::lock_guard lock(mutex_);
  if (batchDepth_ == 0) return false;
  if (--batchDepth_ > 0) return true;
  const bool refused = std::exchange(batchRefused_, false);
  if (!refused && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  if (!refused) Fail(sqlite3_errmsg(db_));
  if (db_ && sqlite3_get_autocommit(db_) == 0)
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

}  // namespace engine
