// Analytics events: the platform stamp, the log sink used without a service, and the uploader's
// durable queue, batches, retries and signed requests.
#include "services/analytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/durable_file.h"
#include "engine/services/http.h"
#include "online/analytics_upload.h"
#include "platform/sandbox/scripted_http.h"
#include "services_fixture.h"
#include "wire/base64.h"
#include "wire/json_reader.h"
#include "wire/signature.h"

namespace services_test {
namespace {

using VelUtilities::VelAnalytics;
using VelUtilities::VelAnalyticsData;
using VelUtilities::VelAnalyticsResult;

// Follows events from LogCustomEvent to a sink, to the log, or through the uploader's queue file
// to a scripted HTTP client. Uploader sets up the client and then the upload service on a queue in
// the test's folder, so a second call in one test acts as a restart that finds the earlier queue.
// EventNames reads requests back and checks their signatures with the key the uploader was given.
// TearDown removes the uploader before the client it sends through.
class AnalyticsTest : public ServicesTest {
 protected:
  void TearDown() override {
    engine::InstallAnalytics(nullptr);
    engine::InstallHttp(nullptr);
    ServicesTest::TearDown();
  }
  // Installs a new client and uploader, so the http pointer and any uploader reference from an
  // earlier call must not be used afterwards. batchSeconds is how long events wait for a batch to
  // fill.
  online::HttpAnalytics& Uploader(double batchSeconds = 0.2) {
    auto owned = std::make_unique<engine::ScriptedHttpClient>();
    http = owned.get();
    engine::InstallHttp(std::move(owned));
    online::AnalyticsUploadOptions options;
    options.baseUrl = "https://service.example/";
    options.publicKey = "public";
    options.privateKey = "secret";
    options.queueFile = folder / "queue.jsonl";
    options.firstRetrySeconds = 60;
    options.batchSeconds = batchSeconds;
    return online::InstallHttpAnalytics(engine, options);
  }
  // The events of one request, after checking its signature.
  std::vector<std::string> EventNames(const engine::ScriptedHttpRequest& request) {
    std::string data, hash;
    // Any field not called data is taken as the hash, so this relies on requests carrying just
    // those two fields.
    for (const auto& [key, value] : request.fields) (key == "data" ? data : hash) = value;
    const auto json = wire::Base64Decode(data);
    // Not a fatal assertion, since those cannot be used in a function that returns a value; a
    // request that does not decode yields no names.
    EXPECT_TRUE(json && wire::SignatureMatches(*json, "secret", hash));
    std::vector<std::string> names;
    const auto value = json ? wire::ReadJson(*json) : std::nullopt;
    if (const wire::Map* map = value ? value->AsMap() : nullptr)
      for (const wire::Value& event : *map->Find("events")->AsList())
        names.push_back(*event.AsMap()->Find("name")->AsString());
    return names;
  }
  static engine::HttpResponse Accepted(int n) {
    return engine::ScriptedHttpClient::Answer(
        200, "{\"success\":true,\"errorcode\":0,\"accepted\":" + std::to_string(n) + "}");
  }

  engine::ScriptedHttpClient* http = nullptr;
};

TEST_F(AnalyticsTest, EveryEventCarriesThePlatformAndAnEmptyNameSendsNothing) {
  std::vector<std::pair<std::string, VelAnalyticsData>> sent;
  VelAnalytics::SetSink([&](const std::string& name, const VelAnalyticsData& data) {
    sent.emplace_back(name, data);
    return VelAnalyticsResult::Ok;
  });
  EXPECT_EQ(VelAnalytics::LogCustomEvent(""), VelAnalyticsResult::InvalidData);
  EXPECT_EQ(VelAnalytics::LogCustomEvent("RateUs"), VelAnalyticsResult::Ok);
  // The caller's own platform value is x, and the stamp must replace it rather than give way to it
  // or add a second entry.
  EXPECT_EQ(VelAnalytics::LogCustomEvent(
                "PlayerQuitsGame", VelAnalyticsData{{"platform", "x"}, {"gameMode", "Offline"}}),
            VelAnalyticsResult::Ok);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].second, (VelAnalyticsData{{"platform", "Linux"}}));
  EXPECT_EQ(sent[1].second, (VelAnalyticsData{{"gameMode", "Offline"}, {"platform", "Linux"}}));
}

TEST_F(AnalyticsTest, WithoutAServiceEventsGoToTheLogAtInfoLevel) {
  engine::LogCapture log;
  VelAnalytics::LogCustomEvent("ContactUs");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Analytics event ContactUs: platform=Linux"));
}

