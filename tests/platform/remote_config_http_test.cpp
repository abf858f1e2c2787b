// The remote configuration over HTTP: the request, a good set replacing the one in effect,
// failures keeping the last good set, overlapping fetches, and the refresh on resume.
#include "platform/remote_config/remote_config_http.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/services/http.h"
#include "platform/sandbox/scripted_http.h"

namespace {

using engine::HttpRemoteConfig;
using engine::HttpResponse;
using engine::LogLevel;
using engine::ScriptedHttpClient;

// Only letters and digits, so the key stands in the URL unescaped and the failure test can search
// the log text for it.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// Keeps every GET's completion so that a test can answer them in any order.
class ManualHttp final : public engine::HttpClient {
 public:
  std::vector<std::string> urls;
  // In request order, pending[0] being the oldest. A test calls an entry directly, so the answer
  // is handled inside that call, with no main-thread drain between.
  std::vector<engine::HttpCallback> pending;

  void PostForm(const std::string&, const engine::HttpFields&, engine::HttpCallback) override {}
  void Get(const std::string& url, engine::HttpCallback done) override {
    urls.push_back(url);
    pending.push_back(std::move(done));
  }
  void GetImage(const std::string&, engine::HttpCallback) override {}
};

class RemoteConfigHttpTest : public ::testing::Test {
 protected:
  RemoteConfigHttpTest() { engine::Log::SetEchoToStandardError(false); }
  // The installed services are global and would otherwise carry over into the next test. The queue
  // is drained while they are still in place.
  ~RemoteConfigHttpTest() override {
    engine::MainThread().Drain();
    engine::InstallRemoteConfig(nullptr);
    engine::InstallHttp(nullptr);
    engine::Log::SetEchoToStandardError(true);
  }
  // The reference is taken before the pointer is moved away. It stays good because the move hands
  // over ownership, not the object, and it ends when another client is installed.
  ScriptedHttpClient& Scripted() {
    auto fake = std::make_unique<ScriptedHttpClient>();
    ScriptedHttpClient& client = *fake;
    engine::InstallHttp(std::move(fake));
    return client;
  }
  engine::LogCapture log;
};

TEST_F(RemoteConfigHttpTest, FetchesTheServiceConfigurationAndSignals) {
  ScriptedHttpClient& http = Scripted();
  EXPECT_EQ(HttpRemoteConfig("https://lb.test", kKey).Url(),
            std::string("https://lb.test/v1/config?publickey=") + kKey);
  // A trailing slash on the base address must not give a double slash before "v1".
  EXPECT_EQ(HttpRemoteConfig("https://lb.test/", kKey).Url(),
            std::string("https://lb.test/v1/config?publickey=") + kKey);
  // The key is escaped: "&" becomes %26 and "=" becomes %3D, so a key holding them cannot split
  // into further query parameters.
  EXPECT_EQ(HttpRemoteConfig("https://lb.test", "a&b=c").Url(),
            "https://lb.test/v1/config?publickey=a%26b%3Dc");

  HttpRemoteConfig config("https://lb.test", kKey);
  int updates = 0;
  config.Subscribe([&] { ++updates; });
  http.QueueResponse(ScriptedHttpClient::Answer(
      200, R"({"InterstitialAdInterval":3,"PlayStoreGameVersion":"1.4","CUSubject":"Hi"})"));
  config.RequestRefresh();
  EXPECT_EQ(updates, 0);  // never synchronously
  engine::MainThread().Drain();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(http.LastRequest().method, "GET");
  EXPECT_EQ(http.LastRequest().url, config.Url());
  EXPECT_EQ(config.GetInt("InterstitialAdInterval", 5), 3);
  // The service sent the text "1.4", not a number; the typed read converts it.
  EXPECT_FLOAT_EQ(config.GetFloat("PlayStoreGameVersion", 1.1f), 1.4f);
  EXPECT_EQ(config.GetString("CUSubject", ""), "Hi");
  // The fetched set has no such key, so the caller's 6 comes back.
  EXPECT_EQ(config.GetInt("OfflinePlayers", 6), 6);

  // A later set replaces the whole set: a key it lacks reads as the caller's default again.
  http.QueueResponse(ScriptedHttpClient::Answer(200, R"({"OfflinePlayers":2})"));
  config.RequestRefresh();
  engine::MainThread().Drain();
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(config.GetInt("OfflinePlayers", 6), 2);
  EXPECT_FALSE(config.HasKey("InterstitialAdInterval"));
}

// The good set holds 900 while the reads below pass 500 as default, so a set that was emptied by a
// failure would show at once.
TEST_F(RemoteConfigHttpTest, FailedFetchesKeepTheLastGoodSet) {
  ScriptedHttpClient& http = Scripted();
  HttpRemoteConfig config("https://lb.test", kKey);
  int updates = 0;
  config.Subscribe([&] { ++updates; });
  http.QueueResponse(ScriptedHttpClient::Answer(200, R"({"VideoAdReward":900})"));
  config.RequestRefresh();
  engine::MainThread().Drain();
  ASSERT_EQ(updates, 1);

  // Three ways to fail: no answer at all, an error status, and status 200 with a body that is not
  // a JSON object. The 403 and 500 bodies are valid objects, so the status alone has to reject
  // them; taking "{}" would wipe the good set.
  const HttpResponse failures[] = {
      ScriptedHttpClient::Failure("Could not resolve host"),
      ScriptedHttpClient::Answer(403, R"({"success":false,"errorcode":2})"),
      ScriptedHttpClient::Answer(500, "{}"),
      ScriptedHttpClient::Answer(200, "<html>maintenance</html>"),
      ScriptedHttpClient::Answer(200, "[1,2]"),
      ScriptedHttpClient::Answer(200, ""),
  };
  for (const HttpResponse& failure : failures) {
    SCOPED_TRACE(failure.body + failure.error);
    // Makes the count of one line below belong to this failure alone.
    log.Clear();
    http.QueueResponse(failure);
    config.RequestRefresh();
    engine::MainThread().Drain();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(config.GetInt("VideoAdReward", 500), 900);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    // The request URL contains the key, so a warning that quoted the URL would write the key to
    // the log.
    EXPECT_EQ(log.Lines()[0].text.find(kKey), std::string::npos);
  }
}

TEST_F(RemoteConfigHttpTest, AnOlderAnswerNeverUndoesANewerOne) {
  auto fake = std::make_unique<ManualHttp>();
  ManualHttp& http = *fake;
  engine::InstallHttp(std::move(fake));
  HttpRemoteConfig config("https://lb.test", kKey);
  int updates = 0;
  config.Subscribe([&] { ++updates; });
  config.RequestRefresh();
  config.RequestRefresh();
  ASSERT_EQ(http.pending.size(), 2u);
  // The newer request is answered first and its 2 takes effect. The older answer, 9, then arrives
  // and must neither replace it nor signal, which is why one update is counted.
  http.pending[1](ScriptedHttpClient::Answer(200, R"({"OfflinePlayers":2})"));
  http.pending[0](ScriptedHttpClient::Answer(200, R"({"OfflinePlayers":9})"));
  EXPECT_EQ(config.GetInt("OfflinePlayers", 6), 2);
  EXPECT_EQ(updates, 1);

  // An answer for a service that is gone is dropped.
  auto gone = std::make_unique<HttpRemoteConfig>("https://lb.test", kKey);
  gone->RequestRefresh();
  // The client still holds the callback after this, so the callback itself has to notice that its
  // service no longer exists.
  gone.reset();
  http.pending.back()(ScriptedHttpClient::Answer(200, R"({"OfflinePlayers":1})"));
}

TEST_F(RemoteConfigHttpTest, OfflineWithoutAServiceURL) {
  ScriptedHttpClient& http = Scripted();
  HttpRemoteConfig config("", kKey);
  // Two refreshes but one warning: the missing URL is reported once, not on each request.
  config.RequestRefresh();
  config.RequestRefresh();
  engine::MainThread().Drain();
  EXPECT_EQ(http.RequestCount(), 0u);
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "Remote configuration: no service URL; the built-in values stay in effect"),
            1u);
}

