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

Expected<Database> OpenDatabase(const std::filesystem::path& file, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  Database owned(db);
  if (rc != SQLITE_OK)
    return Failure{.text = "cannot open " + file.string() + ": " +
                           (db ? sqlite3_errmsg(db) : "out of memory")};
  // The service's writer may hold the file for a moment while the journal starts over.
  sqlite3_busy_timeout(db, 5000);
  return owned;
}

Expected<> Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return {};
  return Failure{.text = std::string(sql) + ": " + sqlite3_errmsg(db)};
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

// Copies `from` into the new file `partial`: its pages, or why it could not.
Expected<std::int64_t> CopyInto(sqlite3* from, const std::filesystem::path& partial) {
  const auto to = OpenDatabase(partial, SQLITE_OPEN_READWRITE);
  if (!to) return to.failure();
  sqlite3_backup* backup = sqlite3_backup_init(to->get(), "main", from, "main");
  if (!backup)
    return Failure{.text = std::string("cannot start the backup: ") + sqlite3_errmsg(to->get())};
  // Every page in one step, so one snapshot: in steps, each save the service commits in
  // between would start the copy over.
  const int rc = sqlite3_backup_step(backup, -1);
  const std::int64_t pages = sqlite3_backup_pagecount(backup);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE)
    return Failure{.text = std::string("backup failed: ") + sqlite3_errstr(rc)};
  // A file of its own, without a journal beside it.
  if (auto own = Exec(to->get(), "PRAGMA journal_mode = DELETE"); !own) return own.failure();
  const std::string verdict = IntegrityOf(to->get());
  if (verdict != "ok") return Failure{.text = "the copy fails the integrity check: " + verdict};
  return pages;
}

}  // namespace

Expected<BackupReport> BackupSqlite(const std::filesystem::path& source,
                                    const std::filesystem::path& destination) {
  if (!std::filesystem::exists(source))
    return Failure{.text = "no SQLite store at " + source.string()};
  const auto from = OpenDatabase(source, SQLITE_OPEN_READONLY);
  if (!from) return from.failure();
  const std::filesystem::path partial = destination.string() + ".partial";
  std::error_code ignored;
  std::filesystem::remove(partial, ignored);
  // Made owner-only before SQLite writes a byte to it.
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    return Failure{.text = "cannot create " + partial.string() + ": " + std::strerror(errno)};
  ::close(fd);
  auto pages = CopyInto(from->get(), partial);
  if (!pages) {
    std::filesystem::remove(partial, ignored);
    return pages.failure();
  }
  BackupReport report;
  report.pages = *pages;
  report.bytes = static_cast<std::int64_t>(std::filesystem::file_size(partial, ignored));
  std::filesystem::rename(partial, destination, ignored);
  if (ignored) {
    const std::string why = ignored.message();
    std::filesystem::remove(partial, ignored);
    return Failure{.text = "cannot move the copy to " + destination.string() + ": " + why};
  }
  return report;
}

}  // namespace server
