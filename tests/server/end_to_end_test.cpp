// The game's own leaderboard client against a real orvanta-leaderboard process on loopback,
// over HTTP and HTTPS, on SQLite and (when ORVANTA_TEST_PG_URL is set) on PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "online/leaderboard_client.h"
#include "platform/curl/curl_http.h"
#include "raw_client.h"
#include "server/games.h"
#include "service_process.h"
#include "signed_request.h"
#include "test_certificates.h"
#include "wire/json_writer.h"

namespace {

using testing_support::ServiceProcess;

// Drains the main-thread queue until `done` holds, for at most ten seconds.
template <typename Done>
bool RunUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before the deadline, so an answer delivered by the last drain still
  // counts even if the time has run out meanwhile.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The client's callbacks run here, on the test's own thread, which is why the waiting helpers
    // can fill a plain local without a lock.
    engine::MainThread().Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A total of -1 means no answer came, which keeps it apart from the 0 of an empty listing.
struct ListAnswer {
  std::vector<online::ScoreRecord> records;
  std::int32_t total = -1;
  online::ServiceResponse response;
};

online::ServiceResponse SaveAndWait(online::ScoreRecord& record) {
  std::optional<online::ServiceResponse> got;
  online::LeaderboardClient::Save(record, [&](const online::ServiceResponse& r) { got = r; });
  EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
  // After a timeout the check above has already failed the test; the default response only spares
  // the caller from reading an empty optional.
  return got.value_or(online::ServiceResponse{});
}

// The options are taken by value, so a test can use the same lookup again after later saves.
ListAnswer ListAndWait(online::ScoreRecord options) {
  std::optional<ListAnswer> got;
  online::LeaderboardClient::List(
      options, [&](const std::vector<online::ScoreRecord>& records, std::int32_t total,
                   const online::ServiceResponse& r) {
        got = ListAnswer{records, total, r};
      });
  EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
  return got.value_or(ListAnswer{});
}

// The record the game saves for a player, as its player records build it.
online::ScoreRecord PlayerRecord(const std::string& id, std::int64_t points, int online,
                                 int pointsDelta = -1) {
  online::ScoreRecord r;
  r.SetPlayername("Player " + id);
  r.SetPoints(points);
  r.SetSource("orvanta");
  r.SetTable("highscores");
  // The statistics are JSON held as text, not a nested map, and have to come back as that same
  // text.
  r.SetFields(wire::Map{{"avatar", 2},
                        {"coins", 5000},
                        {"level", 3},
                        {"pointsDelta", pointsDelta},
                        {"statistics", "{\"0\":{\"hands\":12}}"},
                        {"online", online}});
  r.SetPlayerid(id);
  return r;
}

online::ScoreRecord LobbyOptions(int page = 1, int perpage = 100, const char* mode = "alltime") {
  online::ScoreRecord o;
  o.SetTable("highscores");
  o.Set("page", page);
  o.Set("perpage", perpage);
  o.Set("mode", mode);
  o.Set("highest", true);
  o.SetSource("orvanta");
  // The filter on this field keeps out players saved with online set to 0.
  o.SetFields(wire::Map{{"online", 1}});
  return o;
}

// Keeps the order of the answer, so comparing the result checks the sorting as well as who is
// listed.
std::vector<std::string> Ids(const ListAnswer& a) {
  std::vector<std::string> ids;
  for (const auto& r : a.records) ids.push_back(r.playerid());
  return ids;
}

// Each test gets its own directory, key pair and service process; the parameter picks the database
// behind them.
class EndToEnd : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStandardError(false);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The process id separates test programs running side by side, the counter separates tests
    // within one. Whatever an earlier run left under the same name is removed first.
    dir = std::filesystem::temp_directory_path() /
          ("orvanta_e2e_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    if (GetParam() == "postgresql") {
      const char* url = std::getenv("ORVANTA_TEST_PG_URL");
      // Skipping leaves SetUp before a service is started, so TearDown has to cope with a null
      // service.
      if (!url || !*url) GTEST_SKIP() << "ORVANTA_TEST_PG_URL is not set";
      db = url;
    } else {
      db = (dir / "scores.sqlite").string();
    }
    // Fresh keys make a fresh game, so tests sharing one database never see each other.
    publicKey = server::GenerateKey();
    privateKey = server::GenerateKey();
    // With the count cache at zero a listing's total reflects the saves made just before it.
    Start({"--db", db, "--count-cache-ms", "0"});
  }
  // The order matters: waiting callbacks are delivered while the client still exists, the log is
  // read before the process object goes, and the directory is deleted only after the service that
  // has its files open.
  void TearDown() override {
    engine::MainThread().Drain();
    online::LeaderboardClient::ResetForTests();
    engine::InstallHttp(nullptr);
    if (service && HasFailure()) std::cerr << service->Log();
    service.reset();
    std::filesystem::remove_all(dir);
  }
  // Replaces the running service and points the game's client at the new one. A test may call it
  // again with other arguments; the keys stay the same for the whole test.
  void Start(std::vector<std::string> args, engine::CurlHttpOptions http = {},
             const std::string& scheme = "http", const std::string& host = "127.0.0.1") {
    // The old process must be gone before the new one is made, since a second process on the same
    // SQLite file is refused. Assigning the new one directly would start it first.
    service.reset();
    service = std::make_unique<ServiceProcess>(dir, publicKey, privateKey, std::move(args));
    ASSERT_TRUE(service->WaitUntilReady()) << service->Log();
    // Set over whatever the caller passed. It is shorter than the ten seconds of RunUntil, so a
    // hanging request ends as an answer the test can examine.
    http.requestTimeout = std::chrono::milliseconds(5000);
    engine::InstallHttp(std::make_unique<engine::CurlHttpClient>(http));
    // The port belongs to the process just started, so the client has to be initialized again
    // after every start.
    baseUrl = scheme + "://" + host + ":" + std::to_string(service->port());
    online::LeaderboardClient::ResetForTests();
    online::LeaderboardClient::Initialize(publicKey, privateKey, baseUrl);
  }

  static inline int counter = 0;
  std::string db;
  std::filesystem::path dir;
  std::string publicKey, privateKey, baseUrl;
  std::unique_ptr<ServiceProcess> service;
};