TEST_F(RemoteConfigHttpTest, InstalledAtStartUpAndRefreshedOnEveryResume) {
  ScriptedHttpClient& http = Scripted();
  // A handler rather than queued answers, because the engine decides here when requests are made.
  http.SetHandler([](const engine::ScriptedHttpRequest&) {
    return ScriptedHttpClient::Answer(200, R"({"ReviewWinCount":4})");
  });
  engine::Engine engine;
  engine.RegisterScene("Next", [](engine::Engine&) {});
  HttpRemoteConfig& installed = engine::InstallHttpRemoteConfig(engine, "https://lb.test", kKey);
  EXPECT_EQ(&engine::RemoteConfig(), &installed);
  int updates = 0;
  // Subscribing after the start-up request was sent is early enough: its answer waits in the
  // main-thread queue until a frame runs.
  engine::RemoteConfig().Subscribe([&] { ++updates; });
  EXPECT_EQ(http.RequestCount(), 1u);  // the start-up fetch
  engine.RunFrame(0.02f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(engine::RemoteConfig().GetInt("ReviewWinCount", 1), 4);

  engine.SetPaused(true);
  EXPECT_EQ(http.RequestCount(), 1u);  // going to the background fetches nothing
  // Only the change from paused to running fetches.
  engine.SetPaused(false);
  EXPECT_EQ(http.RequestCount(), 2u);

  engine.LoadScene("Next");  // the refresher outlives scene changes
  engine.RunFrame(0.02f);
  engine.SetPaused(true);
  engine.SetPaused(false);
  EXPECT_EQ(http.RequestCount(), 3u);
  engine.RunFrame(0.02f);
  // One update for the start-up fetch and one for each of the two resumes. The first resume's
  // answer came with the frame after LoadScene, the second's with the last frame.
  EXPECT_EQ(updates, 3);
}

}  // namespace
