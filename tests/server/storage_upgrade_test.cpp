// A store written before the field rows carried their record's place (game, table, source,
// points) opens as before on both databases: nothing lost, the rows given their place once,
// lists by field right at once and after further saves, and a second opening leaves it be.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "postgres_schema.h"
#include "server/postgres_storage.h"
#include "server/sqlite_storage.h"
#include "test_folder.h"

namespace {

using Exec = std::function<void(const std::string& sql)>;

// The schema and 30 records as the earlier service wrote them; every other record online,
// sources "a" and "b", many ties.
void WriteEarlierStore(const Exec& exec, const std::string& idColumn) {
  exec("CREATE TABLE scores (" + idColumn +
       ", game TEXT NOT NULL, tbl TEXT NOT NULL, playerid TEXT NOT NULL,"
       " playername TEXT NOT NULL, source TEXT NOT NULL, points BIGINT NOT NULL,"
       " fields TEXT NOT NULL, saved_at BIGINT NOT NULL, UNIQUE (game, tbl, playerid))");
  exec("CREATE INDEX scores_highest ON scores (game, tbl, points DESC, id)");
  exec(
      "CREATE TABLE score_fields (score_id BIGINT NOT NULL REFERENCES scores (id)"
      " ON DELETE CASCADE, name TEXT NOT NULL, value TEXT NOT NULL,"
      " PRIMARY KEY (score_id, name))");
  exec("CREATE INDEX score_fields_by_value ON score_fields (name, value, score_id)");
  for (int i = 1; i <= 30; ++i) {
    const std::string n = std::to_string(i);
    const std::string online = i % 2 ? "1" : "0";
    exec(
        "INSERT INTO scores (id, game, tbl, playerid, playername, source, points, fields,"
        " saved_at) VALUES (" +
        n + ", 'orvanta', 'main', 'p" + n + "', 'P', '" + (i % 3 ? "a" : "b") + "', " +
        std::to_string(i % 7) + ", '{\"online\":" + online + "}', 1700000000)");
    exec("INSERT INTO score_fields (score_id, name, value) VALUES (" + n + ", 'online', '" +
         online + "')");
  }
}

// The players of source "a" online, in rank order, as the records stand.
std::vector<std::string> Expected(const std::vector<std::int64_t>& points, bool highest) {
  std::vector<int> ids;
  for (int i = 1; i <= 30; ++i)
    if (i % 2 && i % 3) ids.push_back(i);
  std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
    return highest ? points[a] > points[b] : points[a] < points[b];
  });
  std::vector<std::string> out;
  for (int i : ids) out.push_back("p" + std::to_string(i));
  return out;
}

void ExpectLists(server::Storage& storage, const std::vector<std::int64_t>& points,
                 const char* when) {
  for (const bool highest : {true, false}) {
    server::ListQuery q;
    q.game = "orvanta";
    q.table = "main";
    q.source = "a";
    q.fields = {{"online", "1"}};
    q.highest = highest;
    q.perpage = 4;
    const auto expected = Expected(points, highest);
    std::vector<std::string> got;
    for (q.page = 1; q.page <= 4; ++q.page) {
      const auto list = storage.List(q, true);
      ASSERT_TRUE(list) << when;
      EXPECT_EQ(list->total, static_cast<std::int64_t>(expected.size())) << when;
      for (const auto& r : list->records) got.push_back(r.playerid);
    }
    EXPECT_EQ(got, expected) << when << (highest ? ", highest" : ", lowest");
    const auto counted = storage.Count(q);
    ASSERT_TRUE(counted) << when;
    EXPECT_EQ(*counted, static_cast<std::int64_t>(expected.size())) << when;
  }
}

// Opens the earlier store twice, saving in between: p2 goes online with the best points.
void ExpectUpgraded(const std::function<std::unique_ptr<server::Storage>()>& open) {
  std::vector<std::int64_t> points(31);
  for (int i = 1; i <= 30; ++i) points[i] = i % 7;
  {
    auto storage = open();
    ASSERT_TRUE(storage);
    ExpectLists(*storage, points, "opened");
    server::SaveCommand c;
    c.game = "orvanta";
    c.table = "main";
    c.playerid = "p1";
    c.playername = "P";
    c.source = "a";
    c.points = 50;  // from the middle of the list to its top
    c.fieldsJson = "{\"online\":1}";
    c.fieldKeys = {{"online", "1"}};
    ASSERT_TRUE(storage->Save(c));
    points[1] = 50;
    ExpectLists(*storage, points, "saved");
  }
  auto storage = open();
  ASSERT_TRUE(storage);
  ExpectLists(*storage, points, "opened again");
}

TEST(StorageUpgrade, SqliteFileFromBeforeRankedFieldRows) {
  engine::Log::SetEchoToStandardError(false);
  const auto dir = FreshTestFolder("orvanta_upgrade_");
  const auto file = dir / "scores.sqlite";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  WriteEarlierStore(
      [&](const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db);
      },
      "id INTEGER PRIMARY KEY");
  sqlite3_close(db);
  ExpectUpgraded([&]() -> std::unique_ptr<server::Storage> {
    auto storage = server::SqliteStorage::Open(file, false);
    EXPECT_TRUE(storage) << storage.failure().text;
    return storage ? std::move(*storage) : nullptr;
  });
  std::filesystem::remove_all(dir);
}

TEST(StorageUpgrade, PostgresSchemaFromBeforeRankedFieldRows) {
  const char* url = std::getenv("ORVANTA_TEST_PG_URL");
  if (!url || !*url) GTEST_SKIP() << "ORVANTA_TEST_PG_URL is not set";
  engine::Log::SetEchoToStandardError(false);
  PostgresSchema schema(url);  // the tables are the test's own
  WriteEarlierStore([&](const std::string& sql) { schema.Exec(sql); }, "id BIGSERIAL PRIMARY KEY");
  schema.Exec("SELECT setval('scores_id_seq', 30)");
  ExpectUpgraded([&]() -> std::unique_ptr<server::Storage> {
    auto storage = server::PostgresStorage::Open(schema.url(), 2);
    EXPECT_TRUE(storage) << storage.failure().text;
    return storage ? std::move(*storage) : nullptr;
  });
}

}  // namespace
