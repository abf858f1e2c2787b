#include "server/sqlite_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace server {

namespace {

struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

Database OpenDatabase(const std::filesystem::path& file, int flags, std::string& error) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  Database owned(db);
  if (rc != SQLITE_OK) {
    error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    return nullptr;
  }
  // The service's writer may hold the file for a moment while the journal starts over.
  sqlite3_busy_timeout(db, 5000);
  return owned;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error = std::string(sql) + ": " + sqlite3_errmsg(db);
  return false;
}

// "ok", or what the check found first.
std::string IntegrityOf(sqlite3* db) {
  sqlite3_stmt* check = nullptr;
  std::string verdict = "cannot run the integrity check";
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check, nullptr) == SQLITE_OK &&
      sqlite3_step(check) == SQLITE_ROW)
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  return verdict;
}

}  // namespace

bool BackupSqlite(const std::filesystem::path& source, const std::filesystem::path& destination,
                  BackupReport& report, std::string& error) {
  if (!std::filesystem::exists(source)) {
    error = "no SQLite store at " + source.string();
    return false;
  }
  Database from = OpenDatabase(source, SQLITE_OPEN_READONLY, error);
  if (!from) return false;
  const std::filesystem::path partial = destination.string() + ".partial";
  std::error_code ignored;
  std::filesystem::remove(partial, ignored);
  // Made owner-only before SQLite writes a byte to it.
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create " + partial.string() + ": " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  bool ok = false;
  {
    Database to = OpenDatabase(partial, SQLITE_OPEN_READWRITE, error);
    if (to) {
      sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
      if (!backup) {
        error = std::string("cannot start the backup: ") + sqlite3_errmsg(to.get());
      } else {
        // Every page in one step, so one snapshot: in steps, each save the service commits
        // in between would start the copy over.
        const int rc = sqlite3_backup_step(backup, -1);
        report.pages = sqlite3_backup_pagecount(backup);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
          error = std::string("backup failed: ") + sqlite3_errstr(rc);
        } else if (Exec(to.get(), "PRAGMA journal_mode = DELETE", error)) {
          // A file of its own, without a journal beside it.
          const std::string verdict = IntegrityOf(to.get());
          ok = verdict == "ok";
          if (!ok) error = "the copy fails the integrity check: " + verdict;
        }
      }
    }
  }
  if (ok) {
    report.bytes = static_cast<std::int64_t>(std::filesystem::file_size(partial, ignored));
    std::filesystem::rename(partial, destination, ignored);
    if (ignored) {
      error = "cannot move the copy to " + destination.string() + ": " + ignored.message();
      ok = false;
    }
  }
  if (!ok) std::filesystem::remove(partial, ignored);
  return ok;
}

}  // namespace server
