// The operator's commands on the store of a running service, on SQLite and (with
// ORVANTA_TEST_PG_URL) PostgreSQL: a cheater's points reset, a record removed, a player
// banned and unbanned, the largest rises listed. Afterwards every list the game asks for
// matches a plain sort of what the test knows is stored: no copy of the points and no field
// row left behind.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "raw_client.h"
#include "server/games.h"
#include "service_process.h"
#include "signed_request.h"
#include "test_database.h"
#include "test_folder.h"

namespace {

using nlohmann::json;
using testing_support::RawClient;
using testing_support::ServiceProcess;
using testing_support::SignedForm;

struct Player {
  std::string id;
  long long points;
  bool online;
  int order;  // when its record was created
};

class ModerationEndToEnd : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir = FreshTestFolder("orvanta_moderation_" + GetParam() + "_");
    const auto store = TestDatabase(GetParam(), dir);
    if (!store) GTEST_SKIP() << "ORVANTA_TEST_PG_URL is not set";
    db = *store;
    publicKey = server::GenerateKey();
    privateKey = server::GenerateKey();
    game = "orvanta-" + publicKey.substr(0, 8);  // as ServiceProcess names it
    service.emplace(
        dir / "service", publicKey, privateKey,
        std::vector<std::string>{"--db", db, "--count-cache-ms", "0", "--rate-limit", "0"});
    ASSERT_TRUE(service->WaitUntilReady()) << service->Log();
    client.emplace(service->port());
  }
  void TearDown() override {
    if (service && HasFailure()) std::cerr << service->Log();
  }

  json Post(const wire::Map& payload, const char* action) {
    const auto reply = client->Post(publicKey, SignedForm(payload, publicKey, privateKey, action));
    EXPECT_EQ(reply.status, 200) << reply.body;
    return json::parse(reply.body, nullptr, false);
  }
  json Save(const std::string& id, long long points, bool online) {
    return Post(wire::Map{{"table", "highscores"},
                          {"playername", "N" + id},
                          {"playerid", id},
                          {"points", static_cast<double>(points)},
                          {"fields", wire::Map{{"online", online ? 1 : 0}, {"coins", 5}}}},
                "save");
  }
  void Keep(const std::string& id, long long points, bool online) {
    auto it = std::find_if(model.begin(), model.end(), [&](const Player& p) { return p.id == id; });
    if (it == model.end())
      model.push_back({id, points, online, static_cast<int>(model.size())});
    else
      *it = {id, std::max(it->points, points), online, it->order};
  }

  // The operator's command line; its standard output, or nullopt when it failed.
  std::optional<std::string> Command(const std::string& arguments) {
    const std::string command = std::string(ORVANTA_LEADERBOARD_BINARY) + " --db '" + db +
                                "' --game " + game + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    if (!pipe || ::pclose(pipe) != 0) return std::nullopt;
    return out;
  }

  // Every page of a list, read `perpage` at a time, checked against the plain sort of the
  // records it should hold: highest points first, ties by age, ranks counted from 1.
  void CheckAgainstPlainSort(bool onlineOnly, int perpage) {
    std::vector<Player> expected;
    for (const Player& p : model)
      if (!onlineOnly || p.online) expected.push_back(p);
    std::sort(expected.begin(), expected.end(), [](const Player& a, const Player& b) {
      return a.points != b.points ? a.points > b.points : a.order < b.order;
    });
    std::vector<std::string> seen;
    const int pages = static_cast<int>(expected.size()) / perpage + 1;
    for (int page = 1; page <= pages; ++page) {
      wire::Map options{
          {"table", "highscores"}, {"highest", true}, {"page", page}, {"perpage", perpage}};
      if (onlineOnly) options.Set("fields", wire::Map{{"online", 1}});
      const json answer = Post(options, "list");
      EXPECT_EQ(answer["numscores"], expected.size()) << onlineOnly;
      const std::size_t full =
          std::min<std::size_t>(perpage, expected.size() - std::min(expected.size(), seen.size()));
      EXPECT_EQ(answer["scores"].size(), full) << "page " << page;
      for (const auto& s : answer["scores"]) {
        const std::size_t at = seen.size();
        seen.push_back(s["playerid"]);
        if (at < expected.size()) {
          EXPECT_EQ(s["points"], expected[at].points) << s["playerid"];
          EXPECT_EQ(s["rank"], at + 1) << s["playerid"];
        }
      }
    }
    std::vector<std::string> ids;
    for (const Player& p : expected) ids.push_back(p.id);
    EXPECT_EQ(seen, ids) << (onlineOnly ? "online" : "all");
  }

  // Rows of the moderation audit of this game.
  long long AuditRows() {
    const std::string sql = "SELECT COUNT(*) FROM moderation_audit WHERE game = '" + game + "'";
    if (GetParam() == "postgresql") {
      PGconn* c = PQconnectdb(db.c_str());
      PGresult* r = PQexec(c, sql.c_str());
      const long long n =
          PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(r, 0, 0)) : -1;
      PQclear(r);
      PQfinish(c);
      return n;
    }
    sqlite3* c = nullptr;
    sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(c, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(c);
    return n;
  }

  std::filesystem::path dir;
  std::string db, publicKey, privateKey, game;
  std::optional<ServiceProcess> service;
  std::optional<RawClient> client;
  std::vector<Player> model;
};

