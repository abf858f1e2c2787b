// The local player's score record: identity, the lookup at sign-in and its merge into the
// preferences, the record sent back, XP awards and online status, the lobby listing, and what
// happens when the service cannot be reached.
#include "online/leaderboard_player.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/event_manager.h"
#include "config/remote_settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/random.h"
#include "engine/services/key_value_store.h"
#include "engine/services/memory_store.h"
#include "model/date_time.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "model/statistic_data.h"
#include "online/leaderboard_client.h"
#include "online/leaderboards.h"
#include "online/statistics.h"
#include "platform/sandbox/scripted_http.h"
#include "platform/sandbox/social_network_sandbox.h"
#include "wire/base64.h"
#include "wire/json_reader.h"

namespace {

using engine::LogLevel;
using engine::ScriptedHttpClient;
using engine::ScriptedHttpRequest;
using VelController::VelLeaderboardExtension;
using VelController::VelLeaderboards;
using VelModel::VelCity;
using VelModel::VelLeaderboardPlayer;
using VelModel::VelPlayerPreferences;
using VelModel::VelPlayerWallet;
using VelModel::VelStatisticData;
using VelModel::VelStatistics;
using VelModel::VelStatisticsLoader;
using Timestamp = VelLeaderboards::Timestamp;

constexpr const char* kPublic = "0123456789abcdef0123456789abcdef";
constexpr const char* kPrivate = "fedcba9876543210fedcba9876543210";
constexpr const char* kSaved = R"({"success":true,"errorcode":0})";
constexpr const char* kSyncWarning =
    "Synchronisation issue detected. Logged Facebook account was different when request was "
    "initiated.";

// The JSON payload a request carried, decoded from its "data" field.
wire::Map Payload(const ScriptedHttpRequest& request) {
  // Every step can fail: no "data" field, text that is not base64, broken JSON, or JSON that is
  // not an object. All of them fall out of the loop to the failure below. The map is returned as a
  // copy because `json` ends with the loop.
  for (const auto& [name, value] : request.fields)
    if (name == "data")
      if (auto text = wire::Base64Decode(value))
        if (auto json = wire::ReadJson(*text); json && json->IsMap()) return *json->AsMap();
  // gtest's fatal assertions need a function returning void, so this one is non-fatal: the test is
  // marked failed and the caller goes on with an empty map.
  ADD_FAILURE() << "request without a readable payload";
  return {};
}

std::string Action(const ScriptedHttpRequest& request) {
  const wire::Map payload = Payload(request);
  const wire::Value* action = payload.Find("action");
  return action ? wire::TextForm(*action) : "";
}

// Keeps the order in which the map is walked, so comparing the result with a list also pins the
// order of the members.
std::vector<std::string> Keys(const wire::Map& map) {
  std::vector<std::string> keys;
  for (const auto& member : map) keys.push_back(member.first);
  return keys;
}

// Numbers and texts are compared in text form; "<missing>" keeps an absent member apart from an
// empty one.
std::string Member(const wire::Map& map, std::string_view key) {
  const wire::Value* value = map.Find(key);
  return value ? wire::TextForm(*value) : "<missing>";
}

std::string Field(const wire::Map& payload, std::string_view key) {
  const wire::Value* fields = payload.Find("fields");
  if (!fields || !fields->IsMap()) return "<no fields>";
  return Member(*fields->AsMap(), key);
}

// `scores` is pasted in as raw JSON, so an empty string gives an empty list: a player the service
// does not know. numscores stays 1 either way, and only the list tells the two apart.
std::string ListAnswer(const std::string& scores) {
  return R"({"success":true,"errorcode":0,"numscores":1,"scores":[)" + scores + "]}";
}

// Index 3 is London; the merge test reads the same counter back through VelCity::London.
std::string StatisticsText(int londonHands) {
  auto records = VelModel::DefaultStatistics();
  records[3].HandsPlayed = londonHands;
  return VelStatisticsLoader{records}.ToJson();
}

// Replaces the store, the HTTP client and the social network with fakes and resets the shared
// objects, so that tests do not see one another's state. Answers travel through the main-thread
// queue: a test sets preferences, starts a call, drains the queue and only then checks.
class PlayerRecordsTest : public ::testing::Test {
 protected:
  PlayerRecordsTest() {
    engine::Log::SetEchoToStandardError(false);
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    auto fake = std::make_unique<ScriptedHttpClient>();
    // Taken before the move, which leaves `fake` empty. `http` only borrows the installed client
    // and is not to be used once that is uninstalled; `social` works the same way.
    http = fake.get();
    engine::InstallHttp(std::move(fake));
    auto network = std::make_unique<engine::SandboxSocialNetwork>();
    social = network.get();
    engine::InstallSocialNetwork(std::move(network));
    online::LeaderboardClient::ResetForTests();
    online::LeaderboardClient::Initialize(kPublic, kPrivate, "https://lb.test");
    VelModel::VelRemoteSettings::ResetForTests();
    VelLeaderboards::ResetForTests();
    VelStatistics::ResetForTests();
    VelPlayerWallet::ResetForTests();
    engine.CreateRoot("Events").AddComponent<EventManager>();
    // Every save succeeds; a lookup answers `lookup`.
    http->SetHandler([this](const ScriptedHttpRequest& request) {
      if (Action(request) == "list") return ScriptedHttpClient::Answer(200, lookup);
      return ScriptedHttpClient::Answer(200, kSaved);
    });
    VelPlayerPreferences::SetName("Ada");
  }
  ~PlayerRecordsTest() override {
    // Queued callbacks run first, while the shared objects and the fakes still exist; the lines
    // below take both away.
    engine::MainThread().Drain();
    VelLeaderboards::ResetForTests();
    VelStatistics::ResetForTests();
    VelPlayerWallet::ResetForTests();
    online::LeaderboardClient::ResetForTests();
    engine::InstallHttp(nullptr);
    engine::InstallSocialNetwork(nullptr);
    engine::Random::ClearScript();
    engine::Log::SetEchoToStandardError(true);
  }

