// The conservation run: one player through many visits of the real game on a durable store,
// with rewarded videos, chip packs, the free chips, level-up rewards and hands at a table, some
// visits killed by SIGKILL in the middle of a hand. At the end every chip the player owns is
// accounted for: the 5,000 of a new player, plus what the harness saw bought and rewarded, plus
// what the tables of the visits handed back, less what they took.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;

std::pair<int, std::string> RunChild(std::vector<std::string> args) {
  return process_test::RunChild(ORVANTA_ECONOMY_CHILD, std::move(args));
}

TEST(ConservationRun, EveryChipIsAccountedForAcrossTopUpsRewardsPurchasesAndKills) {
  std::string pattern = (fs::temp_directory_path() / "orvanta-economy-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;

  constexpr int kVisits = 24;
  constexpr int kHands = 30;
  std::mt19937 random(20270103);
  long long staked = 0, returned = 0;
  int hands = 0, killed = 0;
  for (int visit = 0; visit < kVisits; ++visit) {
    // Every third visit dies at a write of its first hand; the last one never.
    const int kill = visit % 3 == 1 && visit + 1 < kVisits ? 1 + static_cast<int>(random() % 4) : 0;
    const auto [status, said] = RunChild({folder.string(), std::to_string(9000 + visit),
                                          std::to_string(kill), std::to_string(kHands)});
    SCOPED_TRACE("visit " + std::to_string(visit) + ": " + said);
    if (WIFSIGNALED(status)) {
      ASSERT_EQ(WTERMSIG(status), SIGKILL);
      ASSERT_GT(kill, 0) << "a visit died by itself";
      ++killed;
      continue;
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    long long s = 0, r = 0;
    int h = 0;
    ASSERT_EQ(std::sscanf(said.c_str(), "staked %lld returned %lld hands %d", &s, &r, &h), 3);
    staked += s;
    returned += r;
    hands += h;
  }

  std::map<std::string, long long> outside;
  std::map<std::string, int> count;
  std::ifstream ledger(folder / "ledger.txt");
  for (std::string line; std::getline(ledger, line);) {
    std::istringstream words(line);
    std::string kind;
    long long chips = 0;
    words >> kind;
    if (kind == "level") words >> chips;  // the level it paid up to
    words >> chips;
    outside[kind] += chips;
    ++count[kind];
  }
  const auto [lookStatus, left] = RunChild({folder.string(), "look"});
  ASSERT_TRUE(WIFEXITED(lookStatus) && WEXITSTATUS(lookStatus) == 0) << left;
  long long owned = 0;
  int level = 0, owed = 0;
  ASSERT_EQ(std::sscanf(left.c_str(), "owned %lld level %d owed %d", &owned, &level, &owed), 3);

  const long long bought = outside["pack"];
  const long long rewarded = outside["video"] + outside["free"] + outside["level"];
  std::printf(
      "conservation run: %d visits (%d killed in a hand), %d hands settled, level %d\n"
      "  start 5000 + bought %lld (%d packs) + rewarded %lld (%d videos %lld, %d free chips "
      "%lld, %d level-ups %lld) + returned %lld - staked %lld = %lld; the player owns %lld\n",
      kVisits, killed, hands, level, bought, count["pack"], rewarded, count["video"],
      outside["video"], count["free"], outside["free"], count["level"], outside["level"], returned,
      staked, 5000 + bought + rewarded + returned - staked, owned);
  EXPECT_EQ(5000 + bought + rewarded + returned - staked, owned);
  // The run went through what it is for.
  EXPECT_GT(killed, 0);
  EXPECT_GT(count["video"], 0);
  EXPECT_GT(count["pack"], 0);
  EXPECT_GT(count["free"], 0);
  EXPECT_GT(count["level"], 0);
  // Every level reached was paid once: those the book holds and those still owed.
  EXPECT_EQ(outside["level"] + 100LL * owed, 100LL * (level - 1));
  fs::remove_all(folder);
}

}  // namespace
