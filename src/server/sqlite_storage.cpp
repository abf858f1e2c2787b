#include "server/sqlite_storage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <future>

#include "logging/log.h"
#include "server/sql_text.h"
#include "server/sqlite_connection.h"

namespace server {

namespace {

// Journal pages (4 KiB each). The checkpointer copies whenever kPassFrames are new. Once the
// journal holds kRestartFrames and a pass leaves at most kFinishFrames behind (or no fewer
// than the pass before), the writer copies the rest and the journal starts over; from
// kLongestJournal on, whatever the rest.
constexpr int kPassFrames = 128;
constexpr int kRestartFrames = 4096;
constexpr int kFinishFrames = 256;
constexpr int kLongestJournal = 16384;
// How long the writer leaves the journal alone after a reader kept it from starting over,
// and how long the checkpointer waits after a reader kept it from copying anything.
constexpr auto kRestartBackoff = std::chrono::milliseconds(20);
constexpr auto kPassBackoff = std::chrono::milliseconds(2);
constexpr std::size_t kMaxBatch = 512;
// A reader's page cache: a lobby list reads a few hundred pages.
constexpr int kReaderCacheKiB = 4096;

// What a write that did not reach the disk answers with (the writer has logged why).
Failure Failed(const std::variant<SaveCommand, EventBatch>& work) {
  return std::holds_alternative<SaveCommand>(work) ? CannotSave() : CannotStoreEvents();
}

}  // namespace

SqliteStorage::SqliteStorage(std::filesystem::path file) : file_(std::move(file)) {}

SqliteStorage::~SqliteStorage() {
  {
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  if (writerThread_.joinable()) writerThread_.join();
  {
    std::lock_guard lock(syncMutex_);
    syncStopping_ = true;
  }
  syncWanted_.notify_all();
  if (syncThread_.joinable()) syncThread_.join();
  {
    std::lock_guard lock(checkpointMutex_);
    checkpointStopping_ = true;
  }
  checkpointWanted_.notify_all();
  if (checkpointThread_.joinable()) checkpointThread_.join();
  if (journalFd_ >= 0) ::close(journalFd_);
}

Expected<std::unique_ptr<SqliteStorage::Connection>> SqliteStorage::OpenConnection(Role role) {
  auto c = std::make_unique<Connection>();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file_.c_str(), &c->db, flags, nullptr) != SQLITE_OK)
    return Failure{.text = "cannot open " + file_.string() + ": " +
                           (c->db ? sqlite3_errmsg(c->db) : "out of memory")};
  // synchronous = NORMAL: a commit is in the journal, which the operating system keeps when
  // the process dies, and checkpoints flush the journal before they copy it. With fullSync
  // SyncLoop flushes each commit before it is answered, beside the writer, not inside it.
  // No connection checkpoints inside a commit: the checkpointer and the writer take turns
  // (CheckpointLoop, RestartJournal).
  if (!c->Exec("PRAGMA journal_mode = WAL") || !c->Exec("PRAGMA synchronous = NORMAL") ||
      !c->Exec("PRAGMA foreign_keys = ON") ||
      !c->Exec(role == Role::Writer ? "PRAGMA cache_size = -32768"
                                    : "PRAGMA cache_size = -" + std::to_string(kReaderCacheKiB)) ||
      !c->Exec("PRAGMA wal_autocheckpoint = 0") ||
      !c->Exec("PRAGMA journal_size_limit = 67108864") ||
      !c->Exec("PRAGMA temp_store = MEMORY") ||  // statement journals, not temporary files
      (role == Role::Reader && !c->Exec("PRAGMA query_only = 1")))
    return Failure{.text = "cannot configure " + file_.string()};
  if (role == Role::Writer) {
    sqlite3_busy_handler(c->db, &Connection::WriterBusy, c.get());
    sqlite3_wal_hook(c->db, &Connection::CountFrames, c.get());
  } else {
    // Passive checkpoints never wait; readers meet a lock only while another process
    // recovers the journal.
    sqlite3_busy_timeout(c->db, 5000);
  }
  return c;
}

