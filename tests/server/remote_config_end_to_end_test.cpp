// The game's remote configuration fetched from a real orvanta-leaderboard process on loopback:
// the operator's file reaches the remote settings and the level thresholds, and a service that
// refuses or goes away leaves the last good values in effect.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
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
#include "online/leaderboards.h"
#include "platform/curl/curl_http.h"
#include "platform/remote_config/remote_config_http.h"
#include "server/games.h"
#include "service_process.h"

namespace {

using engine::LogLevel;
using VelController::VelLeaderboards;
using VelModel::VelRemoteSettings;

// Checks the condition before each frame, so one that already holds runs none, and gives up after
// 10 s of real time. The short sleep leaves the service and the network time to answer between
// frames.
template <typename Done>
bool RunFramesUntil(engine::Engine& engine, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.RunFrame(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Searching backwards from position 0 can match only at the start of the line, which makes rfind a
// prefix test. The same text at another level does not count.
bool LoggedWarningStartingWith(const engine::LogCapture& log, const std::string& prefix) {
  for (const auto& line : log.Lines())
    if (line.level == LogLevel::Warning && line.text.rfind(prefix, 0) == 0) return true;
  return false;
}

// The HTTP client, the store, the settings and the leaderboards are shared by the whole process,
// so SetUp installs or resets them and TearDown clears what one test could leave to the next.
class RemoteConfigEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStandardError(false);
    dir = std::filesystem::temp_directory_path() /
          ("orvanta_config_e2e_" + std::to_string(::getpid()));
    // Both tests run in one process may use the same folder name, so whatever is left there goes
    // first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the service starts.
    std::ofstream(dir / "remote-config.json")
        << R"({"InterstitialAdInterval":3,"CUSubject":"Hello","LeaderboardLevels":"100:300"})";
    publicKey = server::GenerateKey();
    service = std::make_unique<testing_support::ServiceProcess>(
        dir, publicKey, server::GenerateKey(),
        std::vector<std::string>{"--db", (dir / "scores.sqlite").string(), "--remote-config",
                                 (dir / "remote-config.json").string()});
    ASSERT_TRUE(service->WaitUntilReady()) << service->Log();
    baseUrl = "http://127.0.0.1:" + std::to_string(service->port());
    engine::CurlHttpOptions options;
    // Shorter than the 10 s of RunFramesUntil, so that a request without an answer fails while the
    // test is still waiting for the warning.
    options.requestTimeout = std::chrono::milliseconds(5000);
    engine::InstallHttp(std::make_unique<engine::CurlHttpClient>(options));
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    VelRemoteSettings::ResetForTests();
    VelLeaderboards::ResetForTests();
  }
  void TearDown() override {
    // Work still queued for the main thread runs first, while the HTTP client and the remote
    // configuration are still installed.
    engine::MainThread().Drain();
    VelLeaderboards::ResetForTests();
    VelRemoteSettings::ResetForTests();
    engine::InstallRemoteConfig(nullptr);
    engine::InstallHttp(nullptr);
    // Printed only after a failure, and before the reset below destroys the object that gives the
    // log. The folder goes last, as the service has its database in it.
    if (service && HasFailure()) std::cerr << service->Log();
    service.reset();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  std::string publicKey, baseUrl;
  std::unique_ptr<testing_support::ServiceProcess> service;
  engine::LogCapture log;
};

TEST_F(RemoteConfigEndToEnd, OperatorValuesArriveAndSurviveAnOutage) {
  engine::Engine engine;
  engine.CreateRoot("Events").AddComponent<EventManager>();
  engine::InstallHttpRemoteConfig(engine, baseUrl, publicKey);
  int updates = 0;
  // Subscribed ahead of Configure and the first frame, so that the first update cannot be missed.
  engine::RemoteConfig().Subscribe([&] { ++updates; });
  VelRemoteSettings::Configure();
  VelLeaderboards& shared = VelLeaderboards::Shared();
  EXPECT_EQ(VelRemoteSettings::InterstitialAdInterval(), 5);  // built-in until the set arrives

  ASSERT_TRUE(RunFramesUntil(engine, [&] { return updates == 1; }));
  EXPECT_EQ(VelRemoteSettings::InterstitialAdInterval(), 3);
  EXPECT_EQ(VelRemoteSettings::ContactSubject(), "Hello");
  EXPECT_EQ(VelRemoteSettings::OfflinePlayers(), 6);  // not in the file: the built-in value
  ASSERT_TRUE(shared.levels.has_value());
  // The file's "100:300" has become two thresholds, 100 and 300.
  EXPECT_EQ(*shared.levels, (std::vector<std::int32_t>{100, 300}));

  // Back from the background with the service gone: the values stay.
  service->Stop();
  // With the service already stopped, the fetch that follows the return from the pause has to
  // fail. Waiting for its warning proves that a fetch was tried; without it, unchanged values
  // would show nothing.
  engine.SetPaused(true);
  engine.SetPaused(false);
  ASSERT_TRUE(RunFramesUntil(engine, [&] {
    return LoggedWarningStartingWith(log, "Remote configuration: fetch failed");
  }));
  // A failed fetch does not notify the subscribers, so the count stays at the one update from
  // before.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(VelRemoteSettings::InterstitialAdInterval(), 3);
  EXPECT_EQ(*shared.levels, (std::vector<std::int32_t>{100, 300}));
}

TEST_F(RemoteConfigEndToEnd, AnUnknownGameKeyGetsNothing) {
  // The service was started with another key and has never seen this one. The object is used
  // directly, not installed, so the process-wide settings play no part.
  engine::HttpRemoteConfig config(baseUrl, server::GenerateKey());
  int updates = 0;
  config.Subscribe([&] { ++updates; });
  config.RequestRefresh();
  engine::Engine engine;
  ASSERT_TRUE(RunFramesUntil(engine, [&] {
    // The status is part of the prefix, so a timeout or a failed connection would not satisfy the
    // wait: the service itself must have refused.
    return LoggedWarningStartingWith(log, "Remote configuration: fetch failed (HTTP status 403)");
  }));
  EXPECT_EQ(updates, 0);
  // The service's file does hold this key, so its absence here shows that the refusal brought no
  // values along.
  EXPECT_FALSE(config.HasKey("InterstitialAdInterval"));
}

}  // namespace
