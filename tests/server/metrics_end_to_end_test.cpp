// What an operator reads of a running service: /metrics on a listener of its own after
// saves, lists, a 429 and a 503, each counted; the health checks with the version.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "raw_client.h"
#include "server/games.h"
#include "service_process.h"
#include "signed_request.h"
#include "test_folder.h"

namespace {

using nlohmann::json;
using testing_support::RawClient;
using testing_support::ServiceProcess;
using testing_support::SignedForm;

// The value of one sample ("name" or "name{labels}") in a Prometheus text; -1 when missing.
double Sample(const std::string& text, const std::string& sample) {
  const std::string line = "\n" + sample + " ";
  const auto at = text.find(line);
  if (at == std::string::npos) return -1;
  return std::stod(text.substr(at + line.size()));
}

TEST(MetricsEndToEnd, CountsSavesListsRefusalsAndConnections) {
  const auto dir = FreshTestFolder("orvanta_metrics_e2e_");
  const std::string publicKey = server::GenerateKey(), privateKey = server::GenerateKey();
  // One storage thread with room for one waiting job: lists arriving together meet a full
  // queue. A small rate, so that a burst meets the limit.
  ServiceProcess service(
      dir, publicKey, privateKey,
      {"--db", (dir / "scores.sqlite").string(), "--threads", "1", "--storage-queue", "1",
       "--rate-limit", "50", "--rate-burst", "400", "--quiet", "--metrics-listen", "127.0.0.1:0"});
  ASSERT_TRUE(service.WaitUntilReady()) << service.Log();
  ASSERT_NE(service.metricsPort(), 0) << service.Log();

  std::atomic<int> saves{0}, lists{0}, busy{0}, limited{0}, other{0};
  auto count = [&](int status, std::atomic<int>& ok) {
    ++(status == 200 ? ok : status == 503 ? busy : status == 429 ? limited : other);
  };
  {
    std::vector<std::thread> savers;
    for (int t = 0; t < 8; ++t) {
      savers.emplace_back([&, t] {
        RawClient client(service.port());
        for (int i = 0; i < 25; ++i) {
          const wire::Map record{{"table", "highscores"},
                                 {"playername", "P"},
                                 {"playerid", "p" + std::to_string(t * 100 + i)},
                                 {"points", i},
                                 {"fields", wire::Map{{"club", i % 7}}}};
          count(client.Post(publicKey, SignedForm(record, publicKey, privateKey, "save")).status,
                saves);
        }
      });
    }
    for (auto& s : savers) s.join();
  }
  ASSERT_EQ(saves.load(), 200) << service.Log();

  // Lists by a field that is not indexed walk every record; sent together, some find the
  // one storage thread busy and its queue full.
  const std::string walk = SignedForm(
      wire::Map{{"table", "highscores"}, {"fields", wire::Map{{"club", 3}}}, {"perpage", 100}},
      publicKey, privateKey, "list");
  for (int round = 0; round < 20 && busy.load() == 0; ++round) {
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 24; ++i) clients.push_back(std::make_unique<RawClient>(service.port()));
    std::vector<std::thread> listers;
    for (auto& c : clients)
      listers.emplace_back(
          [&, client = c.get()] { count(client->Post(publicKey, walk).status, lists); });
    for (auto& l : listers) l.join();
  }
  EXPECT_GT(busy.load(), 0);
  // Then more than the burst allows, at once.
  {
    RawClient client(service.port());
    for (int i = 0; i < 450 && limited.load() == 0; ++i)
      count(client.Get("/v1/config?publickey=" + publicKey).status, other);
  }
  EXPECT_GT(limited.load(), 0);

  RawClient operatorClient(service.metricsPort());
  const auto scraped = operatorClient.Get("/metrics");
  ASSERT_EQ(scraped.status, 200);
  const std::string& m = scraped.body;
  EXPECT_EQ(Sample(m, "orvanta_saves_total"), saves.load()) << m;
  EXPECT_EQ(Sample(m, "orvanta_lists_total"), lists.load()) << m;
  EXPECT_EQ(Sample(m, "orvanta_http_responses_total{status=\"503\"}"), busy.load()) << m;
  EXPECT_EQ(Sample(m, "orvanta_storage_busy_total"), busy.load()) << m;
  EXPECT_EQ(Sample(m, "orvanta_http_responses_total{status=\"429\"}"), limited.load()) << m;
  EXPECT_EQ(Sample(m, "orvanta_rate_limited_total"), limited.load()) << m;
  EXPECT_EQ(Sample(m, "orvanta_http_responses_total{status=\"200\"}"),
            saves.load() + lists.load() + other.load())
      << m;
  EXPECT_GE(Sample(m, "orvanta_storage_queue_wait_seconds_count"), lists.load()) << m;
  EXPECT_GE(Sample(m, "orvanta_connections_accepted_total"), 9 + 24) << m;
  EXPECT_GE(Sample(m, "orvanta_connections_open"), 0) << m;
  EXPECT_EQ(Sample(m, "orvanta_database_errors_total"), 0) << m;
  EXPECT_NE(m.find("# TYPE orvanta_saves_total counter"), std::string::npos) << m;
  EXPECT_TRUE(std::regex_search(m, std::regex("orvanta_build_info\\{version=\"[0-9.]+\"")));

  // On the game's listener /metrics is not served when it has a listener of its own; the
  // health checks are, with the version (once the client is within its rate again).
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  RawClient game(service.port());
  EXPECT_EQ(game.Get("/metrics").status, 404);
  for (const char* path : {"/health", "/health/live", "/health/ready"}) {
    const auto health = game.Get(path);
    EXPECT_EQ(health.status, 200) << path;
    const json body = json::parse(health.body, nullptr, false);
    EXPECT_EQ(body.value("status", ""), "ok") << path;
    EXPECT_FALSE(body.value("version", "").empty()) << path;
  }
}

}  // namespace