  // Fetches the local record and lets every answer (and the save it causes) arrive.
  VelLeaderboards& Fetch() {
    VelLeaderboards& shared = VelLeaderboards::Shared();
    shared.FetchPlayerData();
    // FetchPlayerData only sends the lookup. The merge and the save happen while the queue is
    // drained, so neither the record nor the preferences can be checked earlier.
    engine::MainThread().Drain();
    return shared;
  }
  std::vector<ScriptedHttpRequest> Saves() const {
    std::vector<ScriptedHttpRequest> saves;
    for (const auto& r : http->Requests())
      if (Action(r) == "save") saves.push_back(r);
    return saves;
  }
  wire::Map LastSave() const {
    const auto saves = Saves();
    // back() on an empty vector would be undefined, so the test is marked failed and later reads
    // give "<missing>".
    if (saves.empty()) {
      ADD_FAILURE() << "nothing was saved";
      return {};
    }
    return Payload(saves.back());
  }

  std::string lookup = ListAnswer("");
  ScriptedHttpClient* http = nullptr;
  engine::SandboxSocialNetwork* social = nullptr;
  engine::LogCapture log;
  engine::Engine engine;
};

// The ids are set in rising order of precedence, so each new one must win over those already
// there. An empty string counts as signed out, and clearing both brings back the same device id:
// it is kept, not drawn anew.
TEST_F(PlayerRecordsTest, IdentityPrefersTheSocialUserThenAppleThenTheDevice) {
  VelLeaderboards& shared = VelLeaderboards::Shared();
  const std::string device = VelPlayerPreferences::UniqueUserID();
  ASSERT_EQ(device.size(), 36u);
  EXPECT_EQ(shared.GetUserIdentifier(), device);
  VelPlayerPreferences::Apple::SetUserID("001234.apple");
  EXPECT_EQ(shared.GetUserIdentifier(), "001234.apple");
  social->SetLoggedInUser("10150000001");
  EXPECT_EQ(shared.GetUserIdentifier(), "10150000001");
  social->SetLoggedInUser("");
  VelPlayerPreferences::Apple::SetUserID("");
  EXPECT_EQ(shared.GetUserIdentifier(), device);
}

// The empty list leads to the new-player path: a record is built from the preferences and saved at
// once. The stored values all differ, so a mix-up of fields would show.
TEST_F(PlayerRecordsTest, NewPlayerGetsOneRecordSavedWithRankZero) {
  VelPlayerPreferences::SetPlayerXP(340);
  VelPlayerPreferences::SetPlayerLevel(2);
  VelPlayerPreferences::SetAvatarIndex(4);
  VelPlayerPreferences::SetAvailableCash(7000);
  VelPlayerPreferences::SetStatistics(StatisticsText(9));
  const std::string id = VelPlayerPreferences::UniqueUserID();

  VelLeaderboards& shared = Fetch();

  const auto requests = http->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].url, std::string("https://lb.test/v1?publickey=") + kPublic);
  const wire::Map options = Payload(requests[0]);
  EXPECT_EQ(Keys(options), (std::vector<std::string>{"table", "playerid", "perpage", "highest",
                                                     "source", "publickey", "section", "action"}));
  EXPECT_EQ(Member(options, "playerid"), id);
  EXPECT_EQ(Member(options, "perpage"), "1");
  EXPECT_EQ(Member(options, "highest"), "true");

  const wire::Map saved = Payload(requests[1]);
  EXPECT_EQ(Action(requests[1]), "save");
  EXPECT_EQ(Member(saved, "playername"), "Ada");
  EXPECT_EQ(Member(saved, "points"), "340");
  EXPECT_EQ(Member(saved, "playerid"), id);
  EXPECT_EQ(Member(saved, "rank"), "0");
  EXPECT_EQ(Member(saved, "table"), "highscores");
  EXPECT_EQ(Member(saved, "source"), "orvanta");
  const wire::Value* fields = saved.Find("fields");
  ASSERT_TRUE(fields && fields->IsMap());
  EXPECT_EQ(Keys(*fields->AsMap()),
            (std::vector<std::string>{"avatar", "coins", "level", "pointsDelta", "statistics",
                                      "online"}));
  EXPECT_EQ(Field(saved, "avatar"), "4");
  EXPECT_EQ(Field(saved, "coins"), "7000");
  EXPECT_EQ(Field(saved, "level"), "2");
  // -1 marks a save that follows no award; after RewardPoints(30) the same field carries 30, as
  // the awards test shows.
  EXPECT_EQ(Field(saved, "pointsDelta"), "-1");
  EXPECT_EQ(Field(saved, "statistics"), StatisticsText(9));
  EXPECT_EQ(Field(saved, "online"), "1");

  ASSERT_NE(shared.LocalPlayer(), nullptr);
  EXPECT_EQ(shared.LocalPlayer()->playerid(), id);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Leaderboard: Empty user details"));
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), 340);
}

