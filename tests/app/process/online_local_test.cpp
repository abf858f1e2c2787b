// The local online set-up: scripts/online_local.sh seeds a real orvanta-leaderboard with players
// whose hands the autoplay played against it, and the lobby's own list request then finds them
// with the levels, chips and statistics those hands left. A seeded deal saves nothing there, and
// a second run seeds nothing again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/main_thread.h"
#include "engine/services/http.h"
#include "online/leaderboard_client.h"
#include "online/leaderboard_player.h"
#include "online/leaderboards.h"
#include "online/statistics.h"
#include "platform/curl/curl_http.h"
#include "support/fresh_state.h"
#include "wire/json_reader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using VelController::VelLeaderboards;

// The hands the script has each seeded player play, over all their tables.
const std::map<std::string, int> kSeededHands = {
    {"Marta", 180}, {"Oskar", 50}, {"Nadia", 210}, {"Ruben", 10}, {"Leila", 70}};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Wait(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The script with its output in `log`; its exit status.
int RunScript(const fs::path& folder, const fs::path& log) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("ORVANTA_BUILD", ORVANTA_BUILD_DIR, 1);
    setenv("ORVANTA_LOCAL_ONLINE", folder.c_str(), 1);
    setenv("ORVANTA_LOCAL_PORT", "0", 1);
    if (!std::freopen(log.c_str(), "a", stdout) || !std::freopen(log.c_str(), "a", stderr))
      _exit(126);
    execl("/bin/bash", "bash", ORVANTA_SOURCE_DIR "/scripts/online_local.sh", "--seed-only",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return Wait(child);
}

class OnlineLocalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvanta-online-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    StopService();
    engine::InstallHttp(nullptr);
    fs::remove_all(root);
  }

  // The seeded service again, on a free port, for the lobby to list.
  void StartService() {
    const fs::path ready = root / "listing.ready";
    fs::remove(ready);
    service = fork();
    if (service == 0) {
      const std::string games = (root / "games.json").string(),
                        db = (root / "scores.sqlite").string(), readyFile = ready.string();
      execl(ORVANTA_SERVER_BINARY, ORVANTA_SERVER_BINARY, "--listen", "127.0.0.1:0", "--games",
            games.c_str(), "--db", db.c_str(), "--ready-file", readyFile.c_str(), "--quiet",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto until = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < until && (!fs::exists(ready) || ReadFile(ready).empty()))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    port = ReadFile(ready);
    ASSERT_FALSE(port.empty()) << "the service did not start";
    while (!port.empty() && (port.back() == '\n' || port.back() == '\r')) port.pop_back();
  }
  void StopService() {
    if (service <= 0) return;
    kill(service, SIGTERM);
    Wait(service);
    service = -1;
  }

  // The game's keys, as the script made them: public and private.
  std::pair<std::string, std::string> Keys() const {
    const auto games = wire::ReadJson(ReadFile(root / "games.json"));
    EXPECT_TRUE(games && games->IsMap());
    const wire::Map& game = *games->AsMap()->Find("games")->AsList()->front().AsMap();
    return {wire::TextForm(*game.Find("public_key")), wire::TextForm(*game.Find("private_key"))};
  }

  // The lobby's own request, as the menu makes it, through the game's HTTP client.
  std::vector<online::ScoreRecord> ListPlayers() {
    const auto [publicKey, privateKey] = Keys();
    online::LeaderboardClient::ResetForTests();
    online::LeaderboardClient::Initialize(publicKey, privateKey, "http://127.0.0.1:" + port);
    engine::InstallHttp(std::make_unique<engine::CurlHttpClient>());
    std::vector<online::ScoreRecord> listed;
    bool answered = false;
    VelLeaderboards::Shared().FetchPlayers(
        VelLeaderboards::Timestamp::AllTime,
        [&](const std::vector<online::ScoreRecord>& players) {
          listed = players;
          answered = true;
        },
        [&] { answered = true; });
    const auto until = Clock::now() + std::chrono::seconds(15);
    while (!answered && Clock::now() < until) {
      engine::MainThread().Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(answered) << "the list got no answer";
    return listed;
  }

  support::FreshState fresh;
  fs::path root;
  pid_t service = -1;
  std::string port;
};

TEST_F(OnlineLocalTest, SeededPlayersPlayedRealHandsAndASecondRunSeedsNothing) {
  const fs::path log = root / "script.log";
  ASSERT_EQ(RunScript(root, log), 0) << ReadFile(log) << ReadFile(root / "seeding.log");
  StartService();
  const std::vector<online::ScoreRecord> listed = ListPlayers();

  // The default thresholds: level n + 1 begins at 25 n (n + 7) XP.
  auto levelOf = [](long long xp) {
    int level = 1;
    while (level <= 100 && xp >= 25LL * level * (level + 7)) ++level;
    return level;
  };
  std::map<std::string, long long> points;
  for (const online::ScoreRecord& record : listed) {
    VelModel::VelLeaderboardPlayer player(record);
    const std::string name = player.playername();
    ASSERT_TRUE(kSeededHands.count(name)) << name;
    points[name] = player.points();
    // Every hand earns 15 or 30 XP, and the level is the one those XP reach.
    const int hands = kSeededHands.at(name);
    EXPECT_GE(player.points(), 15LL * hands) << name;
    EXPECT_LE(player.points(), 30LL * (hands + hands / 2)) << name;
    EXPECT_EQ(player.level(), levelOf(player.points())) << name;
    EXPECT_GT(player.coins(), 0) << name;
    EXPECT_GE(player.avatar(), 0) << name;
    // The statistics count the hands at the tables they were played at.
    int counted = 0;
    for (const VelModel::VelStatisticData& city :
         VelModel::VelStatistics::Parse(player.statistics()))
      counted += city.HandsPlayed;
    EXPECT_GE(counted, hands) << name;
  }
  EXPECT_EQ(points.size(), kSeededHands.size());

  // A seeded deal played as a player of its own, with the service in its settings, saves
  // nothing there.
  {
    const fs::path home = root / "seeded-deal";
    fs::create_directories(home);
    const auto [publicKey, privateKey] = Keys();
    const std::string url = "http://127.0.0.1:" + port;
    const pid_t child = fork();
    if (child == 0) {
      setenv("XDG_DATA_HOME", home.c_str(), 1);
      setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
      setenv("ORVANTA_LEADERBOARD_URL", url.c_str(), 1);
      setenv("ORVANTA_LEADERBOARD_PUBLIC_KEY", publicKey.c_str(), 1);
      setenv("ORVANTA_LEADERBOARD_PRIVATE_KEY", privateKey.c_str(), 1);
      if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
      execl(ORVANTA_BUILD_DIR "/src/app/orvanta", "orvanta", "--autoplay", "5", "--as-player",
            "--seed", "3", static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_EQ(Wait(child), 0);
    EXPECT_EQ(ListPlayers().size(), kSeededHands.size());
  }

  // Later runs leave the seeded players as they are.
  StopService();
  ASSERT_EQ(RunScript(root, log), 0) << ReadFile(log);
  StartService();
  std::map<std::string, long long> again;
  for (const online::ScoreRecord& record : ListPlayers())
    again[VelModel::VelLeaderboardPlayer(record).playername()] = record.points();
  EXPECT_EQ(again, points);
}

}  // namespace
