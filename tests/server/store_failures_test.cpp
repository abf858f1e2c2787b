// A store whose tables are gone answers every call with the general error and the same
// words on SQLite and PostgreSQL: the service answers 500 with error 1 from the code, and
// the operator's commands print the text.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "postgres_schema.h"
#include "server/postgres_storage.h"
#include "server/sql_moderation.h"
#include "server/sqlite_storage.h"
#include "test_folder.h"
#include "wire/error_codes.h"

namespace {

// Opens a store, drops its tables behind its back and checks that seven different calls come back
// as failures with fixed codes and texts. Both tests hand their store to ExpectEveryCallFails,
// which sees only the abstract storage and so holds both databases to one list of expectations.
// The order matters: the store must open while its tables exist and lose them afterwards, so that
// the calls fail and not the opening.
const char* const kTables[] = {"score_fields", "scores", "analytics_events", "banned_players",
                               "moderation_audit"};

void ExpectEveryCallFails(server::Storage& storage) {
  server::SaveCommand save;
  save.game = "g";
  save.table = "t";
  save.playerid = "p";
  save.playername = "P";
  server::ListQuery list;
  list.game = "g";
  list.table = "t";
  server::EventBatch events{
      "g", {{"0b5e0a3c-3f1a-4c2e-9d7b-1f2e3d4c5b6a", "hand", "2024-06-19", 1718755200, "{}"}}};
  const auto dialect = storage.Dialect();
  const std::string eventsText =
      std::string("cannot read the analytics events from ") + storage.Name();
  struct Case {
    const char* call;
    std::function<std::optional<server::Failure>()> run;
    std::string text;
  };
  // Takes the answer of any call, whatever value it carries; nullopt here means that the call
  // succeeded, which is the wrong outcome in this test.
  auto failure = [](const auto& answer) -> std::optional<server::Failure> {
    if (answer) return std::nullopt;
    return answer.failure();
  };
  // The closures capture by reference, so they may only run while this function's locals are
  // alive.
  const Case cases[] = {
      {"Save", [&] { return failure(storage.Save(save)); }, "cannot store the save"},
      {"List", [&] { return failure(storage.List(list, true)); }, "cannot read the records"},
      {"Count", [&] { return failure(storage.Count(list)); }, "cannot read the records"},
      {"Query", [&] { return failure(storage.Query(server::SelectBans(dialect))); },
       "cannot read the records"},
      {"StoreEvents", [&] { return failure(storage.StoreEvents(events)); },
       "cannot store the events"},
      {"CountEvents", [&] { return failure(storage.CountEvents(std::nullopt)); }, eventsText},
      {"Transact",
       [&] { return failure(storage.Transact({server::BanStatement(dialect, "g", "p", "r", 1)})); },
       "the store refused the change; nothing was changed"},
  };
  for (const Case& c : cases) {
    const auto failed = c.run();
    // Stops before the empty optional is dereferenced below. It also leaves the loop, so the calls
    // after the first unexpected success are not tried.
    ASSERT_TRUE(failed) << c.call;
    EXPECT_EQ(failed->code, wire::kGeneralError) << c.call;
    EXPECT_EQ(failed->text, c.text) << c.call;
  }
}

TEST(StoreFailures, SqliteWithoutItsTables) {
  engine::Log::SetEchoToStandardError(false);
  const auto dir = FreshTestFolder("orvanta_store_failures_");
  const auto file = dir / "scores.sqlite";
  auto opened = server::SqliteStorage::Open(file, false);
  ASSERT_TRUE(opened) << opened.failure().text;
  auto storage = std::move(*opened);
  // A second connection to the same file removes the tables while the store keeps its own
  // connection open.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  for (const char* table : kTables) {
    const std::string drop = std::string("DROP TABLE ") + table;
    EXPECT_EQ(sqlite3_exec(db, drop.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << drop << ": " << sqlite3_errmsg(db);
  }
  // Closed before the calls, so that this connection cannot hold a lock and cause the failures
  // itself.
  sqlite3_close(db);
  ExpectEveryCallFails(*storage);
  // The store lets go of its file before the folder is deleted.
  storage.reset();
  std::filesystem::remove_all(dir);
}

TEST(StoreFailures, PostgresWithoutItsTables) {
  const char* url = std::getenv("ORVANTA_TEST_PG_URL");
  if (!url || !*url) GTEST_SKIP() << "ORVANTA_TEST_PG_URL is not set";
  engine::Log::SetEchoToStandardError(false);
  PostgresSchema schema(url);  // the tables are the test's own
  const auto storage = server::PostgresStorage::Open(schema.url(), 1);
  ASSERT_TRUE(storage) << storage.failure().text;
  for (const char* table : kTables) schema.Exec(std::string("DROP TABLE ") + table);
  // The first star unwraps the result of Open, the second the pointer inside it.
  ExpectEveryCallFails(**storage);
}

}  // namespace
