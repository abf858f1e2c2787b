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
#include <unordered_map>

#include "logging/log.h"
#include "server/sql_text.h"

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
// Ids per read of a count (a few milliseconds each).
constexpr std::int64_t kCountSlice = 8192;

const SqlStatement kBeginImmediate{"BEGIN IMMEDIATE", {}};
const SqlStatement kBegin{"BEGIN", {}};
const SqlStatement kCommit{"COMMIT", {}};
const SqlStatement kRollback{"ROLLBACK", {}};

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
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

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::OpenConnection(Role role,
                                                                         std::string& error) {
  auto c = std::make_unique<Connection>();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file_.c_str(), &c->db, flags, nullptr) != SQLITE_OK) {
    error =
        "cannot open " + file_.string() + ": " + (c->db ? sqlite3_errmsg(c->db) : "out of memory");
    return nullptr;
  }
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
      (role == Role::Reader && !c->Exec("PRAGMA query_only = 1"))) {
    error = "cannot configure " + file_.string();
    return nullptr;
  }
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

std::unique_ptr<SqliteStorage> SqliteStorage::Open(const std::filesystem::path& file, bool fullSync,
                                                   std::string& error) {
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
  storage->writer_ = storage->OpenConnection(Role::Writer, error);
  if (!storage->writer_) return nullptr;
  for (const std::string& statement : SchemaStatements(SqlDialect::Sqlite)) {
    if (!storage->writer_->Exec(statement)) {
      error = "cannot create the schema in " + file.string();
      return nullptr;
    }
  }
  storage->checkpointer_ = storage->OpenConnection(Role::Checkpointer, error);
  if (!storage->checkpointer_) return nullptr;
  if (fullSync) {
    // The journal exists from the first statement on, and stays while a connection is open.
    // No lock is ever taken through this descriptor, so closing it releases none of SQLite's.
    const std::string journal = file.string() + "-wal";
    storage->journalFd_ = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
    if (storage->journalFd_ < 0) {
      error = "cannot open " + journal + ": " + std::strerror(errno);
      return nullptr;
    }
    storage->syncThread_ = std::thread([s = storage.get()] { s->SyncLoop(); });
  }
  storage->writerThread_ = std::thread([s = storage.get()] { s->WriterLoop(); });
  storage->checkpointThread_ = std::thread([s = storage.get()] { s->CheckpointLoop(); });
  return storage;
}

std::optional<std::int64_t> SqliteStorage::WriteAndWait(Write work) {
  // Owned by the callback, so that it outlives set_value (which may still run after get()).
  auto stored = std::make_shared<std::promise<std::optional<std::int64_t>>>();
  auto result = stored->get_future();
  Enqueue(std::move(work), [stored](std::optional<std::int64_t> r) { stored->set_value(r); });
  return result.get();
}

std::optional<std::int64_t> SqliteStorage::Save(const SaveCommand& command) {
  return WriteAndWait(command);
}

std::optional<std::int64_t> SqliteStorage::StoreEvents(const EventBatch& batch) {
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
  if (pending) return pending->done(std::nullopt);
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
  for (const auto& p : batch) p->done(durable ? p->result : std::nullopt);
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
          c.Run(UpsertFieldKeys(SqlDialect::Sqlite, id, command.fieldKeys)));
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
  auto c = OpenConnection(Role::Reader, error);
  if (!c) logging::Log::Error("SQLite: " + error);
  return c;
}

void SqliteStorage::ReturnReader(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(readersMutex_);
  readers_.push_back(std::move(connection));
}

namespace {

// The page's records in rank order, ranked; false on failure (logged).
bool ReadPage(SqliteStorage::Connection& c, const ListQuery& query, ListResult& result) {
  sqlite3_stmt* page = c.Prepare(ListPage(SqlDialect::Sqlite, query));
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
    r.rank =
        (query.page - 1) * query.perpage + static_cast<std::int64_t>(result.records.size()) + 1;
    result.records.push_back(std::move(r));
  }
  sqlite3_reset(page);
  if (rc != SQLITE_DONE) {
    c.LogError("list");
    return false;
  }
  // With a player filter the page says nothing about the place in the whole table.
  if (query.playerid) {
    for (StoredRecord& r : result.records) {
      const auto ahead = c.Single(CountAhead(SqlDialect::Sqlite, query, r.points, r.id));
      if (!ahead) return false;
      r.rank = *ahead + 1;
    }
  }
  return true;
}

}  // namespace

std::optional<ListResult> SqliteStorage::List(const ListQuery& query, bool countTotal) {
  auto c = TakeReader();
  if (!c) return std::nullopt;
  ListResult result;
  result.total = -1;
  bool ok = c->Run(kBegin);  // one snapshot for the page, the ranks and the count
  if (ok) {
    if (countTotal) {
      const auto total = c->Single(CountMatches(SqlDialect::Sqlite, query));
      ok = total.has_value();
      if (ok) result.total = *total;
    }
    // Counted first, so that a page past the last match (or a query matching nothing, such
    // as a field value no record holds) is not walked a second time to its end.
    const bool pastTheEnd = countTotal && (query.page - 1) * query.perpage >= result.total;
    if (ok && !pastTheEnd) ok = ReadPage(*c, query, result);
    c->Run(kCommit);
  }
  ReturnReader(std::move(c));
  if (!ok) return std::nullopt;
  return result;
}

// A count reads every record, and a reader holds on to the journal for as long as it reads:
// the checkpointer cannot copy past it, nor the journal start over, and the saves meanwhile
// pile up in the journal (a second-long count under a few thousand saves a second held up
// the saves behind it by tens of milliseconds). So the count goes in slices of ids, each a
// short read of its own. The total is not of one instant, which a total that is reused for
// a second anyway need not be.
std::optional<std::int64_t> SqliteStorage::Count(const ListQuery& query) {
  auto c = TakeReader();
  if (!c) return std::nullopt;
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
  return total;
}

std::optional<std::vector<EventCount>> SqliteStorage::CountEvents(
    const std::optional<std::string>& game) {
  auto c = TakeReader();
  if (!c) return std::nullopt;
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
  if (counts) SortEventCounts(*counts);
  return counts;
}

bool SqliteStorage::Healthy() {
  auto c = TakeReader();
  if (!c) return false;
  const bool ok = c->Single(SqlStatement{"SELECT 1", {}}).has_value();
  ReturnReader(std::move(c));
  return ok;
}

}  // namespace server
