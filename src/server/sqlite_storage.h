// The score store in one SQLite file: WAL journal, one writer thread that commits the saves
// arriving together as one transaction, a thread that flushes those commits to the disk, a
// checkpointer thread that copies the journal into the file beside the writer, and readers
// in parallel on connections of their own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "server/storage.h"

namespace server {

class SqliteStorage final : public Storage {
 public:
  // A save is answered only once its transaction has committed, so an answered save survives
  // the process being killed. With `fullSync` it is answered only once the journal holding
  // it has also been flushed to the disk, so that it survives power loss as well.
  // `indexedFields`: the custom fields whose filters are read from an index of their own
  // (made at opening; those of other fields dropped). Nullopt, for the operator's commands
  // beside a running service: the indexes stay as they are, and lists use none.
  // A failure says why the file cannot be used.
  static Expected<std::unique_ptr<SqliteStorage>> Open(
      const std::filesystem::path& file, bool fullSync,
      const std::optional<std::vector<std::string>>& indexedFields = kDefaultIndexedFields);
  ~SqliteStorage() override;

  const char* Name() const override { return "sqlite"; }
  Expected<std::int64_t> Save(const SaveCommand& command) override;
  // `done` runs on the writer's thread (or, with fullSync, the flushing thread).
  void SaveAsync(SaveCommand command, SaveDone done) override;
  bool QueuesWrites() const override { return true; }
  Expected<ListResult> List(const ListQuery& query, bool countTotal) override;
  Expected<std::int64_t> Count(const ListQuery& query) override;
  Expected<std::int64_t> StoreEvents(const EventBatch& batch) override;
  // Written by the writer thread, as saves are, and answered like them.
  void StoreEventsAsync(EventBatch batch, SaveDone done) override;
  Expected<std::vector<EventCount>> CountEvents(const std::optional<std::string>& game) override;
  bool Healthy() override;
  SqlDialect Dialect() const override;
  Expected<std::vector<std::int64_t>> Transact(
      const std::vector<SqlStatement>& statements) override;
  Expected<Rows> Query(const SqlStatement& statement) override;

  struct Connection;

 private:
  // A save or a batch of events; `result` is the points kept, or the events newly stored.
  using Write = std::variant<SaveCommand, EventBatch>;
  struct PendingWrite {
    Write work;
    SaveDone done;
    std::optional<std::int64_t> result;
  };
  using Batch = std::vector<std::unique_ptr<PendingWrite>>;

  enum class Role { Writer, Checkpointer, Reader };
  enum class CheckpointState { Idle, PassWanted, Passing, FinishWanted };

  explicit SqliteStorage(std::filesystem::path file);
  Expected<std::unique_ptr<Connection>> OpenConnection(Role role);
  std::unique_ptr<Connection> TakeReader();
  void ReturnReader(std::unique_ptr<Connection> connection);

  void WriterLoop();
  void SyncLoop();
  // Hands the saves their outcome; `durable` false fails them all.
  void Answer(const Batch& batch, bool durable);
  // One transaction for the whole batch; a save that fails leaves the others standing.
  void WriteBatch(const Batch& batch);
  void Enqueue(Write work, SaveDone done);
  // Queues the write and waits for its outcome.
  Expected<std::int64_t> WriteAndWait(Write work);
  bool WriteOne(const Write& work, std::int64_t& result);
  bool WriteSave(const SaveCommand& command, std::int64_t& points);
  bool WriteEvents(const EventBatch& batch, std::int64_t& stored);
  void AfterBatch();
  void RestartJournal();
  void CheckpointLoop();

  std::filesystem::path file_;
  std::vector<std::string> indexedFields_;
  std::unique_ptr<Connection> writer_;  // used by the writer thread alone once it runs
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Connection>> readers_;

  std::mutex queueMutex_;
  std::condition_variable queued_;  // the writer waits for saves
  std::deque<std::unique_ptr<PendingWrite>> queue_;
  bool stopping_ = false;
  std::thread writerThread_;

  // With fullSync: batches committed and waiting for the journal to reach the disk.
  int journalFd_ = -1;
  std::mutex syncMutex_;
  std::condition_variable syncWanted_;
  std::vector<Batch> syncQueue_;
  bool syncStopping_ = false;
  std::thread syncThread_;

  std::unique_ptr<Connection> checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWanted_;
  CheckpointState checkpointState_ = CheckpointState::Idle;
  std::atomic<int> copiedFrames_{0};             // journal pages already in the file
  std::atomic<std::int64_t> retryRestartAt_{0};  // steady clock: no restart before this
  std::atomic<std::int64_t> nextPassAt_{0};      // steady clock: no pass before this
  bool checkpointStopping_ = false;
  std::thread checkpointThread_;
};

}  // namespace server