TEST_P(ModerationEndToEnd, CommandsOnARunningStoreKeepEveryListRight) {
  for (int i = 0; i < 10; ++i) {
    const std::string id = "p" + std::to_string(i);
    const long long points = 1000 + 100 * (i % 5);  // ties, broken by age
    Save(id, points, i % 4 != 0);
    Keep(id, points, i % 4 != 0);
  }
  // A cheater jumps to the top, and is the largest rise of the hour.
  Save("cheat", 900000000, true);
  Keep("cheat", 900000000, true);
  const auto rises = Command("--rises 3");
  ASSERT_TRUE(rises);
  EXPECT_EQ(rises->substr(0, rises->find('\n')), "900000000\t900000000\tcheat\tNcheat") << *rises;

  // Reset: the lobby list (by the online field's index) no longer puts the cheater first.
  const auto reset = Command("--player cheat --set-points 0");
  ASSERT_TRUE(reset);
  EXPECT_NE(reset->find("Moderation: set-points game=" + game + " table=highscores playerid=cheat"),
            std::string::npos)
      << *reset;
  model.back().points = 0;
  CheckAgainstPlainSort(true, 3);
  CheckAgainstPlainSort(false, 3);

  // Removed with its field rows: pages of three hold three.
  ASSERT_TRUE(Command("--player p3 --remove"));
  model.erase(
      std::find_if(model.begin(), model.end(), [](const Player& p) { return p.id == "p3"; }));
  CheckAgainstPlainSort(true, 3);
  CheckAgainstPlainSort(false, 3);
  EXPECT_FALSE(Command("--player p3 --remove"));  // gone already: said, and nothing written

  // Banned: the service refuses the id's saves within its refresh time, logged with the
  // reason; others save on. Unbanned: saved again.
  ASSERT_TRUE(Command("--player cheat --ban --reason 'replayed requests'"));
  int code = 0;
  for (int i = 0; i < 60 && code != 203; ++i) {
    code = Save("cheat", 10, true)["errorcode"];
    if (code != 203) {
      Keep("cheat", 10, true);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  EXPECT_EQ(code, 203);
  EXPECT_NE(service->Log().find("player cheat of game " + game + " is banned (replayed requests)"),
            std::string::npos);
  EXPECT_EQ(Save("p1", 5000, true)["success"], true);
  Keep("p1", 5000, true);
  ASSERT_TRUE(Command("--player cheat --unban"));
  bool saved = false;
  for (int i = 0; i < 60 && !saved; ++i) {
    saved = Save("cheat", 20, true)["success"] == true;
    if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(saved);
  Keep("cheat", 20, true);
  CheckAgainstPlainSort(true, 3);
  CheckAgainstPlainSort(false, 4);

  // One audit row per change: the reset, the removal, the ban and the unban.
  EXPECT_EQ(AuditRows(), 4);
}

INSTANTIATE_TEST_SUITE_P(Storage, ModerationEndToEnd, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
