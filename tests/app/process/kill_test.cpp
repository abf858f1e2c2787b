// The game process killed with SIGKILL at random moments of play (before the first bet, between
// hands, while dealing, during the player's turn, during settlement) and started again: across
// all the runs no chip is lost or made. Each round plays one hand with a seed of its own, until
// it is settled, through as many killed runs as it takes; a run of the same seed on a copy of
// the record as the round found it (the player's seed and hand number fix the shoe too), never
// interrupted, says what that hand is worth.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "table/hand/hand_journal.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using VelController::VelHandRecord;

// What a run left in the store: the wallet, the hand on the table, hands played.
struct Left {
  int wallet = 5000;  // a new player's chips
  std::optional<VelHandRecord> hand;
  int handsPlayed = 0;
  bool hasHand = false;  // the key exists, readable or not

  // Chips the player owns: the wallet and a bet on the table that was never dealt.
  long long Owned() const { return wallet + (hand && !hand->dealt ? hand->stake : 0); }
};

std::optional<Left> ReadStore(const fs::path& folder) {
  const fs::path file = folder / "orvanta" / "preferences.db";
  Left left;
  if (!fs::exists(file)) return left;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* s = nullptr;
  // No table yet: a run killed before it made its store.
  if (sqlite3_prepare_v2(
          db, "SELECT key, value FROM store WHERE key IN ('wallet', 'tablehand', 'statistics')", -1,
          &s, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return left;
  }
  bool ok = true;
  int rc = SQLITE_DONE;
  while (ok && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    const std::string value = text ? text : "";
    if (key == "wallet") left.wallet = sqlite3_column_int(s, 1);
    if (key == "tablehand") {
      left.hasHand = true;
      left.hand = VelHandRecord::FromText(value);
    }
    std::smatch m;
    if (key == "statistics" &&
        std::regex_search(value, m, std::regex(R"("City":0,[^}]*"HandsPlayed":(\d+))")))
      left.handsPlayed = std::stoi(m[1]);
  }
  ok = ok && rc == SQLITE_DONE;
  sqlite3_finalize(s);
  sqlite3_close(db);
  if (!ok) return std::nullopt;
  return left;
}

pid_t StartGame(const fs::path& folder, std::vector<std::string> args) {
  const pid_t child = fork();
  if (child != 0) return child;
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
  unsetenv("ORVANTA_LEADERBOARD_URL");
  if (FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;  // the summaries
  std::vector<char*> argv{const_cast<char*>(ORVANTA_GAME_BINARY)};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  execv(ORVANTA_GAME_BINARY, argv.data());
  _exit(127);
}

// One hand of the autoplay, at the player's own chips.
pid_t StartGame(const fs::path& folder, int seed) {
  return StartGame(folder, {"--headless", "--autoplay", "1", "--as-player", "--min", "50", "--seed",
                            std::to_string(seed)});
}

// Still running (an exited child stays waitable).
bool Running(pid_t child) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

int Wait(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

class KillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvanta-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }

  // The chips one uninterrupted hand of this seed wins or loses on the record in `played`, and
  // the hands it reports to the statistics (a split reports each of its two).
  std::pair<long long, int> Worth(int seed, const fs::path& played) {
    const fs::path folder = root / ("reference-" + std::to_string(seed));
    fs::create_directories(folder);
    if (fs::exists(played / "orvanta"))
      fs::copy(played / "orvanta", folder / "orvanta", fs::copy_options::recursive);
    const Left start = ReadStore(folder).value_or(Left{});
    const auto before = Clock::now();
    const int status = Wait(StartGame(folder, seed));
    runTime = std::max(runTime, Clock::now() - before);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "seed " << seed;
    const auto left = ReadStore(folder);
    EXPECT_TRUE(left && left->handsPlayed >= start.handsPlayed + 1);
    return left ? std::pair(left->Owned() - start.Owned(), left->handsPlayed - start.handsPlayed)
                : std::pair(0LL, 0);
  }

  fs::path root;
  Clock::duration runTime{};
};

TEST_F(KillTest, NoChipIsLostOrMadeByKillingTheGameAtAnyMoment) {
  const fs::path played = root / "played";
  std::mt19937 random(20260101);
  int killedMidHand = 0, killedBetweenHands = 0, resumed = 0;
  long long owned = 5000;
  for (int round = 0; round < 16; ++round) {
    const int seed = 4000 + round;
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto [worth, reports] = Worth(seed, played);
    const int handsBefore = ReadStore(played).value_or(Left{}).handsPlayed;
    for (int run = 0;; ++run) {
      ASSERT_LT(run, 12) << "the hand never got settled";
      const pid_t game = StartGame(played, seed);
      const bool lastRun = run >= 3;
      if (!lastRun) {
        // A quarter of the rounds kill at any moment of the run; the others watch the store
        // and kill once the hand is dealt, once the player has given a command, or a little
        // after the deal.
        const int mode = round % 4;
        if (mode == 0) {
          const auto limit = std::chrono::duration_cast<std::chrono::microseconds>(runTime).count();
          std::this_thread::sleep_for(std::chrono::microseconds(random() % (limit + 1)));
        } else {
          const auto giveUp = Clock::now() + std::chrono::seconds(20);
          while (Clock::now() < giveUp && Running(game)) {
            const auto left = ReadStore(played);
            const auto* hand = left && left->hand ? &*left->hand : nullptr;
            if (hand && hand->dealt && (mode != 2 || !hand->commands.empty())) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
          }
          if (mode == 3) std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        }
        kill(game, SIGKILL);
      }
      const int status = Wait(game);
      if (!WIFSIGNALED(status)) {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed";
      }
      const auto left = ReadStore(played);
      ASSERT_TRUE(left);
      if (left->hasHand) {
        ASSERT_TRUE(left->hand) << "the hand on the table is unreadable";
      }
      if (left->hand && left->hand->dealt) {
        ++killedMidHand;
        if (!left->hand->commands.empty()) ++resumed;
      } else if (WIFSIGNALED(status)) {
        ++killedBetweenHands;
      }
      if (left->handsPlayed > handsBefore) {
        ASSERT_EQ(left->handsPlayed, handsBefore + reports) << "a hand was counted twice";
        EXPECT_EQ(left->Owned(), owned + worth) << "chips lost or made";
        owned = left->Owned();
        break;
      }
      EXPECT_EQ(left->wallet + (left->hand ? left->hand->stake - left->hand->paid : 0), owned)
          << "chips lost or made while the hand was not settled";
    }
  }
  std::printf("kills: %d during a dealt hand (%d after a command), %d with no hand dealt\n",
              killedMidHand, resumed, killedBetweenHands);
  // Kills between hands depend on timing; every round starts on the bet the last run left
  // prepared, so a stake that was never dealt comes back in each of them anyway.
  EXPECT_GT(killedMidHand, 0);
}

// A visit without a hand still loads (and for a new player stores) the statistics.
TEST_F(KillTest, TheStatisticsAreLoadedWhenTheGameStarts) {
  const int status = Wait(StartGame(root, {"--headless", "--frames", "5"}));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((root / "orvanta" / "preferences.db").c_str(), &db,
                            SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM store WHERE key = 'statistics'", -1, &s,
                               nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 1);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

}  // namespace