TEST_P(EndToEnd, NewPlayerIsSavedThenFoundWithTheirRecord) {
  // Looked up by player id alone, without a field filter. The same lookup runs before the first
  // save, after it and after the second.
  online::ScoreRecord lookup;
  lookup.SetTable("highscores");
  lookup.SetPlayerid("guid-1");
  lookup.Set("perpage", 1);
  lookup.Set("highest", true);
  lookup.SetSource("orvanta");
  ListAnswer before = ListAndWait(lookup);
  ASSERT_TRUE(before.response.success) << before.response.errormessage();
  EXPECT_TRUE(before.records.empty());
  EXPECT_EQ(before.total, 0);

  online::ScoreRecord record = PlayerRecord("guid-1", 120, 1);
  record.SetRank(0);
  online::ServiceResponse saved = SaveAndWait(record);
  ASSERT_TRUE(saved.success) << saved.errormessage();
  EXPECT_EQ(saved.errorcode, 0);

  ListAnswer after = ListAndWait(lookup);
  ASSERT_TRUE(after.response.success);
  ASSERT_EQ(after.records.size(), 1u);
  online::ScoreRecord mine = after.records[0];
  EXPECT_EQ(mine.playername(), "Player guid-1");
  EXPECT_EQ(mine.points(), 120);
  EXPECT_EQ(mine.rank(), 1);
  // Compared as text, so the check holds whether the number comes back as a number or as a string.
  EXPECT_EQ(wire::TextForm(*mine.fields().Find("pointsDelta")), "-1");
  EXPECT_EQ(wire::TextForm(*mine.fields().Find("statistics")), "{\"0\":{\"hands\":12}}");
  const auto age = std::chrono::system_clock::now() - mine.date();
  // The absolute difference also allows a date slightly ahead of the clock read here.
  EXPECT_LT(std::chrono::abs(age), std::chrono::minutes(1));

  // Saved again as received: it still carries rank, date and the last send's stamp.
  mine.SetPoints(100);  // lower: the service keeps 120
  mine.SetPlayername("Renamed");
  ASSERT_TRUE(SaveAndWait(mine).success);
  ListAnswer again = ListAndWait(lookup);
  ASSERT_EQ(again.records.size(), 1u);
  // One save treats its members differently: the points keep the best value, 120 over 100, while
  // the name is replaced.
  EXPECT_EQ(again.records[0].points(), 120);
  EXPECT_EQ(again.records[0].playername(), "Renamed");
}

