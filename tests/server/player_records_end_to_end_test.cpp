// The game's player records against a real orvanta-leaderboard process on loopback, on SQLite
// and (when ORVANTA_TEST_PG_URL is set) on PostgreSQL: a new player's first record, a returning
// player merged with what the service holds, the lobby listing of online players, and the game
// playing on when the service is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/event_manager.h"
#include "config/remote_settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/services/key_value_store.h"
#include "engine/services/memory_store.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "model/statistic_data.h"
#include "online/leaderboard_client.h"
#include "online/leaderboard_player.h"
#include "online/leaderboards.h"
#include "online/statistics.h"
#include "platform/curl/curl_http.h"
#include "platform/sandbox/social_network_sandbox.h"
#include "server/games.h"
#include "service_process.h"
#include "wire/base64.h"
#include "wire/json_reader.h"

namespace {

using engine::LogLevel;
using testing_support::ServiceProcess;
using VelController::VelLeaderboards;
using VelModel::VelCity;
using VelModel::VelPlayerPreferences;
using VelModel::VelPlayerWallet;
using VelModel::VelStatistics;
using VelModel::VelStatisticsLoader;

// The real client, with every request's payload kept and the transfers in flight counted.
class WatchedHttp final : public engine::HttpClient {
 public:
  // Takes ownership of the client that does the real transfers; this class adds only the
  // bookkeeping around it.
  explicit WatchedHttp(std::unique_ptr<engine::HttpClient> inner) : inner_(std::move(inner)) {}

  // In the order sent, and filled by form posts only; Get and GetImage add to the counters but
  // leave nothing here.
  std::vector<wire::Map> payloads;
  int started = 0;
  int finished = 0;

  // Keeps a copy of what the "data" field decodes to, Base64 first and then JSON. A field that
  // fails either step, or holds something other than a map, is left out of the payloads, but the
  // request still goes out with its fields untouched.
  void PostForm(const std::string& url, const engine::HttpFields& fields,
                engine::HttpCallback done) override {
    for (const auto& [name, value] : fields)
      if (name == "data")
        if (auto text = wire::Base64Decode(value))
          if (auto json = wire::ReadJson(*text); json && json->IsMap())
            payloads.push_back(*json->AsMap());
    // Counted before the request is handed on, so that finished can't run ahead of started even if
    // the answer came during the call.
    ++started;
    inner_->PostForm(url, fields, Counted(std::move(done)));
  }
  void Get(const std::string& url, engine::HttpCallback done) override {
    ++started;
    inner_->Get(url, Counted(std::move(done)));
  }
  void GetImage(const std::string& url, engine::HttpCallback done) override {
    ++started;
    inner_->GetImage(url, Counted(std::move(done)));
  }

  // The payloads of the saves sent so far.
  std::vector<wire::Map> Saves() const {
    // Returns copies, so the result stays valid while further requests append to payloads. Records
    // the fixture seeds are saves too and would appear here; a test that counts the game's own
    // saves has to do so without seeding.
    std::vector<wire::Map> saves;
    for (const auto& p : payloads)
      if (const wire::Value* action = p.Find("action"); action && wire::TextForm(*action) == "save")
        saves.push_back(p);
    return saves;
  }

 private:
  // Wraps a callback so that its completion is counted. The wrapper holds a plain pointer to this
  // object, which must therefore outlive its transfers.
  engine::HttpCallback Counted(engine::HttpCallback done) {
    // Counted after the callback: a request it starts (the save after a lookup) keeps the
    // exchange unfinished until its own answer is in.
    return [this, done = std::move(done)](const engine::HttpResponse& response) {
      // With numbers: a lookup makes started 1; its callback sends a save, started 2; only then
      // does finished become 1. The two stay unequal until the save's answer makes finished 2.
      done(response);
      ++finished;
    };
  }

