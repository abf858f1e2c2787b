// Two service processes on one PostgreSQL database, saving and listing the same table at the
// same time: every player ends with the highest points sent, records and their field keys
// agree, and both processes give the same ranks and totals.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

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

// Eight threads, four per process, send 480 saves for twelve players with lists in between, while
// the test keeps its own map of the highest points sent. Once the threads have joined nothing
// writes any more, so the lobby can be read through both processes, compared, and then checked
// player by player against the map.
TEST(TwoServiceProcesses, ServeOneGameConsistentlyFromOneDatabase) {
  const char* url = std::getenv("ORVANTA_TEST_PG_URL");
  if (!url || !*url) GTEST_SKIP() << "ORVANTA_TEST_PG_URL is not set";
  const auto dir = FreshTestFolder("orvanta_two_processes_");
  // Both processes get this one key pair and so serve the same game. As it is newly generated,
  // records left by earlier runs stay out of the twelve counted below.
  const std::string publicKey = server::GenerateKey(), privateKey = server::GenerateKey();
  const std::vector<std::string> args = {
      "--db", url, "--rate-limit", "0", "--quiet", "--count-cache-ms", "0"};
  ServiceProcess a(dir / "a", publicKey, privateKey, args);
  ServiceProcess b(dir / "b", publicKey, privateKey, args);
  ASSERT_TRUE(a.WaitUntilReady()) << a.Log();
  ASSERT_TRUE(b.WaitUntilReady()) << b.Log();

  constexpr int kPlayers = 12;
  constexpr int kSavesPerThread = 60;
  std::mutex mutex;
  std::map<std::string, long> highest;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      // Post blocks and RawClient has no lock around its socket, so a thread needs a connection of
      // its own.
      RawClient client((t % 2 ? b : a).port());
      for (int i = 0; i < kSavesPerThread; ++i) {
        // In 60 turns a thread goes round the twelve players five times, and the threads start at
        // different players, so one player's saves come through both processes. With t = 1 and i =
        // 5, (7 + 5) % 12 gives p0, and 185 + 11 gives 196 points.
        const std::string id = "p" + std::to_string((t * 7 + i) % kPlayers);
        const long points = (i * 37 + t * 11) % 1000;
        const wire::Map record{
            {"playername", "Player " + id},
            {"playerid", id},
            {"points", static_cast<long long>(points)},
            {"table", "shared"},
            {"fields", wire::Map{{"online", 1}, {"round", static_cast<long long>(i)}}}};
        const auto saved =
            client.Post(publicKey, SignedForm(record, publicKey, privateKey, "save"));
        if (saved.status != 200 || saved.body.find("\"success\":true") == std::string::npos)
          ++failures;
        // The guard lives to the end of the turn, so the list below is sent with the mutex held:
        // lists never overlap one another, but they can overlap saves of other threads.
        std::lock_guard lock(mutex);
        highest[id] = std::max(highest[id], points);
        if (i % 5 == 0) {  // lists run meanwhile too
          const auto listed = client.Post(
              publicKey,
              SignedForm({{"table", "shared"}, {"highest", true}}, publicKey, privateKey, "list"));
          if (listed.status != 200) ++failures;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);

  auto lobby = [&](ServiceProcess& process) {
    RawClient client(process.port());
    const wire::Map options{{"table", "shared"},
                            {"highest", true},
                            {"perpage", 100},
                            {"fields", wire::Map{{"online", 1}}}};
    return json::parse(
        client.Post(publicKey, SignedForm(options, publicKey, privateKey, "list")).body);
  };
  const json fromA = lobby(a), fromB = lobby(b);
  EXPECT_EQ(fromA["numscores"], kPlayers);
  EXPECT_EQ(fromA["scores"], fromB["scores"]);
  RawClient client(b.port());
  // The scores were read through one process and the lookups go to the other, so an answer that
  // holds in only one of them shows up here.
  for (const auto& score : fromA["scores"]) {
    const std::string id = score["playerid"];
    EXPECT_EQ(score["points"].get<long>(), highest[id]) << id;
    // The field keys follow the fields the record kept, whichever process wrote them last.
    const wire::Map byRound{
        {"table", "shared"},
        {"fields",
         wire::Map{{"round", static_cast<long long>(score["fields"]["round"].get<long>())}}},
        {"playerid", id}};
    // The round asked for is the one the record itself reports; a key left over from another save
    // of this player would make the count 0 instead of 1.
    const json found = json::parse(
        client.Post(publicKey, SignedForm(byRound, publicKey, privateKey, "list")).body);
    EXPECT_EQ(found["numscores"], 1) << id;
    // A player looking up their own place hears what the lobby shows.
    const wire::Map mine{{"table", "shared"},
                         {"highest", true},
                         {"fields", wire::Map{{"online", 1}}},
                         {"playerid", id}};
    const json own =
        json::parse(client.Post(publicKey, SignedForm(mine, publicKey, privateKey, "list")).body);
    EXPECT_EQ(own["scores"][0]["rank"], score["rank"]) << id;
  }
  if (HasFailure()) std::cerr << a.Log() << b.Log();
  std::filesystem::remove_all(dir);
}

}  // namespace
