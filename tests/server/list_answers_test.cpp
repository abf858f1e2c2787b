// Every page of a list, filtered or not, in either order and past its end, against a plain
// sort of the same records done here: what the stores skip (a walk past the end, a filter
// value no record holds) must never change an answer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "server/postgres_storage.h"
#include "server/sqlite_storage.h"
#include "test_folder.h"

namespace {

struct Record {
  std::string playerid, source, level, online;
  std::int64_t points, savedAt;
};

struct Filter {
  const char* name;
  std::optional<std::string> source;
  std::vector<server::FieldKey> fields;
  std::optional<std::int64_t> since;
  std::optional<std::string> playerid;
};

bool Matches(const Record& r, const Filter& f, bool withPlayer) {
  if (f.source && r.source != *f.source) return false;
  if (f.since && r.savedAt < *f.since) return false;
  if (withPlayer && f.playerid && r.playerid != *f.playerid) return false;
  for (const auto& [name, value] : f.fields) {
    if ((name == "level" ? r.level : name == "online" ? r.online : "") != value) return false;
  }
  return true;
}

// 240 records in save order (so in id order), with many ties in points; a few more in
// another table, which no list of this one may see.
std::vector<Record> Seed(server::Storage& storage, const std::string& game) {
  std::vector<Record> records;
  for (int i = 0; i < 240; ++i) {
    Record r{"p" + std::to_string(i),  i % 3 ? "web" : "phone", std::to_string(i % 7),
             i % 4 ? "true" : "false", (i * 37) % 23,           1700000000 + i};
    server::SaveCommand c;
    c.game = game;
    c.table = "main";
    c.playerid = r.playerid;
    c.playername = "Player " + r.playerid;
    c.source = r.source;
    c.points = r.points;
    c.fieldsJson = "{\"level\":" + r.level + ",\"online\":" + r.online + "}";
    c.fieldKeys = {{"level", r.level}, {"online", r.online}};
    c.savedAt = r.savedAt;
    EXPECT_TRUE(storage.Save(c));
    if (i % 40 == 0) {
      c.table = "other";
      EXPECT_TRUE(storage.Save(c));
    }
    records.push_back(r);
  }
  return records;
}

void ExpectReferenceAnswers(server::Storage& storage, const std::string& game) {
  const std::vector<Record> records = Seed(storage, game);
  const std::vector<Filter> filters = {
      {"none", {}, {}, {}, {}},
      {"source", "phone", {}, {}, {}},
      {"one field", {}, {{"level", "3"}}, {}, {}},
      {"two fields and a source", "web", {{"level", "2"}, {"online", "true"}}, {}, {}},
      {"since", {}, {}, 1700000200, {}},
      {"a value no record holds", {}, {{"level", "99"}}, {}, {}},
      {"a name no record has", {}, {{"colour", "3"}}, {}, {}},
      {"one unheld value among held ones", {}, {{"online", "true"}, {"level", "x"}}, {}, {}},
      {"a player, ranked among the field's", {}, {{"level", "3"}}, {}, "p52"},
      {"a player the field excludes", {}, {{"level", "4"}}, {}, "p52"},
  };
  for (const Filter& f : filters) {
    for (const bool highest : {true, false}) {
      // The reference: stable sort of the matches in save order by points alone.
      std::vector<std::size_t> order;
      for (std::size_t i = 0; i < records.size(); ++i)
        if (Matches(records[i], f, false)) order.push_back(i);
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return highest ? records[a].points > records[b].points
                       : records[a].points < records[b].points;
      });
      std::vector<std::pair<std::size_t, std::int64_t>> expected;  // record, rank
      for (std::size_t place = 0; place < order.size(); ++place)
        if (Matches(records[order[place]], f, true))
          expected.emplace_back(order[place], static_cast<std::int64_t>(place) + 1);

      server::ListQuery q;
      q.game = game;
      q.table = "main";
      q.source = f.source;
      q.fields = f.fields;
      q.since = f.since;
      q.playerid = f.playerid;
      q.highest = highest;
      q.perpage = 9;
      const std::string what = std::string(f.name) + (highest ? ", highest" : ", lowest");
      const auto counted = storage.Count(q);
      ASSERT_TRUE(counted) << what;
      EXPECT_EQ(*counted, static_cast<std::int64_t>(expected.size())) << what;
      const std::int64_t lastPage = static_cast<std::int64_t>(expected.size()) / q.perpage + 2;
      std::vector<std::int64_t> pages;
      for (std::int64_t p = 1; p <= lastPage; ++p) pages.push_back(p);
      pages.push_back(100000);
      for (const std::int64_t page : pages) {
        q.page = page;
        for (const bool countTotal : {true, false}) {
          const auto list = storage.List(q, countTotal);
          ASSERT_TRUE(list) << what << ", page " << page;
          EXPECT_EQ(list->total, countTotal ? static_cast<std::int64_t>(expected.size()) : -1)
              << what;
          const auto from = std::min<std::size_t>(expected.size(), (page - 1) * q.perpage);
          const auto to = std::min<std::size_t>(expected.size(), from + q.perpage);
          ASSERT_EQ(list->records.size(), to - from) << what << ", page " << page;
          for (std::size_t k = 0; k < list->records.size(); ++k) {
            const auto& [index, rank] = expected[from + k];
            EXPECT_EQ(list->records[k].playerid, records[index].playerid)
                << what << ", page " << page << ", row " << k;
            EXPECT_EQ(list->records[k].points, records[index].points) << what;
            EXPECT_EQ(list->records[k].rank, rank) << what << ", page " << page;
          }
        }
      }
    }
  }
}

TEST(ListAnswers, SqlitePagesAndFiltersMatchAPlainSort) {
  engine::Log::SetEchoToStandardError(false);
  const auto dir = FreshTestFolder("orvanta_list_answers_");
  {
    std::string error;
    auto storage = server::SqliteStorage::Open(dir / "scores.sqlite", false, error);
    ASSERT_TRUE(storage) << error;
    ExpectReferenceAnswers(*storage, "orvanta");
  }
  std::filesystem::remove_all(dir);
}

TEST(ListAnswers, PostgresPagesAndFiltersMatchAPlainSort) {
  const char* url = std::getenv("ORVANTA_TEST_PG_URL");
  if (!url || !*url) GTEST_SKIP() << "ORVANTA_TEST_PG_URL is not set";
  engine::Log::SetEchoToStandardError(false);
  std::string error;
  auto storage = server::PostgresStorage::Open(url, 2, error);
  ASSERT_TRUE(storage) << error;
  // A game of its own: other tests share the database.
  ExpectReferenceAnswers(
      *storage, "lists-" + std::to_string(::getpid()) + "-" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
}

}  // namespace
