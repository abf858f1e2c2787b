// The score store in one SQLite file: WAL journal, one writer at a time, readers in parallel.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/storage.h"

namespace server {

class SqliteStorage final : public Storage {
 public:
  // `fullSync` makes every commit reach the disk before the answer (survives power loss);
  // without it a commit survives the process being killed, which is what WAL with
  // synchronous=NORMAL guarantees, at a fraction of the cost.
  static std::unique_ptr<SqliteStorage> Open(const std::filesystem::path& file, bool fullSync,
                                             std::string& error);
  ~SqliteStorage() override;

  const char* Name() const override { return "sqlite"; }
  std::optional<std::int64_t> Save(const SaveCommand& command) override;
  std::optional<ListResult> List(const ListQuery& query, bool countTotal) override;
  std::optional<std::int64_t> Count(const ListQuery& query) override;
  bool Healthy() override;

  struct Connection;

 private:
  SqliteStorage(std::filesystem::path file, bool fullSync);
  std::unique_ptr<Connection> OpenConnection(std::string& error);
  std::unique_ptr<Connection> TakeReader();
  void ReturnReader(std::unique_ptr<Connection> connection);

  std::filesystem::path file_;
  bool fullSync_;
  std::mutex writeMutex_;
  std::unique_ptr<Connection> writer_;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Connection>> readers_;
  // Checkpoints run here rather than inside a save, so no save waits for the disk.
  void CheckpointLoop();
  std::unique_ptr<Connection> checkpointer_;
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stopping_ = false;
  std::thread checkpointThread_;
};

}  // namespace server