TEST_P(EndToEnd, LobbyListingShowsOnlinePlayersHighestFirstWithTiesAndPages) {
  // c and d tie at 700 and are expected in that order; f has the most points but is saved as
  // offline, so a listing that ignored the filter would start with f.
  const std::pair<const char*, int> players[] = {{"a", 500}, {"b", 900}, {"c", 700},
                                                 {"d", 700}, {"e", 300}, {"f", 1000}};
  for (const auto& [id, points] : players) {
    online::ScoreRecord r = PlayerRecord(id, points, std::string(id) == "f" ? 0 : 1, 10);
    ASSERT_TRUE(SaveAndWait(r).success);
  }
  ListAnswer lobby = ListAndWait(LobbyOptions());
  ASSERT_TRUE(lobby.response.success) << lobby.response.errormessage();
  EXPECT_EQ(lobby.total, 5);  // f is offline
  EXPECT_EQ(Ids(lobby), (std::vector<std::string>{"b", "c", "d", "a", "e"}));
  // Ranks run from 1 to 5 without sharing: the tied c and d get 2 and 3.
  for (std::size_t i = 0; i < lobby.records.size(); ++i)
    EXPECT_EQ(lobby.records[i].rank(), static_cast<std::int64_t>(i + 1));
  EXPECT_TRUE(lobby.records[0].Get("date")->IsDate());

  // All five were saved moments ago, so the shorter periods count them too.
  for (const char* mode : {"weekly", "monthly"})
    EXPECT_EQ(ListAndWait(LobbyOptions(1, 100, mode)).total, 5) << mode;

  // Page 2 of two per page skips b and c. The rank still counts from the top of the whole list, so
  // d is 3, and the total stays 5.
  ListAnswer page2 = ListAndWait(LobbyOptions(2, 2));
  EXPECT_EQ(page2.total, 5);
  EXPECT_EQ(Ids(page2), (std::vector<std::string>{"d", "a"}));
  EXPECT_EQ(page2.records[0].rank(), 3);
}

TEST_P(EndToEnd, ErrorsArriveAsTheirCodes) {
  // This record has no player id either; the missing table is what gets reported.
  online::ScoreRecord noTable;
  noTable.SetPlayername("x");
  online::ServiceResponse r = SaveAndWait(noTable);
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.errorcode, 207);
  EXPECT_EQ(r.errormessage(), "The leaderboard table wasn't provided");

  online::ScoreRecord noName;
  noName.SetTable("highscores");
  noName.SetPlayerid("z");
  EXPECT_EQ(SaveAndWait(noName).errorcode, 201);

  // The wrong private key: the signature does not match.
  online::LeaderboardClient::ResetForTests();
  // The public key is known but the signature is made with another private key. The code is 2, the
  // same as for an unknown public key below, so the code does not tell the two apart.
  online::LeaderboardClient::Initialize(publicKey, server::GenerateKey(), baseUrl);
  ListAnswer badHash = ListAndWait(LobbyOptions());
  EXPECT_FALSE(badHash.response.success);
  EXPECT_EQ(badHash.response.errorcode, 2);
  EXPECT_TRUE(badHash.records.empty());

  // A key the service does not know.
  online::LeaderboardClient::ResetForTests();
  online::LeaderboardClient::Initialize(server::GenerateKey(), privateKey, baseUrl);
  ListAnswer unknown = ListAndWait(LobbyOptions());
  EXPECT_EQ(unknown.response.errorcode, 2);
  EXPECT_EQ(unknown.response.errormessage(),
            "Invalid game credentials. Make sure you use the right public and private keys");

  // A malformed body, sent straight through the game's HTTP client.
  std::optional<online::ServiceResponse> malformed;
  // Posting directly skips the client's own encoding and signing, which could not produce such a
  // body. The reply still goes through the client's decoder, so the code checked is the one the
  // game would see.
  engine::Http().PostForm(baseUrl + "/v1?publickey=" + publicKey,
                          {{"data", "%%not base64"}, {"hash", "x"}},
                          [&](const engine::HttpResponse& h) {
                            malformed = online::LeaderboardClient::DecodeAnswer(h);
                          });
  // Fatal, because the optional is dereferenced next.
  ASSERT_TRUE(RunUntil([&] { return malformed.has_value(); }));
  EXPECT_FALSE(malformed->success);
  EXPECT_EQ(malformed->errorcode, 4);
  EXPECT_EQ(malformed->errormessage(), "Invalid request");

  // Runs last, when the log covers all the refusals above: none of them may have written out the
  // private key.
  EXPECT_EQ(service->Log().find(privateKey), std::string::npos);
}