namespace {

// The tables, the rank key of field rows written before they carried it (in one
// transaction: a file left half way by a crash is taken up again at the next start), the
// indexes, and those of the indexed fields (dropping those of fields no longer indexed).
bool CreateSchema(SqliteStorage::Connection& c, const std::filesystem::path& file,
                  const std::optional<std::vector<std::string>>& indexedFields) {
  for (const std::string& statement : TableStatements(SqlDialect::Sqlite))
    if (!c.Exec(statement)) return false;
  // Each upgrade in one transaction: all of it or none.
  auto upgrade = [&](const SqlStatement& lacks, const std::vector<std::string>& statements,
                     const std::string& what) {
    const auto lacking = c.Single(lacks);
    if (!lacking) return false;
    if (!*lacking) return true;
    logging::Log::Info("SQLite: " + what + " in " + file.string() + " (once)");
    bool ok = c.Exec("BEGIN IMMEDIATE");
    for (const std::string& statement : statements) ok = ok && c.Exec(statement);
    if (!ok || !c.Exec("COMMIT")) {
      c.Exec("ROLLBACK");
      return false;
    }
    return true;
  };
  if (!upgrade(FieldRowsLackRankKey(SqlDialect::Sqlite), AddRankKeyStatements(SqlDialect::Sqlite),
               "adding the records' points to their field rows") ||
      !upgrade(ScoresLackWindow(SqlDialect::Sqlite), AddWindowStatements(SqlDialect::Sqlite),
               "adding the records' rise window") ||
      !upgrade(ScoresLackCreatedAt(SqlDialect::Sqlite), AddCreatedAtStatements(SqlDialect::Sqlite),
               "adding the records' creation time"))
    return false;
  for (const std::string& statement : IndexStatements(SqlDialect::Sqlite))
    if (!c.Exec(statement)) return false;
  if (!indexedFields) return true;  // the indexes of the fields stay as they are
  std::vector<std::string> present;
  sqlite3_stmt* names = c.Prepare(FieldIndexNames(SqlDialect::Sqlite));
  if (!names) return false;
  while (sqlite3_step(names) == SQLITE_ROW) present.push_back(ColumnText(names, 0));
  sqlite3_reset(names);
  for (const std::string& statement : FieldIndexStatements(present, *indexedFields))
    if (!c.Exec(statement)) return false;
  return true;
}

}  // namespace

Expected<std::unique_ptr<SqliteStorage>> SqliteStorage::Open(
    const std::filesystem::path& file, bool fullSync,
    const std::optional<std::vector<std::string>>& indexedFields) {
  // Every commit empties the page cache of every reader (SQLite cannot tell which pages
  // changed), so a reader under steady saves fetches each page afresh for each list. Taking
  // those pages from a block each connection allocates once keeps that off the allocator,
  // whose locks and heap resizing otherwise hold up every thread, the writer among them.
  // Memory statistics would add one lock around every allocation; nothing here reads them.
  // Both only work before SQLite's first use in the process, and are harmless after.
  static std::once_flag configured;
  std::call_once(configured, [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, -kReaderCacheKiB);
  });
  std::unique_ptr<SqliteStorage> storage(new SqliteStorage(file));
  auto writer = storage->OpenConnection(Role::Writer);
  if (!writer) return writer.failure();
  storage->writer_ = std::move(*writer);
  storage->indexedFields_ = indexedFields.value_or(std::vector<std::string>());
  if (!CreateSchema(*storage->writer_, file, indexedFields))
    return Failure{.text = "cannot create the schema in " + file.string()};
  auto checkpointer = storage->OpenConnection(Role::Checkpointer);
  if (!checkpointer) return checkpointer.failure();
  storage->checkpointer_ = std::move(*checkpointer);
  if (fullSync) {
    // The journal exists from the first statement on, and stays while a connection is open.
    // No lock is ever taken through this descriptor, so closing it releases none of SQLite's.
    const std::string journal = file.string() + "-wal";
    storage->journalFd_ = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
    if (storage->journalFd_ < 0)
      return Failure{.text = "cannot open " + journal + ": " + std::strerror(errno)};
    storage->syncThread_ = std::thread([s = storage.get()] { s->SyncLoop(); });
  }
  storage->writerThread_ = std::thread([s = storage.get()] { s->WriterLoop(); });
  storage->checkpointThread_ = std::thread([s = storage.get()] { s->CheckpointLoop(); });
  return storage;
}

