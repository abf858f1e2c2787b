// PostgreSQL stopped under a running service: about 4 s of downtime had logged 25,781 lines
// (one per failed statement, and libpq's notices on standard error). Now a line per 10 s
// says it, with how many failed; and the service serves again once the database is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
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

// Runs the cluster control script of with_postgres.sh; its output, or nullopt on failure.
std::optional<std::string> Control(const std::string& how, const std::string& name) {
  // The environment variable must be set before this is called, because a std::string cannot be
  // built from a null pointer; the test checks it ahead of its first call.
  const std::string command =
      std::string(std::getenv("ORVANTA_TEST_PG_CONTROL")) + " " + how + " " + name;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  // pclose gives the script's exit status, so output that was read is thrown away when the script
  // failed.
  if (::pclose(pipe) != 0) return std::nullopt;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  // Without its trailing newline the printed URL can be passed on as a command-line argument. A
  // command that prints nothing gives an empty string, which still counts as success, unlike
  // nullopt.
  return out;
}

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(PostgresOutage, LogsALineNowAndThenAndServesAgainOnceTheDatabaseIsBack) {
  if (!std::getenv("ORVANTA_TEST_PG_CONTROL"))
    GTEST_SKIP() << "ORVANTA_TEST_PG_CONTROL is not set (tests/server/with_postgres.sh)";
  const std::string name = "outage" + std::to_string(::getpid());
  const auto url = Control("new", name);
  ASSERT_TRUE(url) << "no cluster of its own";
  const auto dir = FreshTestFolder("orvanta_pg_outage_");
  const std::string publicKey = server::GenerateKey(), privateKey = server::GenerateKey();
  ServiceProcess service(dir, publicKey, privateKey,
                         {"--db", *url, "--quiet", "--rate-limit", "0", "--count-cache-ms", "0"});
  ASSERT_TRUE(service.WaitUntilReady()) << service.Log();
  // The number picks both the player and the points: 3042 gives player p2 (3042 % 20) with 3042
  // points. So however many saves are sent, they fall on twenty players, p0 to p19.
  auto save = [&](int i) {
    return SignedForm(wire::Map{{"table", "highscores"},
                                {"playername", "P"},
                                {"playerid", "p" + std::to_string(i % 20)},
                                {"points", i}},
                      publicKey, privateKey, "save");
  };
  const std::string list =
      SignedForm(wire::Map{{"table", "highscores"}}, publicKey, privateKey, "list");
  {
    // One save has to succeed before the stop; otherwise the refusals counted later could come
    // from a setup that never worked.
    RawClient client(service.port());
    ASSERT_EQ(client.Post(publicKey, save(0)).status, 200) << service.Log();
  }

  ASSERT_TRUE(Control("stop", name));
  // Counted once the stop command has returned, so that only lines logged from here on weigh
  // against the limit below.
  const std::size_t before = Lines(service.Log());
  std::atomic<int> refused{0}, sent{0};
  std::vector<std::thread> clients;
  // All threads share this deadline. It is looked at only between requests, so a request already
  // under way may end after it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  for (int t = 0; t < 8; ++t) {
    clients.emplace_back([&, t] {
      auto client = std::make_unique<RawClient>(service.port());
      for (int i = 0; std::chrono::steady_clock::now() < until && i < 20000; ++i) {
        // Even turns save and odd turns list, so both writing and reading requests meet the
        // missing database.
        const auto reply = client->Post(publicKey, i % 2 ? list : save(t * 1000 + i));
        ++sent;
        if (reply.status != 200) ++refused;
        // Status 0 means that the connection itself failed, and a RawClient never reconnects, so a
        // new one takes its place. Any other refusal arrives as a normal reply and leaves the
        // connection in use.
        if (reply.status == 0) client = std::make_unique<RawClient>(service.port());
      }
    });
  }
  for (auto& c : clients) c.join();
  const std::string log = service.Log();
  // This keeps the next check from passing for nothing: with few failed requests the log would be
  // short anyway. More than 100 refusals against at most 8 new lines shows that failures are not
  // logged one by one.
  EXPECT_GT(refused.load(), 100) << sent.load();  // the database was away
  EXPECT_LE(Lines(log) - before, 8u) << log.substr(0, 4000);

  ASSERT_TRUE(Control("start", name));
  int status = 0;
  // Recovery may take up to 100 tries with 100 ms between them, about 10 s plus the time of the
  // requests. Each try opens its own connection, so one that broke does not affect the next.
  for (int i = 0; i < 100 && status != 200; ++i) {
    RawClient client(service.port());
    status = client.Post(publicKey, save(1)).status;
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(status, 200) << service.Log().substr(0, 4000);
  Control("stop", name);
}

}  // namespace