  std::unique_ptr<engine::HttpClient> inner_;
};

// Polls a condition while running the callbacks queued for the main thread, which nothing else
// drains in these tests. The condition is tested before the first drain, so one that already holds
// returns at once. After ten seconds it gives up with false and leaves it to the caller to fail
// the test.
template <typename Done>
bool RunUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine::MainThread().Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Gives a value as text, so numbers and strings compare alike, and a visible marker when the key
// is absent, so that a missing value can't pass for an empty one.
std::string Member(const wire::Map& map, std::string_view key) {
  const wire::Value* value = map.Find(key);
  return value ? wire::TextForm(*value) : "<missing>";
}

std::string Field(const online::ScoreRecord& record, std::string_view key) {
  return Member(record.fields(), key);
}

// The same for a payload as it was sent, whose fields sit in a nested map. A payload without that
// map gives a different marker from one whose map merely lacks the key.
std::string Field(const wire::Map& payload, std::string_view key) {
  const wire::Value* fields = payload.Find("fields");
  return fields && fields->IsMap() ? Member(*fields->AsMap(), key) : "<no fields>";
}

// Default statistics with one value changed in each of two cities. Device and service can then
// each lead in a different place, which shows whether a merge goes value by value.
std::string StatisticsText(int londonHands, int vegasBiggestWin) {
  auto records = VelModel::DefaultStatistics();
  records[static_cast<int>(VelCity::London)].HandsPlayed = londonHands;
  records[static_cast<int>(VelCity::LasVegas)].BiggestWin = vegasBiggestWin;
  return VelStatisticsLoader{records}.ToJson();
}

// Each test gets its own service process, game keys and engine. The parameter picks the database
// behind the service.
class PlayerRecordsEndToEnd : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStandardError(false);
    // The process id keeps parallel test runs apart and the counter keeps tests within one run
    // apart. A folder left by an earlier process with the same id is removed next.
    dir = std::filesystem::temp_directory_path() /
          ("orvanta_records_e2e_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::string db = (dir / "scores.sqlite").string();
    if (GetParam() == "postgresql") {
      const char* url = std::getenv("ORVANTA_TEST_PG_URL");
      // Skipping leaves SetUp here, yet TearDown still runs, so it has to cope with a service and
      // an engine that were never created.
      if (!url || !*url) GTEST_SKIP() << "ORVANTA_TEST_PG_URL is not set";
      db = url;
    }
    // Fresh keys make a fresh game, so tests sharing one database never see each other.
    publicKey = server::GenerateKey();
    privateKey = server::GenerateKey();
    // Started before the client is set up, because the port it listens on becomes part of the
    // client's address.
    service = std::make_unique<ServiceProcess>(
        dir, publicKey, privateKey, std::vector<std::string>{"--db", db, "--count-cache-ms", "0"});
    ASSERT_TRUE(service->WaitUntilReady()) << service->Log();

    engine::CurlHttpOptions options;
    // Half of what RunUntil allows, so that one stalled request can time out before the wait
    // itself gives up.
    options.requestTimeout = std::chrono::milliseconds(5000);
    auto watched = std::make_unique<WatchedHttp>(std::make_unique<engine::CurlHttpClient>(options));
    // The plain pointer is taken before ownership moves to the engine; it is valid until TearDown
    // installs a null client.
    http = watched.get();
    engine::InstallHttp(std::move(watched));
    auto network = std::make_unique<engine::SandboxSocialNetwork>();
    social = network.get();
    engine::InstallSocialNetwork(std::move(network));
    // The client's settings are static and would otherwise carry over from an earlier test.
    online::LeaderboardClient::ResetForTests();
    online::LeaderboardClient::Initialize(publicKey, privateKey,
                                          "http://127.0.0.1:" + std::to_string(service->port()));
    engineInstance = std::make_unique<engine::Engine>();
    engineInstance->CreateRoot("Events").AddComponent<EventManager>();
    FreshDevice();
  }
  void TearDown() override {
    // Callbacks still queued run now, while the game objects, the engine and the HTTP client they
    // may use still exist.
    engine::MainThread().Drain();
    ResetGame();
    engineInstance.reset();
    online::LeaderboardClient::ResetForTests();
    engine::InstallHttp(nullptr);
    engine::InstallSocialNetwork(nullptr);
    // The service's log is printed only for a failed test, and before the process object that
    // provides it is destroyed.
    if (service && HasFailure()) std::cerr << service->Log();
    service.reset();
    // Last, once the service that keeps its files in this folder has been let go.
    std::filesystem::remove_all(dir);
  }