// The returning player's record meets the stored values: nothing held on either side is lost.
TEST_F(PlayerRecordsTest, ReturningPlayerIsMergedAndSentBack) {
  struct Case {
    const char* what;
    int xp, cash, level, avatar;  // stored
    std::string fields;           // the record's custom fields
    long long points;             // the record's points
    int expectedXP, expectedCash, expectedLevel, expectedAvatar;
    // True where the record has no avatar to read, whether that member is missing or the fields
    // are null. A level of 7.5 is dropped without this error.
    bool conversionLogged;
  };
  // XP, cash and level take the higher side: stored XP 500 against 800 points gives 800, stored
  // cash 2000 against 1500 coins stays 2000. The avatar is not compared: the record's 6 replaces
  // the stored 2, and the stored one stays only when the record has none. A level of 7.0 or "8" is
  // read, while 7.5 is ignored and level 1 stays. Points of 5000000000 end at INT_MAX.
  const Case cases[] = {
      {"service XP is higher", 500, 100, 1, 0, R"({"avatar":0,"coins":100,"level":1})", 800, 800,
       100, 1, 0, false},
      {"local XP is higher", 900, 100, 1, 0, R"({"avatar":0,"coins":100,"level":1})", 800, 900, 100,
       1, 0, false},
      {"local cash is higher", 0, 2000, 1, 0, R"({"avatar":0,"coins":1500,"level":1})", 0, 0, 2000,
       1, 0, false},
      {"restored cash is higher", 0, 1500, 1, 0, R"({"avatar":0,"coins":2000,"level":1})", 0, 0,
       2000, 1, 0, false},
      {"restored level is higher", 0, 100, 3, 0, R"({"avatar":0,"coins":100,"level":5})", 0, 0, 100,
       5, 0, false},
      {"local level is higher", 0, 100, 5, 0, R"({"avatar":0,"coins":100,"level":3})", 0, 0, 100, 5,
       0, false},
      {"avatar comes from the record", 0, 100, 1, 2, R"({"avatar":6,"coins":100,"level":1})", 0, 0,
       100, 1, 6, false},
      {"no avatar in the record", 0, 100, 1, 3, R"({"coins":100,"level":1})", 0, 0, 100, 1, 3,
       true},
      {"no fields at all", 10, 100, 2, 3, "null", 0, 10, 100, 2, 3, true},
      {"level as 7.0", 0, 100, 1, 0, R"({"avatar":0,"coins":100,"level":7.0})", 0, 0, 100, 7, 0,
       false},
      {"level as 7.5", 0, 100, 1, 0, R"({"avatar":0,"coins":100,"level":7.5})", 0, 0, 100, 1, 0,
       false},
      {"level as text", 0, 100, 1, 0, R"({"avatar":0,"coins":100,"level":"8"})", 0, 0, 100, 8, 0,
       false},
      {"points beyond 32 bits", 10, 100, 1, 0, R"({"avatar":0,"coins":100,"level":1})",
       5000000000LL, INT_MAX, 100, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store carries over from row to row, so each row sets all four preferences again.
    // Requests and log are cleared too: the 7.0 row expects no conversion error right after two
    // rows that log one.
    VelLeaderboards::ResetForTests();
    http->ClearRequests();
    log.Clear();
    VelPlayerPreferences::SetPlayerXP(c.xp);
    VelPlayerPreferences::SetAvailableCash(c.cash);
    VelPlayerPreferences::SetPlayerLevel(c.level);
    VelPlayerPreferences::SetAvatarIndex(c.avatar);
    // c.fields goes in unquoted, so "null" becomes a JSON null and not a text. The id "p-1"
    // differs from the device id, which proves below that the record's own id is sent back.
    lookup =
        ListAnswer(R"({"playerid":"p-1","playername":"Ada","points":)" + std::to_string(c.points) +
                   R"(,"source":"orvanta","table":"highscores","rank":12,"date":1700000000,)"
                   R"("fields":)" +
                   c.fields + "}");

    VelLeaderboards& shared = Fetch();

    ASSERT_NE(shared.LocalPlayer(), nullptr);
    EXPECT_EQ(VelPlayerPreferences::PlayerXP(), c.expectedXP);
    EXPECT_EQ(VelPlayerPreferences::AvailableCash(), c.expectedCash);
    EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), c.expectedLevel);
    EXPECT_EQ(VelPlayerPreferences::AvatarIndex(), c.expectedAvatar);
    EXPECT_EQ(log.Contains(LogLevel::Error, "Integer conversion failed"), c.conversionLogged);

    ASSERT_EQ(Saves().size(), 1u);
    const wire::Map sent = LastSave();
    // The merged total is sent, not the number received: the 5000000000 row sends 2147483647.
    EXPECT_EQ(Member(sent, "points"), std::to_string(c.expectedXP));
    EXPECT_EQ(Member(sent, "playerid"), "p-1");
    EXPECT_EQ(Member(sent, "rank"), "12");  // sent back as received
    EXPECT_EQ(Member(sent, "date"), "1700000000");
    EXPECT_EQ(Field(sent, "coins"), std::to_string(c.expectedCash));
    EXPECT_EQ(Field(sent, "level"), std::to_string(c.expectedLevel));
    EXPECT_EQ(Field(sent, "avatar"), std::to_string(c.expectedAvatar));
    EXPECT_EQ(Field(sent, "pointsDelta"), "-1");
    EXPECT_EQ(Field(sent, "online"), "1");
  }
}