// Players saving as fast as they are answered when the service is killed outright: every
// save it answered as stored is there when it comes back.
TEST_P(EndToEnd, AnsweredSavesSurviveTheServiceBeingKilled) {
  std::vector<std::vector<std::string>> runs = {{"--db", db}};
  if (GetParam() == "sqlite")  // the default flushes every answer; "normal" still outlives a kill
    runs.push_back({"--db", (dir / "normal.sqlite").string(), "--sqlite-sync", "normal"});
  for (std::vector<std::string> args : runs) {
    SCOPED_TRACE(args.back());
    // Eight players save from one loopback address as fast as they can. The rate limit is off
    // because a refused save would end that player's loop early.
    args.insert(args.end(), {"--rate-limit", "0", "--quiet"});
    Start(args);
    constexpr int kPlayers = 8;
    // The highest points each player has seen confirmed. Each thread writes its own entry and the
    // test's thread reads them meanwhile, hence the atomics.
    std::atomic<long> answered[kPlayers] = {};
    std::vector<std::thread> players;
    for (int p = 0; p < kPlayers; ++p) {
      players.emplace_back([&, p] {
        testing_support::RawClient client(service->port());
        // Points rise by one with each save, so every save is a new best. The same number goes
        // into a field, which checks both the best score and the replaced fields after the
        // restart.
        for (long points = 1;; ++points) {
          const wire::Map record{
              {"playername", "Killed " + std::to_string(p)},
              {"playerid", "killed-" + std::to_string(p)},
              {"points", static_cast<long long>(points)},
              {"table", "highscores"},
              {"fields", wire::Map{{"online", 1}, {"hands", static_cast<long long>(points)}}}};
          const auto reply = client.Post(
              publicKey, testing_support::SignedForm(record, publicKey, privateKey, "save"));
          // Also how the threads end: once the service is killed, the next post brings no success
          // and the loop returns.
          if (reply.status != 200 || reply.body.find("\"success\":true") == std::string::npos)
            return;
          // Recorded only after the answer has been read, so the number is a lower bound on what
          // was stored.
          answered[p] = points;
        }
      });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The kill waits until each player has at least 30 confirmed saves; a single one at 29 keeps
    // it waiting.
    auto everyoneSaved = [&] {
      for (const auto& a : answered)
        if (a.load() < 30) return false;
      return true;
    };
    while (!everyoneSaved() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Killed while the players are still sending, so saves are under way at that moment. Joining
    // first would wait for loops that end only when a post fails.
    service->Kill();
    for (auto& t : players) t.join();
    // Checked after the joins: a fatal failure returns at once, and destroying a thread that is
    // still joinable terminates the program.
    ASSERT_TRUE(everyoneSaved()) << service->Log();

    // The same arguments, so the new process opens the database the killed one left.
    Start(args);
    testing_support::RawClient client(service->port());
    for (int p = 0; p < kPlayers; ++p) {
      const wire::Map query{{"table", "highscores"}, {"playerid", "killed-" + std::to_string(p)}};
      const auto reply =
          client.Post(publicKey, testing_support::SignedForm(query, publicKey, privateKey, "list"));
      ASSERT_EQ(reply.status, 200) << reply.body;
      const auto list = nlohmann::json::parse(reply.body);
      ASSERT_EQ(list["scores"].size(), 1u) << p;
      // Not an equality: if 41 was confirmed and 42 was stored but its answer was lost, 42 is
      // correct. Finding 40 would mean a confirmed save is gone.
      EXPECT_GE(list["scores"][0]["points"].get<long>(), answered[p].load()) << p;
      EXPECT_GE(list["scores"][0]["fields"]["hands"].get<long>(), answered[p].load()) << p;
    }
  }
}

// Clients that send the head of a save before its body lose nothing.
TEST_P(EndToEnd, SavesWhoseBodyFollowsTheHeadAreStored) {
  using Sending = testing_support::RawClient::Sending;
  testing_support::RawClient client(service->port());
  int n = 0;
  for (const Sending sending : {Sending::AwaitingContinue, Sending::HeadThenBody}) {
    // Each way of sending has its own id, split-1 and split-2, so the lookup for the second cannot
    // be satisfied by the first one's record.
    const std::string id = "split-" + std::to_string(++n);
    const wire::Map record{
        {"playername", "Split"}, {"playerid", id}, {"points", 7}, {"table", "highscores"}};
    const auto saved =
        client.Post(publicKey, testing_support::SignedForm(record, publicKey, privateKey, "save"),
                    "/v1", sending);
    ASSERT_EQ(saved.status, 200) << saved.body;
    EXPECT_NE(saved.body.find("\"success\":true"), std::string::npos) << saved.body;
    const wire::Map query{{"table", "highscores"}, {"playerid", id}};
    const auto listed =
        client.Post(publicKey, testing_support::SignedForm(query, publicKey, privateKey, "list"));
    EXPECT_EQ(nlohmann::json::parse(listed.body)["numscores"], 1) << id;
  }
}

// The operator's counts read what the game's batches stored, on either database.
TEST_P(EndToEnd, AnalyticsBatchesAreCountedByTheOperatorsCommand) {
  testing_support::RawClient client(service->port());
  auto event = [](const char* id, const char* name, const char* time) {
    return wire::Map{
        {"id", id}, {"name", name}, {"time", time}, {"data", wire::Map{{"city", "Paris"}}}};
  };
  // Three events with different ids over two days, the later day first, so the sorted output below
  // differs from the order sent.
  const std::string batch = wire::WriteJson(wire::Map{
      {"events",
       wire::List{
           event("3b241101-e2bb-4255-8caf-4136c566a962", "VelHandLost", "2026-12-24T08:00:00Z"),
           event("9a8b7c6d-1e2f-4a3b-9c4d-5e6f7a8b9c0d", "VelHandLost", "2026-12-24T09:00:00Z"),
           event("c56a4180-65aa-42ec-a945-5fd21dec0538", "VelAdShown", "2026-12-23T23:00:00Z")}}});
  // Events are recognized by their ids: the repeat still gets a 200, but none of its events is
  // accepted again.
  for (const int accepted : {3, 0}) {  // the second is the same batch sent again
    const auto reply =
        client.Post(publicKey, testing_support::SignedText(batch, privateKey), "/v1/analytics");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(nlohmann::json::parse(reply.body)["accepted"], accepted);
  }
  // Runs the service's own binary as a command on the same database while the service is still up.
  // The quotes keep the path or URL one word for the shell, and only standard output is compared.
  const std::string command = std::string(ORVANTA_LEADERBOARD_BINARY) + " --db '" + db +
                              "' --analytics-counts --game orvanta-" + publicKey.substr(0, 8) +
                              " 2>/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string printed;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out)) printed += buffer;
  // Zero is the full wait status, so it means the command exited normally with code 0.
  EXPECT_EQ(::pclose(out), 0);
  // Sorted by day, with tabs between day, name and count. Had the repeated batch been stored, the
  // counts would be 2 and 4.
  EXPECT_EQ(printed, "2026-12-23\tVelAdShown\t1\n2026-12-24\tVelHandLost\t2\n");
}

INSTANTIATE_TEST_SUITE_P(Storage, EndToEnd, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// A class of its own so these tests can be instantiated for SQLite alone. SetUp has already
// started a service, which each test replaces with one on its own file.
class EndToEndSqlite : public EndToEnd {};

TEST_P(EndToEndSqlite, RateLimitedClientGetsErrorOne) {
  // The burst of 2 covers the first two lists. At one request per second the third comes too soon
  // and is refused.
  Start({"--db", (dir / "limited.sqlite").string(), "--rate-limit", "1", "--rate-burst", "2"});
  EXPECT_TRUE(ListAndWait(LobbyOptions()).response.success);
  EXPECT_TRUE(ListAndWait(LobbyOptions()).response.success);
  ListAnswer refused = ListAndWait(LobbyOptions());
  EXPECT_FALSE(refused.response.success);
  EXPECT_EQ(refused.response.errorcode, 1);
  EXPECT_NE(service->Log().find("Rate limit: client 127.0.0.1 is over 1 requests per second"),
            std::string::npos);
}

TEST_P(EndToEndSqlite, HttpsWithTheTestAuthority) {
  testing_support::TestCertificates certs;
  ASSERT_TRUE(testing_support::MakeTestCertificates(dir / "tls", certs));
  const std::vector<std::string> args = {"--db",       (dir / "tls.sqlite").string(),
                                         "--tls-cert", certs.certificateFile.string(),
                                         "--tls-key",  certs.keyFile.string()};
  // The client is told to trust the authority that the test certificates come from; the second
  // start leaves this out and changes nothing else.
  engine::CurlHttpOptions trusting;
  trusting.caBundleFile = certs.caFile;
  Start(args, trusting, "https", "localhost");
  online::ScoreRecord record = PlayerRecord("tls-player", 10, 1);
  online::ServiceResponse saved = SaveAndWait(record);
  EXPECT_TRUE(saved.success) << saved.errormessage();
  EXPECT_EQ(ListAndWait(LobbyOptions()).total, 1);

  // Without the test authority the certificate is not trusted, and nothing goes through.
  Start(args, engine::CurlHttpOptions{}, "https", "localhost");
  online::ServiceResponse untrusted = SaveAndWait(record);
  EXPECT_FALSE(untrusted.success);
  // The rate limit also answers with 1, so this code alone does not say which of the two happened.
  EXPECT_EQ(untrusted.errorcode, 1);
}

// At its file limit the service closed nothing, failed every accept and logged each
// failure: hundreds of thousands of lines a second, a core busy, nobody served. Now its
// connection cap stays under the limit.
TEST_P(EndToEndSqlite, AtTheFileLimitNewConnectionsAreClosedWithoutFloodingTheLog) {
  service.reset();
  // The last list goes in front of the service's command: prlimit sets both the soft and hard
  // limit on open files, then runs what follows. The game's client still points at the earlier
  // service, so this test talks through raw clients.
  service = std::make_unique<ServiceProcess>(
      dir, publicKey, privateKey, std::vector<std::string>{"--db", (dir / "files.sqlite").string()},
      std::vector<std::string>{"/usr/bin/prlimit", "--nofile=160:160", "--"});
  ASSERT_TRUE(service->WaitUntilReady()) << service->Log();
  std::vector<std::unique_ptr<testing_support::RawClient>> idle;
  // More connections than the 160 files the process may have open, so they cannot all be kept.
  for (int i = 0; i < 200; ++i)
    idle.push_back(std::make_unique<testing_support::RawClient>(service->port()));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  idle.clear();
  // Time for the service to notice the closed connections and free their places before the next
  // client connects.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Served again once the idle ones are gone, and said so in a line or two.
  testing_support::RawClient client(service->port());
  const wire::Map query{{"table", "highscores"}};
  EXPECT_EQ(
      client.Post(publicKey, testing_support::SignedForm(query, publicKey, privateKey, "list"))
          .status,
      200);
  const std::string log = service->Log();
  EXPECT_NE(log.find("the cap of 10000 is lowered"), std::string::npos) << log.substr(0, 2000);
  // With 200 connections opened, even one line for each one turned away would go over this limit.
  EXPECT_LT(std::count(log.begin(), log.end(), '\n'), 20) << log.substr(0, 2000);
}

// With the connection cap full, lists and saves had failed with 500 when the store opened a
// reader: the reserve of files left for it did not count the event loops' own descriptors
// (three per loop), which sixteen loops make 48 of.
TEST_P(EndToEndSqlite, AtTheFileLimitWithTheCapFullNoRequestFailsForAFile) {
  service.reset();
  service = std::make_unique<ServiceProcess>(
      dir, publicKey, privateKey,
      std::vector<std::string>{"--db", (dir / "files.sqlite").string(), "--threads", "16",
                               "--rate-limit", "0", "--quiet"},
      std::vector<std::string>{"/usr/bin/prlimit", "--nofile=256:256", "--"});
  ASSERT_TRUE(service->WaitUntilReady()) << service->Log();
  std::vector<std::unique_ptr<testing_support::RawClient>> clients;
  // 300 connections against 256 files, so the cap is reached and the rest are turned away.
  for (int i = 0; i < 300; ++i)
    clients.push_back(std::make_unique<testing_support::RawClient>(service->port()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The ones the cap let in; the others have been closed.
  const std::string list = testing_support::SignedForm(wire::Map{{"table", "highscores"}},
                                                       publicKey, privateKey, "list");
  // Borrowed pointers: the clients vector owns the connections and outlives the threads that use
  // them.
  std::vector<testing_support::RawClient*> admitted;
  for (auto& c : clients)
    if (c->Post(publicKey, list).status == 200) admitted.push_back(c.get());
  // Each of the 32 threads below takes the admitted client at its own index, so fewer would read
  // past the end.
  ASSERT_GE(admitted.size(), 32u) << service->Log().substr(0, 2000);
  std::atomic<int> failed{0}, answered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 32; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) {
        // Odd rounds list and even rounds save, which makes 13 saves and 12 lists in each thread,
        // so reading and writing overlap across connections.
        const std::string form =
            i % 2 ? list
                  : testing_support::SignedForm(wire::Map{{"table", "highscores"},
                                                          {"playername", "P"},
                                                          {"playerid", "p" + std::to_string(t)},
                                                          {"points", i}},
                                                publicKey, privateKey, "save");
        const int status = admitted[static_cast<std::size_t>(t)]->Post(publicKey, form).status;
        ++(status == 200 ? answered : failed);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failed.load(), 0) << service->Log().substr(0, 3000);
  // 32 threads times 25 requests is 800, so every request must have been answered with 200.
  EXPECT_EQ(answered.load(), 800);
}

// A second process on the same file had started without a word, each with its own writer.
TEST_P(EndToEndSqlite, ASecondProcessOnTheSameFileIsRefused) {
  const std::vector<std::string> args = {"--db", (dir / "one.sqlite").string()};
  Start(args);
  // It has its own working directory but the same arguments, so the database file is the one thing
  // the two processes share.
  ServiceProcess second(dir / "second", publicKey, privateKey, args);
  EXPECT_FALSE(second.WaitUntilReady());
  EXPECT_NE(second.Log().find("is served by another process"), std::string::npos) << second.Log();
  // Saved after the refusal, to show that the failed start did not disturb the process already
  // serving the file.
  online::ScoreRecord record = PlayerRecord("still-served", 10, 1);
  EXPECT_TRUE(SaveAndWait(record).success);
  // Once the first has stopped, the file is free again.
  service->Stop();
  ServiceProcess third(dir / "third", publicKey, privateKey, args);
  EXPECT_TRUE(third.WaitUntilReady()) << third.Log();
}

INSTANTIATE_TEST_SUITE_P(Storage, EndToEndSqlite, ::testing::Values("sqlite"),
                         [](const auto& info) { return info.param; });

}  // namespace