Expected<std::vector<std::int64_t>> SqliteStorage::Transact(
    const std::vector<SqlStatement>& statements) {
  // A connection of its own: the writer's belongs to the writer thread. SQLite's lock keeps
  // it and the writer (of this process or the service's) apart; each waits its turn.
  auto opened = OpenConnection(Role::Checkpointer);
  if (!opened) {
    logging::Log::Error("SQLite: " + opened.failure().text);
    return ChangeRefused();
  }
  const std::unique_ptr<Connection> c = std::move(*opened);
  std::vector<std::int64_t> changed;
  bool ok = c->Run(kBeginImmediate);
  for (std::size_t i = 0; ok && i < statements.size(); ++i) {
    ok = c->Run(statements[i]);
    changed.push_back(sqlite3_changes(c->db));
  }
  if (ok && c->Run(kCommit)) return changed;
  if (!sqlite3_get_autocommit(c->db)) c->Run(kRollback);
  return ChangeRefused();
}

Expected<std::int64_t> SqliteStorage::WriteAndWait(Write work) {
  // Owned by the callback, so that it outlives set_value (which may still run after get()).
  auto stored = std::make_shared<std::promise<Expected<std::int64_t>>>();
  auto result = stored->get_future();
  Enqueue(std::move(work), [stored](Expected<std::int64_t> r) { stored->set_value(std::move(r)); });
  return result.get();
}

Expected<std::int64_t> SqliteStorage::Save(const SaveCommand& command) {
  return WriteAndWait(command);
}

Expected<std::int64_t> SqliteStorage::StoreEvents(const EventBatch& batch) {
  return WriteAndWait(batch);
}

void SqliteStorage::SaveAsync(SaveCommand command, SaveDone done) {
  Enqueue(std::move(command), std::move(done));
}

void SqliteStorage::StoreEventsAsync(EventBatch batch, SaveDone done) {
  Enqueue(std::move(batch), std::move(done));
}

void SqliteStorage::Enqueue(Write work, SaveDone done) {
  auto pending = std::make_unique<PendingWrite>();
  pending->work = std::move(work);
  pending->done = std::move(done);
  {
    std::lock_guard lock(queueMutex_);
    if (!stopping_) {
      queue_.push_back(std::move(pending));
      pending = nullptr;
    }
  }
  if (pending) return pending->done(Failed(pending->work));
  queued_.notify_one();
}

void SqliteStorage::WriterLoop() {
  for (;;) {
    Batch batch;
    {
      std::unique_lock lock(queueMutex_);
      queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and every save queued has been written
      const std::size_t n = std::min(queue_.size(), kMaxBatch);
      for (std::size_t i = 0; i < n; ++i) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
      }
    }
    WriteBatch(batch);
    if (syncThread_.joinable()) {
      // The next batch is written while this one is flushed.
      {
        std::lock_guard lock(syncMutex_);
        syncQueue_.push_back(std::move(batch));
      }
      syncWanted_.notify_one();
    } else {
      Answer(batch, true);
    }
    // The saves arriving meanwhile queue up and go into the next, larger batch.
    AfterBatch();
  }
}

void SqliteStorage::Answer(const Batch& batch, bool durable) {
  for (const auto& p : batch) {
    if (durable && p->result)
      p->done(*p->result);
    else
      p->done(Failed(p->work));
  }
}