// The wallet is created while 1500 is stored, before the lookup brings 2000. If it kept its old
// balance, AddCash(100) would write 1600 over the restored cash; the expected 2100 is 2000 + 100.
TEST_F(PlayerRecordsTest, RestoredBalanceReachesAWalletCreatedEarlier) {
  VelPlayerPreferences::SetAvailableCash(1500);
  VelPlayerWallet& wallet = VelPlayerWallet::Standard();
  lookup =
      ListAnswer(R"({"playerid":"p-1","points":0,"fields":{"avatar":0,"coins":2000,"level":1}})");
  Fetch();
  EXPECT_EQ(wallet.Cash(), 2000);
  wallet.AddCash(100);  // the wallet's next write starts from the restored balance
  EXPECT_EQ(VelPlayerPreferences::AvailableCash(), 2100);
}

// Each side is ahead in a different city: 5 London hands stored against 2 restored, and a Las
// Vegas win of 900 that only the restored text has. Taking either text whole would lose one of
// them.
TEST_F(PlayerRecordsTest, RestoredStatisticsAreMergedCounterByCounter) {
  VelPlayerPreferences::SetStatistics(StatisticsText(5));
  // Obtained before the lookup, so the merge has to reach the instance already in use and not just
  // the stored text.
  VelStatistics* statistics = VelStatistics::Instance();
  ASSERT_NE(statistics, nullptr);
  auto restored = VelModel::DefaultStatistics();
  restored[3].HandsPlayed = 2;
  restored[0].BiggestWin = 900;
  std::string text = VelStatisticsLoader{restored}.ToJson();
  // The statistics text travels as a JSON string inside the record.
  std::string quoted;
  for (char ch : text) {
    // Without the escapes the first inner quote would end the JSON string early and break the
    // whole answer.
    if (ch == '"' || ch == '\\') quoted += '\\';
    quoted += ch;
  }
  lookup = ListAnswer(R"({"playerid":"p-1","points":0,"fields":{"avatar":0,"coins":0,"level":1,)"
                      R"("statistics":")" +
                      quoted + "\"}}");
  Fetch();
  EXPECT_EQ(statistics->GetStatistic(VelCity::London).HandsPlayed, 5);
  EXPECT_EQ(statistics->GetStatistic(VelCity::LasVegas).BiggestWin, 900);
  EXPECT_EQ(Field(LastSave(), "statistics"), VelPlayerPreferences::Statistics());
}

