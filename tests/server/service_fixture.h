// Test fixture: a LeaderboardService in process over a fresh SQLite file, two games, a
// clock the test sets, and helpers that send signed requests to it.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "server/leaderboard_service.h"
#include "server/sqlite_storage.h"
#include "signed_request.h"
#include "test_folder.h"

namespace testing_support {

using nlohmann::json;

// The first game's pair, 32 hexadecimal digits each. `Post` names this public key unless told
// otherwise, and `Call` signs with both.
const std::string kPublic = "0123456789abcdef0123456789abcdef";
const std::string kPrivate = "fedcba9876543210fedcba9876543210";
// The second game, registered beside the first in `Restart`. `Call` cannot speak for it: a test
// signs a form with this pair and passes the key to `Post`.
const std::string kOtherPublic = "11111111111111111111111111111111";
const std::string kOtherPrivate = "22222222222222222222222222222222";
constexpr std::int64_t kWednesday = 1718755200;  // 2024-06-19 00:00 UTC

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStandardError(false);
    dir = FreshTestFolder("orvanta_service_test_");
    auto opened = server::SqliteStorage::Open(dir / "scores.sqlite", false);
    // A failed ASSERT returns from `SetUp`, so the dereference below never meets a failed open.
    ASSERT_TRUE(opened) << opened.failure().text;
    storage = std::move(*opened);
    options.ratePerSecond = 0;  // the rate limit has a test of its own
    Restart(options);
  }
  void TearDown() override {
    // The service works on `*storage` by reference, so it goes first; the folder is removed only
    // once the store is gone.
    service.reset();
    storage.reset();
    std::filesystem::remove_all(dir);
  }
  // Puts a new service over the same store: saved records stay, while the service object starts
  // afresh. `o` is a copy, so the fixture's `options` keep their values.
  void Restart(server::ServiceOptions o) {
    o.countLifetime = std::chrono::milliseconds(0);
    service = std::make_unique<server::LeaderboardService>(
        server::GameRegistry(
            {{"orvanta", kPublic, kPrivate}, {"other", kOtherPublic, kOtherPrivate}}),
        *storage, o);
    // The lambda reads `now` at each call, so a test moves time by assigning to it, without a
    // restart.
    service->SetClockForTests([this] { return now; });
  }

  // Calls the service directly, with no socket. `key` goes only into the query and is not compared
  // with the one signed into `body`, so a test can make the two disagree.
  server::HttpResponse Post(const std::string& body, const std::string& key = kPublic,
                            const std::string& peer = "127.0.0.1") {
    server::HttpRequest r;
    r.method = "POST";
    r.path = "/v1";
    r.query = "publickey=" + key;
    r.body = body;
    r.peer = peer;
    return service->Handle(r);
  }
  // Any status but 200 is recorded as a failure, yet the body is still parsed; one that is not
  // JSON throws and ends the test.
  json Call(const wire::Map& payload, const std::string& action) {
    const auto response = Post(SignedForm(payload, kPublic, kPrivate, action));
    EXPECT_EQ(response.status, 200) << response.body;
    return json::parse(response.body);
  }
  // Without a name the player is called after the id: `Save("7", 50)` sends "Player 7". An empty
  // name therefore cannot be sent this way.
  json Save(const std::string& id, std::int64_t points, wire::Map fields = {{"online", 1}},
            const std::string& name = "") {
    return Call(wire::Map{{"playername", name.empty() ? "Player " + id : name},
                          {"playerid", id},
                          {"points", static_cast<long long>(points)},
                          {"source", "orvanta"},
                          {"table", "highscores"},
                          {"fields", fields}},
                "save");
  }
  json List(wire::Map options) {
    if (!options.Contains("table")) options.Set("table", "highscores");
    return Call(options, "list");
  }
  // Keeps the order of the answer, so tests can compare ranking as well as membership. `answer`
  // must hold "scores", since a const json cannot add a missing key.
  static std::vector<std::string> Ids(const json& answer) {
    std::vector<std::string> ids;
    for (const auto& s : answer["scores"]) ids.push_back(s["playerid"]);
    return ids;
  }

  std::filesystem::path dir;
  std::unique_ptr<server::SqliteStorage> storage;
  std::unique_ptr<server::LeaderboardService> service;
  server::ServiceOptions options;
  std::int64_t now = kWednesday;
};

}  // namespace testing_support