// One flush answers every batch committed since the last one: the saves of one batch wait
// for one flush, and the writer does not wait at all.
void SqliteStorage::SyncLoop() {
  for (;;) {
    std::vector<Batch> committed;
    {
      std::unique_lock lock(syncMutex_);
      syncWanted_.wait(lock, [&] { return syncStopping_ || !syncQueue_.empty(); });
      if (syncQueue_.empty()) return;  // stopping, and everything has been answered
      committed.swap(syncQueue_);
    }
    const bool durable = ::fdatasync(journalFd_) == 0;
    // The saves are stored, but may not survive a power loss; the client will send them again.
    if (!durable)
      logging::Log::Error(std::string("SQLite: cannot flush the journal: ") + std::strerror(errno));
    for (const auto& batch : committed) Answer(batch, durable);
  }
}

void SqliteStorage::WriteBatch(const Batch& batch) {
  Connection& c = *writer_;
  auto rollback = [&] {
    if (!sqlite3_get_autocommit(c.db)) c.Run(kRollback);
  };
  bool ok = c.Run(kBeginImmediate);
  for (std::size_t i = 0; ok && i < batch.size(); ++i) {
    std::int64_t result = 0;
    ok = WriteOne(batch[i]->work, result);
    batch[i]->result = result;
  }
  if (ok && c.Run(kCommit)) return;
  rollback();
  for (const auto& p : batch) p->result.reset();
  if (batch.size() == 1) return;
  // Rare: take the saves one by one, so that one which cannot be written fails alone
  // (savepoints would spare this, but cost every batch a copy of each page it touches).
  for (const auto& p : batch) {
    std::int64_t result = 0;
    if (c.Run(kBeginImmediate) && WriteOne(p->work, result) && c.Run(kCommit)) {
      p->result = result;
    } else {
      rollback();
    }
  }
}

bool SqliteStorage::WriteOne(const Write& work, std::int64_t& result) {
  if (const auto* command = std::get_if<SaveCommand>(&work)) return WriteSave(*command, result);
  return WriteEvents(std::get<EventBatch>(work), result);
}

bool SqliteStorage::WriteEvents(const EventBatch& batch, std::int64_t& stored) {
  Connection& c = *writer_;
  if (!c.Run(InsertEvents(SqlDialect::Sqlite, batch))) return false;
  stored = sqlite3_changes(c.db);
  return true;
}

bool SqliteStorage::WriteSave(const SaveCommand& command, std::int64_t& points) {
  Connection& c = *writer_;
  if (command.maxRisePerSave > 0 || command.maxRisePerHour > 0) {
    // Read in the batch's own transaction: no save of the same record comes in between.
    sqlite3_stmt* window = c.Prepare(FindRiseWindow(SqlDialect::Sqlite, command));
    if (!window) return false;
    const int rc = sqlite3_step(window);
    const bool plausible =
        rc != SQLITE_ROW ||
        PlausibleRise(command, sqlite3_column_int64(window, 0), sqlite3_column_int64(window, 1),
                      sqlite3_column_int64(window, 2));
    sqlite3_reset(window);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      c.LogError("save");
      return false;
    }
    if (!plausible) {
      points = kSaveRefused;  // nothing written
      return true;
    }
  }
  if (!c.Run(UpsertScore(SqlDialect::Sqlite, command))) return false;
  sqlite3_stmt* find = c.Prepare(FindScore(SqlDialect::Sqlite, command));
  if (!find) return false;
  const bool found = sqlite3_step(find) == SQLITE_ROW;
  if (!found) c.LogError("save");
  const std::int64_t id = found ? sqlite3_column_int64(find, 0) : 0;
  points = found ? sqlite3_column_int64(find, 1) : 0;
  sqlite3_reset(find);
  return found && c.Run(DeleteOtherFieldKeys(SqlDialect::Sqlite, id, command.fieldKeys)) &&
         (command.fieldKeys.empty() ||
          c.Run(UpsertFieldKeys(SqlDialect::Sqlite, command, id, points)));
}

