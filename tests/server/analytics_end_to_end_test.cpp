// The game's analytics reaching a real orvanta-leaderboard: events queued by the game arrive in
// signed batches, are counted by the operator's --analytics-counts, and a batch sent again after
// a crash (the queue file still holding what the service already stored) counts once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/durable_file.h"
#include "engine/services/http.h"
#include "online/analytics_upload.h"
#include "platform/curl/curl_http.h"
#include "server/games.h"
#include "service_process.h"
#include "services/analytics.h"

namespace {

namespace fs = std::filesystem;

// What `orvanta-leaderboard --db DB --analytics-counts` prints.
std::string Counts(const fs::path& db) {
  // The quotes keep a path with spaces in one piece for the shell.
  const std::string command = std::string("'") + ORVANTA_LEADERBOARD_BINARY + "' --db '" +
                              db.string() + "' --analytics-counts";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // An exit status other than 0 fails the test even when the printed counts look right.
    EXPECT_EQ(pclose(pipe), 0);
  }
  return out;
}

// The service counts by UTC day, so the local date would differ from it for part of the day in
// most time zones.
std::string TodayUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

class AnalyticsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStandardError(false);
    // The process id keeps test runs at the same time apart; a folder left by an earlier process
    // with the same id is cleared first.
    dir = fs::temp_directory_path() / ("orvanta_analytics_e2e_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    publicKey = server::GenerateKey();
    privateKey = server::GenerateKey();
    service = std::make_unique<testing_support::ServiceProcess>(
        dir, publicKey, privateKey,
        std::vector<std::string>{"--db", (dir / "scores.sqlite").string()});
    ASSERT_TRUE(service->WaitUntilReady()) << service->Log();
    engine::CurlHttpOptions options;
    options.requestTimeout = std::chrono::milliseconds(5000);
    engine::InstallHttp(std::make_unique<engine::CurlHttpClient>(options));
  }
  // Takes things down from the user to the used: analytics before the HTTP client it sends
  // through, and the service before the folder that holds its database. The service's log is
  // printed while the process object still exists.
  void TearDown() override {
    engine::InstallAnalytics(nullptr);
    engine::InstallHttp(nullptr);
    if (service && HasFailure()) std::cerr << service->Log();
    service.reset();
    fs::remove_all(dir);
  }
  // Can be called again on the same queue file, which is how the test plays a restart. The batch
  // interval of 0 keeps the test from waiting between batches.
  online::HttpAnalytics& Uploader(engine::Engine& engine) {
    online::AnalyticsUploadOptions options;
    options.baseUrl = "http://127.0.0.1:" + std::to_string(service->port());
    options.publicKey = publicKey;
    options.privateKey = privateKey;
    options.queueFile = dir / "analytics_queue.jsonl";
    options.batchSeconds = 0;
    return online::InstallHttpAnalytics(engine, options);
  }
  // Uploads advance with the engine's frames, so waiting means running frames; the short sleep
  // leaves the service time to answer. The condition is tested before the time limit, and false
  // means ten seconds passed without it.
  static bool RunUntil(engine::Engine& engine, const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      engine.RunFrame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  fs::path dir;
  std::string publicKey, privateKey;
  std::unique_ptr<testing_support::ServiceProcess> service;
};

TEST_F(AnalyticsEndToEnd, EventsReachTheServiceAndAreCountedOnceEvenWhenSentAgain) {
  engine::Engine engine;
  online::HttpAnalytics& uploader = Uploader(engine);
  using VelUtilities::VelAnalytics;
  VelAnalytics::LogCustomEvent("GuestLogin");
  VelAnalytics::LogCustomEvent("PlayerQuitsGame",
                               VelUtilities::VelAnalyticsData{{"gameMode", "Offline"}});
  VelAnalytics::LogCustomEvent("GuestLogin");
  // Read before any frame runs, while all three events are still in the file; once they are sent,
  // the queue is empty.
  const std::string queued = *engine::ReadWholeFile(dir / "analytics_queue.jsonl");
  // Waits for both, so that no request is still under way when the counts are read.
  ASSERT_TRUE(RunUntil(engine, [&] { return uploader.Queued() == 0 && !uploader.Sending(); }));

  const std::string today = TodayUtc();
  // The two GuestLogin events are equal in name but separate events, so they count as 2.
  const std::string expected = today + "\tGuestLogin\t2\n" + today + "\tPlayerQuitsGame\t1\n";
  EXPECT_EQ(Counts(dir / "scores.sqlite"), expected);

  // The game died before it could forget what it sent: the next start sends it all again.
  engine::WriteFileDurably(dir / "analytics_queue.jsonl", queued);
  online::HttpAnalytics& restarted = Uploader(engine);
  // Shows that the new uploader did load the three events from the file; otherwise the unchanged
  // counts below would prove nothing.
  EXPECT_EQ(restarted.Queued(), 3u);
  ASSERT_TRUE(RunUntil(engine, [&] { return restarted.Queued() == 0 && !restarted.Sending(); }));
  // The same counts as before, not 4 and 2: the service recognised events it already had.
  EXPECT_EQ(Counts(dir / "scores.sqlite"), expected);
}

}  // namespace
