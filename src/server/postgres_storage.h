// The score store in PostgreSQL, for when several service processes share one database.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/storage.h"

namespace server {

class PostgresStorage final : public Storage {
 public:
  // `url` is a libpq connection URI (postgresql://user@host:port/db?...). The schema is
  // created under an advisory lock, so processes starting together do not race.
  // `indexedFields`: as for SqliteStorage. Processes sharing a database should name the same.
  // A failure says why the database cannot be used.
  static Expected<std::unique_ptr<PostgresStorage>> Open(
      const std::string& url, int poolSize,
      const std::optional<std::vector<std::string>>& indexedFields = kDefaultIndexedFields);
  ~PostgresStorage() override;

  const char* Name() const override { return "postgresql"; }
  Expected<std::int64_t> Save(const SaveCommand& command) override;
  Expected<ListResult> List(const ListQuery& query, bool countTotal) override;
  Expected<std::int64_t> Count(const ListQuery& query) override;
  Expected<std::int64_t> StoreEvents(const EventBatch& batch) override;
  Expected<std::vector<EventCount>> CountEvents(const std::optional<std::string>& game) override;
  bool Healthy() override;
  SqlDialect Dialect() const override;
  Expected<std::vector<std::int64_t>> Transact(
      const std::vector<SqlStatement>& statements) override;
  Expected<Rows> Query(const SqlStatement& statement) override;

  struct Connection;

 private:
  PostgresStorage() = default;
  std::unique_ptr<Connection> Take();
  void Give(std::unique_ptr<Connection> connection);
  // The page's records in rank order; false on failure (logged).
  static bool ReadPage(Connection& c, const ListQuery& query, bool walkField, ListResult& result);

  // Runs ANALYZE when this process has saved 100, 1,000, 10,000 and 100,000 records: until
  // the database's own first analysis, plans made for the empty tables (reading them
  // whole) are kept for statements prepared meanwhile, and saves slow down with every
  // record. New statistics make every session plan afresh.
  void AnalyzeLoop();

  std::vector<std::string> indexedFields_;
  std::atomic<std::int64_t> saves_{0};
  std::mutex analyzeMutex_;
  std::condition_variable analyzeWanted_;
  int analysesWanted_ = 0;
  bool analyzeStopping_ = false;
  std::thread analyzer_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

// True for the URLs PostgresStorage takes ("postgres://", "postgresql://").
bool IsPostgresUrl(const std::string& text);

}  // namespace server
