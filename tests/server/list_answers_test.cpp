// Every page of a list, filtered or not, in either order and past its end, against a plain
// sort of the same records done here, before and after saves that move records, change
// their fields and source and add new ones: what the stores skip (a walk past the end, a
// filter value no record holds) and the field rows they walk instead of the records must
// never change an answer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "postgres_schema.h"
#include "server/postgres_storage.h"
#include "server/sqlite_storage.h"
#include "test_folder.h"

namespace {

struct Record {
  std::string playerid, source, level, online, club;  // an empty field is absent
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
    const std::string& held = name == "level"    ? r.level
                              : name == "online" ? r.online
                              : name == "club"   ? r.club
                                                 : std::string();
    if (held.empty() || held != value) return false;
  }
  return true;
}

// Saves the record as it stands; the store keeps the higher points.
void Save(server::Storage& storage, const std::string& game, const std::string& table,
          const Record& r) {
  server::SaveCommand c;
  c.game = game;
  c.table = table;
  c.playerid = r.playerid;
  c.playername = "Player " + r.playerid;
  c.source = r.source;
  c.points = r.points;
  std::string json;
  for (const auto& [name, value] :
       {std::pair{"level", r.level}, {"online", r.online}, {"club", r.club}}) {
    if (value.empty()) continue;
    json += std::string(json.empty() ? "" : ",") + "\"" + name + "\":\"" + value + "\"";
    c.fieldKeys.emplace_back(name, value);
  }
  c.fieldsJson = "{" + json + "}";
  c.savedAt = r.savedAt;
  EXPECT_TRUE(storage.Save(c));
}

// 240 records in save order (so in id order), with many ties in points; a few more in
// another table, which no list of this one may see.
std::vector<Record> Seed(server::Storage& storage, const std::string& game) {
  std::vector<Record> records;
  for (int i = 0; i < 240; ++i) {
    Record r{"p" + std::to_string(i), i % 3 ? "web" : "phone",
             std::to_string(i % 7),   i % 4 ? "true" : "false",
             i % 30 ? "" : "gold",    (i * 37) % 23,
             1700000000 + i};
    Save(storage, game, "main", r);
    if (i % 40 == 0) Save(storage, game, "other", r);
    records.push_back(r);
  }
  return records;
}

// Saves again a third of the records and adds a few: points up (past others, into other
// ties) or down (kept as they were), fields changed or dropped, sources swapped, later dates.
void SaveAgain(server::Storage& storage, const std::string& game, std::vector<Record>& records) {
  for (std::size_t i = 0; i < records.size(); i += 3) {
    Record& r = records[i];
    const std::int64_t sent = i % 2 ? r.points + 1 + static_cast<std::int64_t>(i % 9) : 0;
    r.points = std::max(r.points, sent);
    if (i % 4 == 0) r.source = r.source == "web" ? "phone" : "web";
    if (i % 5 == 0) r.online = r.online == "true" ? "false" : "true";
    r.level = i % 7 == 0 ? "" : std::to_string(i % 5);
    if (i % 11 == 0) r.club = r.club.empty() ? "gold" : "";
    r.savedAt = 1700001000 + static_cast<std::int64_t>(i);
    Save(storage, game, "main",
         Record{r.playerid, r.source, r.level, r.online, r.club, sent, r.savedAt});
  }
  for (int i = 0; i < 12; ++i) {
    records.push_back(Record{"late" + std::to_string(i), "web", "3", "true", i % 2 ? "gold" : "",
                             (i * 5) % 23, 1700002000 + i});
    Save(storage, game, "main", records.back());
  }
}

void ExpectAnswers(server::Storage& storage, const std::string& game,
                   const std::vector<Record>& records, const char* when) {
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
      {"the game's: a source and a field", "web", {{"online", "true"}}, {}, {}},
      {"a field since a time", {}, {{"online", "true"}}, 1700000200, {}},
      {"three fields, the rarest last",
       {},
       {{"online", "true"}, {"level", "3"}, {"club", "gold"}},
       {},
       {}},
      {"a player, ranked with a source and a field", "web", {{"online", "true"}}, {}, "p53"},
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
      const std::string what =
          std::string(when) + ", " + f.name + (highest ? ", highest" : ", lowest");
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

void ExpectReferenceAnswers(server::Storage& storage, const std::string& game) {
  std::vector<Record> records = Seed(storage, game);
  ExpectAnswers(storage, game, records, "seeded");
  SaveAgain(storage, game, records);
  ExpectAnswers(storage, game, records, "saved again");
}

// The default indexes (one field of three indexed), every field indexed, and none.
const std::vector<std::vector<std::string>> kIndexings = {
    server::kDefaultIndexedFields, {"online", "level", "club"}, {}};

TEST(ListAnswers, SqlitePagesAndFiltersMatchAPlainSort) {
  engine::Log::SetEchoToStandardError(false);
  for (const auto& indexed : kIndexings) {
    const auto dir = FreshTestFolder("orvanta_list_answers_");
    {
      auto opened = server::SqliteStorage::Open(dir / "scores.sqlite", false, indexed);
      ASSERT_TRUE(opened) << opened.failure().text;
      auto storage = std::move(*opened);
      ExpectReferenceAnswers(*storage, "orvanta");
    }
    std::filesystem::remove_all(dir);
  }
}

TEST(ListAnswers, PostgresPagesAndFiltersMatchAPlainSort) {
  const char* url = std::getenv("ORVANTA_TEST_PG_URL");
  if (!url || !*url) GTEST_SKIP() << "ORVANTA_TEST_PG_URL is not set";
  engine::Log::SetEchoToStandardError(false);
  for (const auto& indexed : kIndexings) {
    PostgresSchema schema(url);  // the indexes are the schema's own
    const auto storage = server::PostgresStorage::Open(schema.url(), 2, indexed);
    ASSERT_TRUE(storage) << storage.failure().text;
    ExpectReferenceAnswers(**storage, "orvanta");
  }
}

}  // namespace