TEST_F(AnalyticsTest, EventsAreQueuedOnDiskFirstAndSentInSignedBatchesOfAHundred) {
  // With a wait of 60 seconds, the first request can only come from the batch reaching a hundred
  // events.
  online::HttpAnalytics& uploader = Uploader(/*batchSeconds=*/60);
  // The same answer serves the batch of 100 and the later one of 50, so the queue empties although
  // the accepted count differs from the second batch.
  http->SetHandler([](const engine::ScriptedHttpRequest&) { return Accepted(100); });
  // Holding back the answer keeps the first batch in flight, which is why only one request exists
  // after 150 events.
  http->SetHolding(true);
  for (int i = 0; i < 150; ++i) VelAnalytics::LogCustomEvent("GuestLogin");
  // Events in flight still count as queued: 100 sent and 50 waiting make 150. They leave the queue
  // only once the service has answered.
  EXPECT_EQ(uploader.Queued(), 150u);
  ASSERT_EQ(http->RequestCount(), 1u);
  EXPECT_EQ(http->LastRequest().url, "https://service.example/v1/analytics?publickey=public");
  EXPECT_EQ(EventNames(http->LastRequest()).size(), 100u);
  // Every event is on disk before the service has seen it.
  const auto queued = engine::ReadWholeFile(folder / "queue.jsonl");
  ASSERT_TRUE(queued);
  EXPECT_EQ(std::count(queued->begin(), queued->end(), '\n'), 150);

  // Once the full batch is answered, the rest goes without waiting for a full batch.
  http->SetHolding(false);
  http->ReleaseAll();
  ASSERT_TRUE(RunUntil([&] { return uploader.Queued() == 0; }));
  EXPECT_EQ(http->RequestCount(), 2u);
  EXPECT_EQ(EventNames(http->LastRequest()).size(), 50u);
  EXPECT_EQ(engine::ReadWholeFile(folder / "queue.jsonl"), "");
}

TEST_F(AnalyticsTest, OfflineEventsStayQueuedAcrossARestartAndGoOnceTheServiceAnswers) {
  {
    online::HttpAnalytics& uploader = Uploader();
    http->QueueResponse(engine::ScriptedHttpClient::Failure("could not connect"));
    VelAnalytics::LogCustomEvent("FacebookLogin");
    // Waiting for the sending to end makes sure that the failure has been handled, so the count
    // below shows that the event was kept and is not merely in flight.
    ASSERT_TRUE(RunUntil([&] { return http->RequestCount() == 1 && !uploader.Sending(); }));
    EXPECT_EQ(uploader.Queued(), 1u);
  }
  // The next run finds the queue and sends it, with the event logged in the meantime.
  http->ClearRequests();
  online::HttpAnalytics& restarted = Uploader();
  EXPECT_EQ(restarted.Queued(), 1u);
  http->SetHandler([](const engine::ScriptedHttpRequest&) { return Accepted(1); });
  VelAnalytics::LogCustomEvent("AppleSignIn");
  ASSERT_TRUE(RunUntil([&] { return restarted.Queued() == 0; }));
  std::vector<std::string> names;
  // The two events may travel in one request or in two, so the names are gathered over all
  // requests and only their order is checked.
  for (const auto& request : http->Requests())
    for (const std::string& name : EventNames(request)) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"FacebookLogin", "AppleSignIn"}));
}

TEST_F(AnalyticsTest, EventsTheServiceWouldRefuseAreNotQueued) {
  online::HttpAnalytics& uploader = Uploader();
  // With answers held back, an event wrongly accepted would stay in the queue and show in the
  // final count.
  http->SetHolding(true);
  const std::string longName(65, 'n');
  EXPECT_EQ(VelAnalytics::LogCustomEvent(longName), VelAnalyticsResult::InvalidData);
  EXPECT_EQ(VelAnalytics::LogCustomEvent("Event", VelAnalyticsData{{"key", std::string(257, 'v')}}),
            VelAnalyticsResult::InvalidData);
  // The length of 3 keeps the zero byte inside the key; from the plain literal the string would
  // end after the a.
  EXPECT_EQ(VelAnalytics::LogCustomEvent("Event", VelAnalyticsData{{std::string("a\0b", 3), "v"}}),
            VelAnalyticsResult::InvalidData);
  EXPECT_EQ(uploader.Queued(), 0u);
}

TEST_F(AnalyticsTest, ABatchTheServiceCallsMalformedIsDroppedRatherThanRetriedForEver) {
  online::HttpAnalytics& uploader = Uploader();
  engine::LogCapture log;
  // The refusal is in the body of a reply with status 200. Unlike a failed connection, which keeps
  // the event, it must empty the queue.
  http->QueueResponse(
      engine::ScriptedHttpClient::Answer(200, "{\"success\":false,\"errorcode\":4}"));
  VelAnalytics::LogCustomEvent("JoinPrivateMatch");
  ASSERT_TRUE(RunUntil([&] { return uploader.Queued() == 0; }));
  EXPECT_TRUE(log.ContainsText("Analytics: the service refused a batch of 1 events"));
}

TEST_F(AnalyticsTest, ATornLastLineOfTheQueueIsLeftOut) {
  engine::WriteFileDurably(
      folder / "queue.jsonl",
      "{\"id\":\"1b4e28ba-2fa1-41d2-883f-0016d3cca427\",\"name\":\"RateUs\",\"time\":"
      "\"2026-12-24T00:00:00Z\",\"data\":{}}\n{\"id\":\"2c");
  // Capturing starts before the uploader is made, because the queue is read and the damaged line
  // reported at that point.
  engine::LogCapture log;
  online::HttpAnalytics& uploader = Uploader();
  http->SetHolding(true);
  EXPECT_EQ(uploader.Queued(), 1u);
  EXPECT_TRUE(log.ContainsText("Analytics: 1 damaged lines left out of the queue"));
}

}  // namespace
}  // namespace services_test
