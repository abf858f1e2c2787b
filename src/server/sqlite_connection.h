// A connection of the SQLite store and its statements: prepared once per connection, run
// with their parameters bound. Shared by the writer's side (sqlite_storage.cpp) and the
// readers' (sqlite_reads.cpp).
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "logging/log.h"
#include "server/sql_text.h"
#include "server/sqlite_storage.h"

namespace server {

struct SqliteStorage::Connection {
  sqlite3* db = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements;
  std::atomic<int> walFrames{0};  // the writer's journal length after its last commit
  bool restarting = false;        // the writer is in RestartJournal

  ~Connection() {
    for (auto& [text, statement] : statements) sqlite3_finalize(statement);
    if (db) sqlite3_close(db);
  }

  static int CountFrames(void* self, sqlite3*, const char*, int frames) {
    static_cast<Connection*>(self)->walFrames = frames;
    return SQLITE_OK;
  }

  // Within this process nothing competes with the writer for the file but the readers a
  // journal restart waits for, which are gone within a list's time. Another process on the
  // same file is not supported, but waits its turn rather than failing every save at once.
  static int WriterBusy(void* self, int count) {
    if (static_cast<Connection*>(self)->restarting) {
      if (count >= 20) return 0;  // 2 ms; the next restart tries again
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      return 1;
    }
    if (count >= 5000) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
  }

  void LogError(const char* what) const {
    logging::Log::Error(std::string("SQLite: ") + what + ": " + sqlite3_errmsg(db));
  }

  bool Exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    logging::Log::Error(std::string("SQLite: ") + (message ? message : "error"));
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
    if (sqlite3_step(statement) == SQLITE_ROW)
      out = sqlite3_column_int64(statement, 0);
    else
      LogError("step");
    sqlite3_reset(statement);
    return out;
  }
};

inline const SqlStatement kBeginImmediate{"BEGIN IMMEDIATE", {}};
inline const SqlStatement kBegin{"BEGIN", {}};
inline const SqlStatement kCommit{"COMMIT", {}};
inline const SqlStatement kRollback{"ROLLBACK", {}};

inline std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

}  // namespace server