// The journal is written from its start again only when a commit finds every page of it
// copied into the file and no reader still on it. A checkpoint running beside the writer
// never gets there, as the writer adds pages while it copies; left at that, the journal
// grows by every save's pages, without end. So the checkpointer copies the journal beside
// the writer, a few hundred pages at a time, and once the journal is long enough hands the
// few pages left to the writer, which copies them between two batches (RestartJournal)
// while nothing is added.
void SqliteStorage::AfterBatch() {
  const int frames = writer_->walFrames.load();
  std::unique_lock lock(checkpointMutex_);
  if (checkpointState_ == CheckpointState::FinishWanted) {
    checkpointState_ = CheckpointState::Idle;
    lock.unlock();
    RestartJournal();
  } else if (checkpointState_ == CheckpointState::Idle &&
             frames - copiedFrames_.load() >= kPassFrames &&
             std::chrono::steady_clock::now().time_since_epoch().count() >= nextPassAt_.load()) {
    checkpointState_ = CheckpointState::PassWanted;
    lock.unlock();
    checkpointWanted_.notify_one();
  }
}

void SqliteStorage::RestartJournal() {
  Connection& c = *writer_;
  c.restarting = true;
  // RESTART copies what is left, then waits (briefly, see WriterBusy) for the readers still
  // on the journal; a reader that stays makes it busy, and a later round tries again.
  int copied = 0;
  const int rc =
      sqlite3_wal_checkpoint_v2(c.db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, &copied);
  c.restarting = false;
  if (rc == SQLITE_OK) {
    // The next commit writes the journal from its start.
    c.walFrames = 0;
    copiedFrames_ = 0;
  } else {
    if (rc != SQLITE_BUSY) c.LogError("checkpoint");
    copiedFrames_ = copied;
    // A long reader (a count over a whole table) holds the journal; waiting for it after
    // every batch would stall the writer over and over. The journal grows meanwhile.
    retryRestartAt_ =
        (std::chrono::steady_clock::now() + kRestartBackoff).time_since_epoch().count();
  }
}

void SqliteStorage::CheckpointLoop() {
  int lastRest = INT_MAX;  // journal pages left by the last pass while the journal is long
  std::unique_lock lock(checkpointMutex_);
  for (;;) {
    checkpointWanted_.wait(lock, [&] {
      return checkpointStopping_ || checkpointState_ == CheckpointState::PassWanted;
    });
    if (checkpointStopping_) return;
    checkpointState_ = CheckpointState::Passing;
    lock.unlock();
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(checkpointer_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                             nullptr, &copied);
    if (rc == SQLITE_OK && copied == copiedFrames_.load()) {
      // A reader still needs the pages it would copy next: let it finish before trying again.
      nextPassAt_ = (std::chrono::steady_clock::now() + kPassBackoff).time_since_epoch().count();
    } else if (rc == SQLITE_OK) {
      // SQLite flushes the file only at the end of a checkpoint that reached the end of the
      // journal, which would leave the flush of every page copied beside the writer to the
      // writer's final step. Flushing here keeps that step as short as its own few pages.
      sqlite3_file* file = nullptr;
      if (sqlite3_file_control(checkpointer_->db, "main", SQLITE_FCNTL_FILE_POINTER, &file) ==
              SQLITE_OK &&
          file && file->pMethods && file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) != SQLITE_OK)
        checkpointer_->LogError("flush");
      copiedFrames_ = copied;
    } else if (rc != SQLITE_BUSY) {
      checkpointer_->LogError("checkpoint");
    }
    // The pass copied the journal as it found it; the writer has added to it since. When
    // that rest stops shrinking, the writer adds pages as fast as they are copied, and
    // waiting longer only makes the journal longer: the writer copies the rest itself.
    const int frames = writer_->walFrames.load();
    const int rest = frames - copied;
    const bool handOver = rest <= kFinishFrames || rest >= lastRest;
    lastRest = frames >= kRestartFrames && !handOver ? rest : INT_MAX;
    const bool finish =
        ((frames >= kRestartFrames && handOver) || frames >= kLongestJournal) &&
        std::chrono::steady_clock::now().time_since_epoch().count() >= retryRestartAt_.load();
    lock.lock();
    checkpointState_ = finish ? CheckpointState::FinishWanted : CheckpointState::Idle;
  }
}

}  // namespace server
