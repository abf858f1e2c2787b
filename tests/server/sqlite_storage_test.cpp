// The SQLite store under saves from many threads at once: each save gets its own answer from
// the batch it was committed in, and the journal starts over instead of growing with every
// save.
#include "server/sqlite_storage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "test_folder.h"

namespace {

server::SaveCommand Command(const std::string& player, std::int64_t points, std::int64_t hands) {
  server::SaveCommand c;
  c.game = "orvanta";
  c.table = "highscores";
  c.playerid = player;
  c.playername = "Player " + player;
  c.source = "orvanta";
  c.points = points;
  c.fieldsJson = "{\"hands\":" + std::to_string(hands) + ",\"online\":1}";
  c.fieldKeys = {{"hands", std::to_string(hands)}, {"online", "1"}};
  c.savedAt = 1718755200;
  return c;
}

server::ListQuery Lookup(const std::string& player) {
  server::ListQuery q;
  q.game = "orvanta";
  q.table = "highscores";
  q.playerid = player;
  q.perpage = 1;
  return q;
}

class SqliteStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStandardError(false);
    dir = FreshTestFolder("orvanta_sqlite_storage_");
    auto opened = server::SqliteStorage::Open(dir / "scores.sqlite", false);
    ASSERT_TRUE(opened) << opened.failure().text;
    storage = std::move(*opened);
  }
  void TearDown() override {
    storage.reset();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  std::unique_ptr<server::SqliteStorage> storage;
};

TEST_F(SqliteStorageTest, ConcurrentSavesEachGetTheirOwnAnswer) {
  // Each thread has players of its own, whose points go up and down: every answer must be the
  // higher of what that player has sent so far, whichever batch the save went into.
  constexpr int kThreads = 8, kSaves = 150, kPlayersEach = 4;
  std::atomic<int> wrong{0};
  std::vector<std::map<std::string, std::pair<std::int64_t, std::int64_t>>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kSaves; ++i) {
        const std::string player = std::to_string(t) + "-" + std::to_string(i % kPlayersEach);
        const std::int64_t points = (i * 7919 + t * 104729) % 1000;
        auto& [best, hands] = kept[t][player];
        best = std::max(best, points);
        hands = i;
        const auto answer = storage->Save(Command(player, points, hands));
        if (!answer || *answer != best) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);

  for (const auto& players : kept) {
    for (const auto& [player, stored] : players) {
      const auto [best, hands] = stored;
      const auto found = storage->List(Lookup(player), false);
      ASSERT_TRUE(found && found->records.size() == 1) << player;
      EXPECT_EQ(found->records[0].points, best) << player;
      EXPECT_EQ(found->records[0].fieldsJson,
                "{\"hands\":" + std::to_string(hands) + ",\"online\":1}")
          << player;
      // The filters see the latest value of a field, and no longer the one it replaced.
      auto query = Lookup(player);
      query.fields = {{"hands", std::to_string(hands)}};
      EXPECT_EQ(storage->List(query, false)->records.size(), 1u) << player;
      query.fields = {{"hands", std::to_string(hands - kPlayersEach)}};
      EXPECT_TRUE(storage->List(query, false)->records.empty()) << player;
    }
  }
}

TEST_F(SqliteStorageTest, JournalStartsOverUnderSteadySaves) {
  // The journal can start over only once a checkpoint has caught up with the writer; one
  // running beside a steady writer never does, and then these saves leave 300 MB of it.
  constexpr int kThreads = 4, kSaves = 4000;
  std::atomic<bool> saving{true};
  std::thread reader([&] {
    server::ListQuery top;
    top.game = "orvanta";
    top.table = "highscores";
    top.highest = true;
    while (saving) ASSERT_TRUE(storage->List(top, false));
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kSaves; ++i) {
        const int player = (i * 7919 + t * 104729) % 20000;
        ASSERT_TRUE(storage->Save(Command(std::to_string(player), i, i)));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  saving = false;
  reader.join();
  // Well under the 300 MB of the fault, with room for a slow build (the thread sanitizer's
  // readers hold checkpoints back for longer).
  EXPECT_LT(std::filesystem::file_size(dir / "scores.sqlite-wal"), 100u << 20);
}

}  // namespace