TEST_F(PlayerRecordsTest, AwardsAndOnlineStatusSaveTheWholeRecord) {
  VelLeaderboards& shared = Fetch();
  ASSERT_NE(shared.LocalPlayer(), nullptr);
  http->ClearRequests();

  VelPlayerPreferences::SetPlayerXP(100);
  // Storing XP sends nothing by itself; the award adds 30 to 100 and causes the one save counted
  // here.
  shared.RewardPoints(30);
  engine::MainThread().Drain();
  ASSERT_EQ(Saves().size(), 1u);
  EXPECT_EQ(Member(LastSave(), "points"), "130");
  EXPECT_EQ(Field(LastSave(), "pointsDelta"), "30");
  EXPECT_EQ(Field(LastSave(), "online"), "1");

  // A status change sends the whole record again, with the delta back at -1, so the 30 points are
  // not reported twice.
  shared.LocalPlayer()->SetOnlineStatus(false);
  engine::MainThread().Drain();
  ASSERT_EQ(Saves().size(), 2u);
  EXPECT_EQ(Field(LastSave(), "online"), "0");
  EXPECT_EQ(Field(LastSave(), "pointsDelta"), "-1");
}

TEST_F(PlayerRecordsTest, NamelessGuestIsSentUnderAFreshNumberEachSave) {
  VelPlayerPreferences::SetName("");
  // Refresh and save of the new record, then one save per award.
  engine::Random::ScriptIntegers({1000, 1001, 9999, 4242});
  VelLeaderboards& shared = Fetch();
  shared.RewardPoints(5);
  shared.RewardPoints(5);
  engine::MainThread().Drain();
  const auto saves = Saves();
  ASSERT_EQ(saves.size(), 3u);
  EXPECT_EQ(Member(Payload(saves[0]), "playername"), "Guest1001");
  EXPECT_EQ(Member(Payload(saves[1]), "playername"), "Guest9999");
  EXPECT_EQ(Member(Payload(saves[2]), "playername"), "Guest4242");
  // The guest name is made for the request and is not written back to the preferences.
  EXPECT_EQ(VelPlayerPreferences::Name(), "");
}

