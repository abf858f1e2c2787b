// The plausibility limits against cheated saves, on SQLite and (with ORVANTA_TEST_PG_URL)
// PostgreSQL: a save that raises a record's points too far at once or within the hour, a
// level past the game's last, or points past the game's 32 bits is refused with error 4,
// logged with its reason and counted, and writes nothing of itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "raw_client.h"
#include "server/games.h"
#include "server/sql_text.h"
#include "service_process.h"
#include "signed_request.h"
#include "test_database.h"
#include "test_folder.h"

namespace {

using nlohmann::json;
using testing_support::RawClient;
using testing_support::ServiceProcess;
using testing_support::SignedForm;

TEST(PlausibleRise, WithinASaveAndTheRiseWindow) {
  struct Case {
    const char* name;
    std::int64_t stored, windowStart, windowPoints, savedAt, points;
    bool plausible;
  };
  const Case cases[] = {
      {"no rise", 1000, 0, 1000, 10, 5, true},
      {"a save's most", 1000, 0, 1000, 10, 1100, true},
      {"past a save's most", 1000, 0, 1000, 10, 1101, false},
      {"the window's most", 1150, 0, 1000, 3599, 1250, true},
      {"past the window's most", 1200, 0, 1000, 3599, 1251, false},
      {"a new window starts from the stored points", 1200, 0, 1000, 3600, 1300, true},
  };
  for (const Case& c : cases) {
    server::SaveCommand command;
    command.points = c.points;
    command.savedAt = c.savedAt;
    command.maxRisePerSave = 100;
    command.maxRisePerHour = 250;
    EXPECT_EQ(server::PlausibleRise(command, c.stored, c.windowStart, c.windowPoints), c.plausible)
        << c.name;
  }
}

class SaveLimits : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir = FreshTestFolder("orvanta_save_limits_" + GetParam() + "_");
    const auto db = TestDatabase(GetParam(), dir);
    if (!db) GTEST_SKIP() << "ORVANTA_TEST_PG_URL is not set";
    publicKey = server::GenerateKey();
    privateKey = server::GenerateKey();
    service.emplace(dir, publicKey, privateKey,
                    std::vector<std::string>{"--db", *db, "--max-rise-per-save", "100",
                                             "--max-rise-per-hour", "250", "--max-level", "10",
                                             "--rate-limit", "0", "--count-cache-ms", "0"});
    ASSERT_TRUE(service->WaitUntilReady()) << service->Log();
    client.emplace(service->port());
  }

  // The save's error code (0 when stored).
  int Save(double points, int level = 1, int coins = 5) {
    const wire::Map record{
        {"table", "highscores"},
        {"playername", "P"},
        {"playerid", "p"},
        {"points", points},
        {"fields", wire::Map{{"online", 1}, {"level", level}, {"coins", coins}}}};
    const auto reply = client->Post(publicKey, SignedForm(record, publicKey, privateKey, "save"));
    EXPECT_EQ(reply.status, 200);
    return json::parse(reply.body)["errorcode"];
  }
  // The record as the lobby's list (by the online field's index) shows it.
  json Listed() {
    const wire::Map options{{"table", "highscores"}, {"fields", wire::Map{{"online", 1}}}};
    const auto reply = client->Post(publicKey, SignedForm(options, publicKey, privateKey, "list"));
    return json::parse(reply.body)["scores"][0];
  }

  std::filesystem::path dir;
  std::string publicKey, privateKey;
  std::optional<ServiceProcess> service;
  std::optional<RawClient> client;
};

TEST_P(SaveLimits, ImplausibleSavesAreRefusedLoggedCountedAndWriteNothing) {
  EXPECT_EQ(Save(1000), 0);  // a new record: only its level and size are checked
  EXPECT_EQ(Save(1100, 1, 7), 0);
  EXPECT_EQ(Save(1201, 1, 999), 4);  // 101 in one save
  json listed = Listed();
  EXPECT_EQ(listed["points"], 1100);
  EXPECT_EQ(listed["fields"]["coins"], 7);  // nothing of the refused save
  EXPECT_EQ(Save(1200), 0);
  EXPECT_EQ(Save(1300), 4);  // 300 within the hour
  EXPECT_EQ(Save(1200, 11), 4);
  EXPECT_EQ(Save(2147483648.0), 4);
  EXPECT_EQ(Save(5, 10), 0);  // no rise: stored, the points kept
  listed = Listed();
  EXPECT_EQ(listed["points"], 1200);
  EXPECT_EQ(listed["fields"]["level"], 10);

  const std::string log = service->Log();
  EXPECT_NE(log.find("Save refused: player p of game orvanta-" + publicKey.substr(0, 8) +
                     ": points rising by more than 100 a save or 250 an hour"),
            std::string::npos)
      << log;
  const auto metrics = client->Get("/metrics");
  EXPECT_NE(metrics.body.find("\norvanta_saves_refused_total{reason=\"implausible\"} 4\n"),
            std::string::npos)
      << metrics.body;
}

INSTANTIATE_TEST_SUITE_P(Storage, SaveLimits, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
