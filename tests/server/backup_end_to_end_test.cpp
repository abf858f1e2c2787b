// A backup taken while players save as fast as they are answered: the copy passes the
// integrity check, holds every save answered before the backup began, and serves again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "raw_client.h"
#include "server/games.h"
#include "service_process.h"
#include "signed_request.h"
#include "test_folder.h"

namespace {

using testing_support::RawClient;
using testing_support::ServiceProcess;
using testing_support::SignedForm;

constexpr int kPlayers = 8;

TEST(BackupEndToEnd, ACopyTakenUnderSteadySavesHoldsEveryAnsweredSave) {
  const auto dir = FreshTestFolder("orvanta_backup_e2e_");
  const std::string publicKey = server::GenerateKey(), privateKey = server::GenerateKey();
  const auto live = dir / "live.sqlite";
  // The savers post without a pause, so the rate limit is set to 0 to keep it from refusing them.
  ServiceProcess service(dir / "live", publicKey, privateKey,
                         {"--db", live.string(), "--rate-limit", "0", "--quiet"});
  ASSERT_TRUE(service.WaitUntilReady()) << service.Log();

  // Each entry is written by one saver and read by the main thread while the saver runs, hence the
  // atomics. A value is set only after status 200, so it never runs ahead of what the service has
  // confirmed.
  std::array<std::atomic<int>, kPlayers> answered{};  // the highest points answered
  std::atomic<bool> stop{false};
  std::vector<std::thread> savers;
  for (int t = 0; t < kPlayers; ++t) {
    // The index is captured by value because the loop moves on; the rest is captured by reference
    // and stays alive until the join.
    savers.emplace_back([&, t] {
      RawClient client(service.port());
      // Points rise with every save, so a player's points tell how far that player's saves had
      // come.
      for (int points = 1; !stop && points < 1000000; ++points) {
        const wire::Map record{{"table", "highscores"},
                               {"playername", "P"},
                               {"playerid", "b" + std::to_string(t)},
                               {"points", points},
                               {"fields", wire::Map{{"online", 1}, {"coins", points * 5}}}};
        if (client.Post(publicKey, SignedForm(record, publicKey, privateKey, "save")).status == 200)
          answered[t] = points;
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::array<int, kPlayers> before{};
  // Taken before the backup starts, this is the least the copy must hold.
  for (int t = 0; t < kPlayers; ++t) before[t] = answered[t];
  const auto copy = dir / "copy.sqlite";
  const std::string command = std::string(ORVANTA_LEADERBOARD_BINARY) + " --db " + live.string() +
                              " --backup " + copy.string() + " > " + (dir / "backup.txt").string();
  // Blocks until the backup has finished, while the savers go on in their threads.
  const int status = std::system(command.c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // saves went on meanwhile
  stop = true;
  // Joined before the next ASSERT: leaving the test with running threads would end the whole
  // program.
  for (auto& s : savers) s.join();
  ASSERT_EQ(status, 0);
  // At least eleven further points for each player show that saves did continue around the backup,
  // so the copy was not made from an idle store.
  for (int t = 0; t < kPlayers; ++t) EXPECT_GT(answered[t].load(), before[t] + 10) << t;

  // Restored as the guide says: the copy in the store's place, then the service on it.
  const auto restored = dir / "restored.sqlite";
  std::filesystem::copy_file(copy, restored);
  // With no write-ahead log beside it, the copy is complete in one file, and copying that file
  // alone loses nothing.
  EXPECT_FALSE(std::filesystem::exists(copy.string() + "-wal"));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(restored.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  // The check answers with a single row "ok" when it finds no damage, so the first row is enough.
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);

  ServiceProcess again(dir / "restored", publicKey, privateKey,
                       {"--db", restored.string(), "--count-cache-ms", "0"});
  ASSERT_TRUE(again.WaitUntilReady()) << again.Log();
  RawClient client(again.port());
  const auto reply = client.Post(
      publicKey,
      SignedForm(wire::Map{{"table", "highscores"}, {"fields", wire::Map{{"online", 1}}}},
                 publicKey, privateKey, "list"));
  ASSERT_EQ(reply.status, 200);
  const auto list = nlohmann::json::parse(reply.body);
  // One score for each player, however many saves that player made.
  EXPECT_EQ(list["numscores"], kPlayers);
  for (const auto& score : list["scores"]) {
    // Turns a player id such as "b3" back into the index 3.
    const int t = std::stoi(score["playerid"].get<std::string>().substr(1));
    // The copy lies between the two readings: with 120 answered before the backup and 300 at the
    // end, anything from 120 to 300 is right. A save stored but not yet answered when the copy was
    // made is answered before its thread ends, so it stays within the upper bound.
    EXPECT_GE(score["points"].get<int>(), before[t]) << t;
    EXPECT_LE(score["points"].get<int>(), answered[t].load()) << t;
  }
}

}  // namespace