TEST_F(PlayerRecordsTest, AccountSwitchDuringTheLookupDiscardsTheAnswer) {
  social->SetLoggedInUser("111");
  VelPlayerPreferences::SetPlayerXP(10);
  lookup = ListAnswer(
      R"({"playerid":"111","points":5000,"fields":{"avatar":1,"coins":90000,"level":9}})");
  VelLeaderboards& shared = VelLeaderboards::Shared();
  shared.FetchPlayerData();
  // The user changes after the request has left but before its answer is handled. The answer for
  // "111" then finds "222" signed in and must be dropped whole, with no merge and no save.
  social->SetLoggedInUser("");
  social->SetLoggedInUser("222");
  engine::MainThread().Drain();

  EXPECT_EQ(shared.LocalPlayer(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, kSyncWarning));
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), 10);
  // The test stores no cash of its own, so it rules out the record's amount instead of naming a
  // balance.
  EXPECT_NE(VelPlayerPreferences::AvailableCash(), 90000);
  EXPECT_TRUE(Saves().empty());
}

// Levels the service's record brings back were reached, and paid, where it was played; levels
// reached here stay owed when the record is behind.
TEST_F(PlayerRecordsTest, RestoredLevelsAreNotOwedTheirRewardAgain) {
  struct Case {
    int recordLevel, level, owed;
  };
  // Both rows start at level 3 with level 1 paid, so two rewards are owed. A record at 6 raises
  // the level and counts everything up to it as paid, giving 0. A record at 2 is behind: level 3
  // stays, and 3 - 1 = 2 remain owed.
  for (const Case& c : {Case{6, 6, 0}, Case{2, 3, 2}}) {
    SCOPED_TRACE(c.recordLevel);
    VelLeaderboards::ResetForTests();
    VelPlayerPreferences::SetLevelRewarded(1);
    VelPlayerPreferences::SetPlayerLevel(3);  // levels 2 and 3 reached here, unpaid
    lookup =
        ListAnswer(R"({"playerid":"p-1","points":0,"fields":{"avatar":0,"coins":100,"level":)" +
                   std::to_string(c.recordLevel) + "}}");
    Fetch();
    EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), c.level);
    EXPECT_EQ(VelPlayerPreferences::LevelRewardsOwed(), c.owed);
  }
}

TEST_F(PlayerRecordsTest, OverlappingLookupsAreDecidedByTheLastAnswer) {
  // Holding the answers keeps both lookups under way together. The first already has its empty
  // list when `lookup` changes, so the two bring different players.
  http->SetHolding(true);
  VelLeaderboards& shared = VelLeaderboards::Shared();
  shared.FetchPlayerData();
  lookup = ListAnswer(R"({"playerid":"p-2","points":0,"fields":{"avatar":0,"coins":0,"level":1}})");
  shared.FetchPlayerData();
  EXPECT_EQ(shared.LocalPlayer(), nullptr);
  // Ends the holding for new requests, so the save caused by the first answer is not held as well;
  // the two lookups still wait for their release.
  http->SetHolding(false);
  http->ReleaseNext();  // the first lookup: a new player, whose record is created and saved
  engine::MainThread().Drain();
  ASSERT_NE(shared.LocalPlayer(), nullptr);
  EXPECT_EQ(shared.LocalPlayer()->playerid(), VelPlayerPreferences::UniqueUserID());
  http->ReleaseNext();  // then the second one replaces it
  engine::MainThread().Drain();
  ASSERT_NE(shared.LocalPlayer(), nullptr);
  EXPECT_EQ(shared.LocalPlayer()->playerid(), "p-2");

  // An answer arriving after the shared object is gone finds nobody.
  http->SetHolding(true);
  shared.FetchPlayerData();
  // `shared` refers to the object dropped here and must not be used again. The last check asks for
  // a new one, which the late answer must not have filled.
  VelLeaderboards::ResetForTests();
  http->ReleaseAll();
  engine::MainThread().Drain();
  EXPECT_EQ(VelLeaderboards::Shared().LocalPlayer(), nullptr);
}