  // These singletons are static and outlive both a test and a case within one. Dropping them makes
  // the next use build them anew from the preferences then installed.
  static void ResetGame() {
    VelLeaderboards::ResetForTests();
    VelStatistics::ResetForTests();
    VelPlayerWallet::ResetForTests();
    VelModel::VelRemoteSettings::ResetForTests();
  }
  // A device with empty preferences and no game objects yet.
  void FreshDevice() {
    // The singletons go first, so that none built from the old preferences lives on beside the
    // empty store. The service and its records are left alone: only the device is new.
    ResetGame();
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    VelPlayerPreferences::SetName("Ada");
  }
  // Runs the game's requests until every answer (and whatever it sent in turn) is in.
  void Settle() {
    // Equal counters mean nothing is in flight, so with no request started this returns at once. A
    // failed assertion here ends only this helper; the test body goes on.
    ASSERT_TRUE(RunUntil([&] { return http->finished == http->started; }));
  }
  // The record the service holds for the player; none when it has none.
  std::optional<online::ScoreRecord> Stored(const std::string& playerId) {
    // Asks with the same table and source that Seed writes; a record saved under another source
    // would not be found.
    online::ScoreRecord options;
    options.SetTable("highscores");
    options.SetPlayerid(playerId);
    options.Set("perpage", 1);
    options.SetSource("orvanta");
    // Empty until the answer arrives, which keeps "not answered yet" apart from an answer with no
    // records.
    std::optional<std::vector<online::ScoreRecord>> got;
    online::LeaderboardClient::List(
        options, [&](const std::vector<online::ScoreRecord>& records, std::int32_t,
                     const online::ServiceResponse& response) {
          EXPECT_TRUE(response.success) << response.errormessage();
          got = records;
        });
    EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
    if (!got || got->empty()) return std::nullopt;
    return got->front();
  }
  // Puts a record on the service as another device of the player left it.
  void Seed(const std::string& playerId, long long points, wire::Map fields) {
    // Goes through the game's own client and waits for the answer, so the record is in place when
    // this returns. Fields the caller leaves out stay absent, which the merge cases rely on.
    online::ScoreRecord record;
    record.SetPlayername("Ada");
    record.SetPlayerid(playerId);
    record.SetPoints(points);
    record.SetSource("orvanta");
    record.SetTable("highscores");
    record.SetFields(std::move(fields));
    std::optional<online::ServiceResponse> saved;
    online::LeaderboardClient::Save(record, [&](const online::ServiceResponse& r) { saved = r; });
    ASSERT_TRUE(RunUntil([&] { return saved.has_value(); }));
    ASSERT_TRUE(saved->success) << saved->errormessage();
  }

  // Shared by all tests of this fixture, whatever their parameter.
  static inline int counter = 0;
  std::filesystem::path dir;
  std::string publicKey, privateKey;
  std::unique_ptr<ServiceProcess> service;
  std::unique_ptr<engine::Engine> engineInstance;
  // Both pointers only look at objects the engine owns.
  WatchedHttp* http = nullptr;
  engine::SandboxSocialNetwork* social = nullptr;
  // Constructed with the fixture, so it already listens during SetUp; a test clears it when
  // earlier lines would blur a check.
  engine::LogCapture log;
};

