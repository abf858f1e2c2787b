// The key-value store kept in one SQLite file, every write durable once the call returns.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/services/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
 public:
  // Opens the store file, creating it and its folders when missing. After each start whose
  // integrity check passed, a copy is kept (file + ".lastgood"). A damaged or unreadable
  // file is moved aside (never deleted) and the last good copy takes its place, or a fresh store
  // when there is no usable copy. A file that can be read but not written (a full disk, a
  // read-only file or folder) is opened for reading: its writes fail, and each write tries
  // again to open it for writing. When no file can be used at all, the store lives in memory
  // for this run, and *inMemory (when given) is set. Every outcome is logged; never returns null.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file,
                                             bool* inMemory = nullptr);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  bool SetInt(std::string_view key, std::int32_t value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;
  void BeginBatch() override;
  bool EndBatch() override;
  std::string LastFailure() const override;
  void KeepCopy() override;

  // Opened for reading only, because the file could not be written when it was opened.
  bool ReadOnly() const { return readOnly_; }

 private:
  // A store opened for reading: opens the file for writing in its place when it can now.
  bool Writable();
  void Fail(std::string reason);

  struct Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
  };
  struct OpenFailure;  // why a file could not be used, and whether it is damaged

  // Runs one write statement with the parameters `bind` binds; false when the write was not
  // taken, and then a batch it belongs to is refused as a whole.
  bool Write(sqlite3_stmt* Statements::*which, const std::function<int(sqlite3_stmt*)>& bind);

  static std::unique_ptr<SqliteStore> TryOpen(const std::filesystem::path& file,
                                              OpenFailure& failure, bool readOnly = false);
  // Puts the last good copy (file + ".lastgood") in the file's place and opens it; null when
  // there is no copy or it is no good either.
  static std::unique_ptr<SqliteStore> RestoreLastGoodCopy(const std::filesystem::path& file);
  SqliteStore(sqlite3* db, Statements statements, std::filesystem::path file, bool readOnly)
      : db_(db), statements_(statements), file_(std::move(file)), readOnly_(readOnly) {}
  void Close();

  sqlite3* db_;
  Statements statements_;
  std::filesystem::path file_;
  bool readOnly_;
  int batchDepth_ = 0;
  bool batchRefused_ = false;  // a write of the open batch failed: the batch is rolled back
  std::string lastFailure_;
  // The cached statements are shared state; a lock keeps a stray call from another thread safe.
  mutable std::mutex mutex_;
};

}  // namespace engine