TEST_F(PlayerRecordsTest, WithoutTheServiceTheGamePlaysOn) {
  http->SetHandler([](const ScriptedHttpRequest&) {
    return ScriptedHttpClient::Failure("Could not connect to server");
  });
  VelPlayerPreferences::SetPlayerXP(40);
  VelPlayerPreferences::SetAvailableCash(3000);

  VelLeaderboards& shared = Fetch();
  EXPECT_EQ(shared.LocalPlayer(), nullptr);
  EXPECT_TRUE(log.Contains(
      LogLevel::Warning,
      "Leaderboard: Failed to fetch user details. Error: 1 Message: Could not connect to server"));

  shared.RewardPoints(30);  // kept locally, nothing sent without a record
  bool listed = false;
  // The callback holds `listed` by reference, so the queue is drained while the variable is in
  // scope. A failed listing must not call it, not even with an empty list.
  shared.FetchPlayers(Timestamp::AllTime, [&](const auto&) { listed = true; });
  engine::MainThread().Drain();
  EXPECT_FALSE(listed);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Leaderboard: Failed to fetch leaderboard data. Error: 1 Message: Could "
                           "not connect to server"));
  // The lookup and the listing. The award raises XP from 40 to 70 but adds no request.
  EXPECT_EQ(http->RequestCount(), 2u);
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), 70);
  EXPECT_EQ(VelPlayerPreferences::AvailableCash(), 3000);

  // A record already held: its failed save is logged and the local values stay.
  http->SetHandler([this](const ScriptedHttpRequest& request) {
    if (Action(request) == "list") return ScriptedHttpClient::Answer(200, lookup);
    // The refusal comes with HTTP status 200, so a save has to be judged by the body and not by
    // the status.
    return ScriptedHttpClient::Answer(200, R"({"success":false,"errorcode":203})");
  });
  Fetch();
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Failed to save Leaderboard User data. ErrorCode: 203 Message: Player "
                           "is banned from submitting scores in this game"));
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), 70);
}

TEST_F(PlayerRecordsTest, ListingAPeriodRecordsTheFetchDateAndHandsOverTheRecords) {
  const VelModel::VelDateTime now =
      VelModel::VelDateTime::FromCivil(2026, 3, 4, 10, 0, 0, VelModel::VelDateTimeKind::Local);
  VelModel::VelDateTime::SetNowForTests(now);
  lookup = R"({"success":true,"errorcode":0,"numscores":2,"scores":[)"
           R"({"playerid":"b","points":900,"fields":{"level":7.0,"online":1}},)"
           R"({"playerid":"a","points":500,"fields":{"level":3,"online":1}}]})";
  std::vector<online::ScoreRecord> got;
  VelLeaderboards::Shared().FetchPlayers(
      Timestamp::Weekly, [&](const std::vector<online::ScoreRecord>& r) { got = r; });
  engine::MainThread().Drain();
  // Released before the first ASSERT, which on failure leaves the test at once and would keep the
  // clock fixed for the tests after it.
  VelModel::VelDateTime::SetNowForTests(std::nullopt);

  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].playerid(), "b");
  EXPECT_EQ(VelLeaderboardPlayer(got[0]).level(), 7);
  // Slot 2 holds the date of the weekly listing.
  EXPECT_EQ(VelPlayerPreferences::Leaderboards::LastFetchDate(2), now);

  const wire::Map options = Payload(http->LastRequest());
  EXPECT_EQ(Keys(options),
            (std::vector<std::string>{"table", "page", "perpage", "mode", "highest", "source",
                                      "fields", "publickey", "section", "action"}));
  EXPECT_EQ(Member(options, "perpage"), "100");
  EXPECT_EQ(Member(options, "mode"), "weekly");
  EXPECT_EQ(Member(options, "fields"), R"({"online":1})");

  EXPECT_EQ(VelLeaderboardExtension::StringValue(Timestamp::AllTime), "alltime");
  EXPECT_EQ(VelLeaderboardExtension::StringValue(Timestamp::Monthly), "monthly");
  // A number that stands for no period gives an empty string.
  EXPECT_EQ(VelLeaderboardExtension::StringValue(static_cast<Timestamp>(7)), "");
}

}  // namespace