TEST_P(PlayerRecordsEndToEnd, NewPlayerIsSavedWithRankZeroAndFoundAgain) {
  VelPlayerPreferences::SetPlayerXP(340);
  VelPlayerPreferences::SetPlayerLevel(2);
  VelPlayerPreferences::SetAvatarIndex(4);
  VelPlayerPreferences::SetAvailableCash(7000);
  // Read before the fetch, to check that the game saves under this very id.
  const std::string id = VelPlayerPreferences::UniqueUserID();

  VelLeaderboards& shared = VelLeaderboards::Shared();
  shared.FetchPlayerData();
  Settle();

  ASSERT_NE(shared.LocalPlayer(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Leaderboard: Empty user details"));
  EXPECT_FALSE(log.ContainsText("Failed to save Leaderboard User data. ErrorCode: 0"));
  // Copied before Stored and the second fetch send requests of their own.
  const auto saves = http->Saves();
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(Member(saves[0], "rank"), "0");
  EXPECT_EQ(Member(saves[0], "playerid"), id);
  // No points have been awarded yet, which the record shows as -1; after an award it carries the
  // amount, as the 30 in the statistics test.
  EXPECT_EQ(Field(saves[0], "pointsDelta"), "-1");

  const auto stored = Stored(id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->playername(), "Ada");
  EXPECT_EQ(stored->points(), 340);
  EXPECT_EQ(stored->rank(), 1);  // the service's own place, not what was sent
  EXPECT_EQ(Field(*stored, "pointsDelta"), "-1");
  EXPECT_EQ(Field(*stored, "online"), "1");
  EXPECT_EQ(Field(*stored, "coins"), "7000");
  EXPECT_EQ(Field(*stored, "level"), "2");
  EXPECT_EQ(Field(*stored, "avatar"), "4");

  // The same device later: the record is found, so nothing new is created.
  VelLeaderboards::ResetForTests();
  // The first fetch logged the very warning whose absence is checked below.
  log.Clear();
  VelLeaderboards::Shared().FetchPlayerData();
  Settle();
  EXPECT_FALSE(log.ContainsText("Leaderboard: Empty user details"));
  ASSERT_NE(VelLeaderboards::Shared().LocalPlayer(), nullptr);
  // The rank can only come from the service's answer, since the game itself sent 0.
  EXPECT_EQ(VelLeaderboards::Shared().LocalPlayer()->rank(), 1);
}

// The higher XP, cash and level win, whichever side holds them, and the result must reach the
// preferences, the running wallet and the service alike.
TEST_P(PlayerRecordsEndToEnd, ReturningPlayerIsMergedWithTheServiceRecord) {
  struct Case {
    const char* what;
    int xp, cash, level, avatar;  // on this device
    long long points;             // on the service
    wire::Map fields;
    int expectedXP, expectedCash, expectedLevel, expectedAvatar;
  };
  // In each case device and service differ in one value only, so a failure points at the rule for
  // that value. A level of 7.0 counts as 7, while 7.5 is not a whole number and leaves the
  // device's 1 standing.
  const Case cases[] = {
      {"service XP is higher",
       500,
       100,
       1,
       0,
       800,
       {{"avatar", 0}, {"coins", 100}, {"level", 1}},
       800,
       100,
       1,
       0},
      {"device XP is higher",
       900,
       100,
       1,
       0,
       800,
       {{"avatar", 0}, {"coins", 100}, {"level", 1}},
       900,
       100,
       1,
       0},
      {"device cash is higher",
       0,
       2000,
       1,
       0,
       0,
       {{"avatar", 0}, {"coins", 1500}, {"level", 1}},
       0,
       2000,
       1,
       0},
      {"restored cash is higher",
       0,
       1500,
       1,
       0,
       0,
       {{"avatar", 0}, {"coins", 2000}, {"level", 1}},
       0,
       2000,
       1,
       0},
      {"restored level is higher",
       0,
       100,
       3,
       0,
       0,
       {{"avatar", 0}, {"coins", 100}, {"level", 5}},
       0,
       100,
       5,
       0},
      {"no avatar on the service", 0, 100, 1, 3, 0, {{"coins", 100}, {"level", 1}}, 0, 100, 1, 3},
      {"level as 7.0",
       0,
       100,
       1,
       0,
       0,
       {{"avatar", 0}, {"coins", 100}, {"level", 7.0}},
       0,
       100,
       7,
       0},
      {"level as 7.5",
       0,
       100,
       1,
       0,
       0,
       {{"avatar", 0}, {"coins", 100}, {"level", 7.5}},
       0,
       100,
       1,
       0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshDevice();
    // All cases share one service, so each needs a player of its own or it would meet the record
    // of the case before.
    const std::string id = "apple." + std::to_string(n++);
    VelPlayerPreferences::Apple::SetUserID(id);
    Seed(id, c.points, c.fields);
    VelPlayerPreferences::SetPlayerXP(c.xp);
    VelPlayerPreferences::SetAvailableCash(c.cash);
    VelPlayerPreferences::SetPlayerLevel(c.level);
    VelPlayerPreferences::SetAvatarIndex(c.avatar);
    // Fetched anew in every case, because FreshDevice drops the wallet, and after the cash is set,
    // so that it starts from this case's amount.
    VelPlayerWallet& wallet = VelPlayerWallet::Standard();  // already playing when it arrives

    VelLeaderboards::Shared().FetchPlayerData();
    Settle();

    ASSERT_NE(VelLeaderboards::Shared().LocalPlayer(), nullptr);
    EXPECT_EQ(VelPlayerPreferences::PlayerXP(), c.expectedXP);
    EXPECT_EQ(VelPlayerPreferences::AvailableCash(), c.expectedCash);
    EXPECT_EQ(wallet.Cash(), c.expectedCash);
    EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), c.expectedLevel);
    EXPECT_EQ(VelPlayerPreferences::AvatarIndex(), c.expectedAvatar);
    const auto stored = Stored(id);
    ASSERT_TRUE(stored);
    // The service keeps the higher points. In the first case the device's 500 gives way to 800; in
    // the second the device's 900 replaces the stored 800.
    EXPECT_EQ(stored->points(), std::max<long long>(c.expectedXP, c.points));
    EXPECT_EQ(Field(*stored, "coins"), std::to_string(c.expectedCash));
    EXPECT_EQ(Field(*stored, "level"), std::to_string(c.expectedLevel));
    EXPECT_EQ(Field(*stored, "avatar"), std::to_string(c.expectedAvatar));
    EXPECT_EQ(Field(*stored, "pointsDelta"), "-1");
  }
}

TEST_P(PlayerRecordsEndToEnd, RestoredStatisticsAndAwardsReachTheService) {
  const std::string id = VelPlayerPreferences::UniqueUserID();
  Seed(id, 50,
       {{"avatar", 1}, {"coins", 100}, {"level", 1}, {"statistics", StatisticsText(2, 900)}});
  // Set before the instance is first asked for, so that it starts from the device's numbers: five
  // London hands against the service's two, and no Las Vegas win against 900.
  VelPlayerPreferences::SetStatistics(StatisticsText(5, 0));
  VelStatistics* statistics = VelStatistics::Instance();
  ASSERT_NE(statistics, nullptr);

  VelLeaderboards& shared = VelLeaderboards::Shared();
  shared.FetchPlayerData();
  Settle();
  // One value survives from each side, so neither set of statistics replaced the other whole.
  EXPECT_EQ(statistics->GetStatistic(VelCity::London).HandsPlayed, 5);
  EXPECT_EQ(statistics->GetStatistic(VelCity::LasVegas).BiggestWin, 900);

  statistics->GameDidFinish(VelCity::London, true, 40);  // a won hand: 30 XP, saved at once
  Settle();
  const auto stored = Stored(id);
  ASSERT_TRUE(stored);
  // The 50 points restored from the service plus the 30 just won.
  EXPECT_EQ(stored->points(), 80);
  EXPECT_EQ(Field(*stored, "pointsDelta"), "30");
  EXPECT_EQ(Field(*stored, "statistics"), VelPlayerPreferences::Statistics());
  const auto sent = VelStatistics::Parse(Field(*stored, "statistics"));
  ASSERT_EQ(sent.size(), 6u);
  // The merged five hands and the one just finished.
  EXPECT_EQ(sent[static_cast<int>(VelCity::London)].HandsPlayed, 6);
  EXPECT_EQ(sent[static_cast<int>(VelCity::LasVegas)].BiggestWin, 900);
}

TEST_P(PlayerRecordsEndToEnd, LobbyListsOnlinePlayersHighestFirst) {
  Seed("other-a", 500, {{"avatar", 1}, {"coins", 100}, {"level", 2}, {"online", 1}});
  Seed("other-b", 900, {{"avatar", 2}, {"coins", 100}, {"level", 4}, {"online", 1}});
  // The highest points of all, but offline: if the online filter failed, this player would head
  // the list.
  Seed("other-c", 1200, {{"avatar", 3}, {"coins", 100}, {"level", 6}, {"online", 0}});
  VelPlayerPreferences::SetPlayerXP(700);
  VelLeaderboards& shared = VelLeaderboards::Shared();
  shared.FetchPlayerData();
  Settle();
  ASSERT_NE(shared.LocalPlayer(), nullptr);
  const std::string me = shared.GetUserIdentifier();

  const auto listOnline = [&](VelLeaderboards::Timestamp period) {
    // Stays empty if the callback never comes; the marker returned then matches no expected list,
    // whereas an answer without players gives an empty one.
    std::optional<std::vector<std::string>> ids;
    shared.FetchPlayers(period, [&](const std::vector<online::ScoreRecord>& players) {
      ids.emplace();
      for (const auto& p : players) ids->push_back(p.playerid());
    });
    Settle();
    return ids.value_or(std::vector<std::string>{"<no callback>"});
  };
  // By points: 900, the local player's 700, then 500. Every record was saved moments ago, so the
  // weekly and monthly lists hold the same players.
  const std::vector<std::string> everyone = {"other-b", me, "other-a"};
  EXPECT_EQ(listOnline(VelLeaderboards::Timestamp::AllTime), everyone);
  EXPECT_EQ(listOnline(VelLeaderboards::Timestamp::Weekly), everyone);
  EXPECT_EQ(listOnline(VelLeaderboards::Timestamp::Monthly), everyone);

  // Sent to the background, the player leaves the lobby; back again, they return.
  shared.LocalPlayer()->SetOnlineStatus(false);
  // The status change travels as a save, which must be answered before the list is asked for.
  Settle();
  EXPECT_EQ(listOnline(VelLeaderboards::Timestamp::AllTime),
            (std::vector<std::string>{"other-b", "other-a"}));
  shared.LocalPlayer()->SetOnlineStatus(true);
  Settle();
  EXPECT_EQ(listOnline(VelLeaderboards::Timestamp::AllTime), everyone);
}

TEST_P(PlayerRecordsEndToEnd, WithTheServiceGoneTheGamePlaysOn) {
  VelLeaderboards& shared = VelLeaderboards::Shared();
  shared.FetchPlayerData();
  Settle();
  ASSERT_NE(shared.LocalPlayer(), nullptr);
  // Stopped only after a successful fetch, so the game has a local player whose saves can fail.
  service->Stop();
  log.Clear();

  VelPlayerPreferences::SetPlayerXP(100);
  shared.RewardPoints(30);  // the save fails; the award stays
  bool listed = false;
  shared.FetchPlayers(VelLeaderboards::Timestamp::AllTime, [&](const auto&) { listed = true; });
  // Failed requests are answered too, so the counters still meet.
  Settle();
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), 130);
  // A failed list is logged and its callback is not called.
  EXPECT_FALSE(listed);
  // Compares only the start of a line, as the message at its end depends on how the connection
  // failed.
  const auto logged = [&](LogLevel level, const std::string& prefix) {
    for (const auto& line : log.Lines())
      if (line.level == level && line.text.rfind(prefix, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(
      logged(LogLevel::Error, "Failed to save Leaderboard User data. ErrorCode: 1 Message: "));
  EXPECT_TRUE(logged(LogLevel::Warning,
                     "Leaderboard: Failed to fetch leaderboard data. Error: 1 Message: "));

  const int cash = VelPlayerPreferences::AvailableCash();
  shared.FetchPlayerData();
  Settle();
  // The failed lookup leaves no local player, although there was one before; the cash and XP on
  // the device stay as they were.
  EXPECT_EQ(shared.LocalPlayer(), nullptr);
  EXPECT_TRUE(
      logged(LogLevel::Warning, "Leaderboard: Failed to fetch user details. Error: 1 Message: "));
  EXPECT_EQ(VelPlayerPreferences::AvailableCash(), cash);
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), 130);
}

// Runs every test once per database, with the database's name at the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Storage, PlayerRecordsEndToEnd, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
