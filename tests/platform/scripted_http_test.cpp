/*
 * Checks an HTTP client that answers from a script instead of a network. It records each request
 * and takes the answer from a queue of prepared responses, then from a handler, and fails the
 * request when there is neither. Answers reach their callbacks through the main-thread queue, so a
 * test sends requests, drains that queue and then looks at what the fixture collected in arrival
 * order. Holding keeps answers out of that queue until they are released or dropped. The global
 * client behind Http() is replaced and put back along the way.
 */
#include "platform/sandbox/scripted_http.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/main_thread.h"
#include "engine/io/image.h"
#include "engine/services/http.h"

namespace {

using engine::HttpResponse;
using engine::ScriptedHttpClient;

class ScriptedHttpTest : public ::testing::Test {
 protected:
  // Runs what earlier tests left in the shared queue, so that it cannot mix with this test's
  // answers.
  void SetUp() override { engine::MainThread().Drain(); }
  void TearDown() override {
    // Uninstalls the client first and then empties the queue while the answers vector still
    // exists, since the collecting callbacks write into it.
    engine::InstallHttp(nullptr);
    engine::MainThread().Drain();
  }

  // Collects answers in the order their callbacks ran.
  engine::HttpCallback Collect() {
    // Captures the fixture, so the callback must not run after the fixture is destroyed.
    return [this](const HttpResponse& response) { answers.push_back(response); };
  }

  std::vector<HttpResponse> answers;
};

TEST_F(ScriptedHttpTest, RecordsRequestsAndAnswersFromTheScriptThenTheHandler) {
  ScriptedHttpClient client;
  // Two queued answers for three requests: the first two requests use them up in order, and the
  // third falls through to the handler.
  client.QueueResponse(ScriptedHttpClient::Answer(200, "first"));
  client.QueueResponse(ScriptedHttpClient::Answer(500, "second"));
  client.SetHandler([](const engine::ScriptedHttpRequest& request) {
    return ScriptedHttpClient::Answer(200, "handled " + request.url);
  });

  client.PostForm("https://lb.example/v1", {{"data", "{}"}, {"hash", "ab"}}, Collect());
  client.Get("https://lb.example/a", Collect());
  client.GetImage("https://cdn.example/p", Collect());
  EXPECT_TRUE(answers.empty()) << "answers arrive through the main-thread queue";

  engine::MainThread().Drain();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].body, "first");
  EXPECT_EQ(answers[1].status, 500);
  // A 500 still counts as ok, because an answer did arrive; the status and the error text tell
  // that it was not a success.
  EXPECT_TRUE(answers[1].ok);
  EXPECT_EQ(answers[1].error, "HTTP status 500");
  EXPECT_EQ(answers[2].body, "handled https://cdn.example/p");

  const auto requests = client.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].fields, (engine::HttpFields{{"data", "{}"}, {"hash", "ab"}}));
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_FALSE(requests[1].image);
  EXPECT_TRUE(requests[2].image);
  EXPECT_EQ(client.LastRequest().url, "https://cdn.example/p");
}

TEST_F(ScriptedHttpTest, UnscriptedRequestsFail) {
  ScriptedHttpClient client;
  client.Get("https://lb.example/x", Collect());
  engine::MainThread().Drain();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].ok);
  // The message names the method and the address, so a test that forgot to script a request can
  // see which one it was.
  EXPECT_EQ(answers[0].error, "no scripted answer for GET https://lb.example/x");
}

TEST_F(ScriptedHttpTest, GetImageDecodesScriptedBodiesLikeTheRealClient) {
  engine::Image picture;
  picture.width = 2;
  picture.height = 2;
  // Two by two pixels of four bytes each make 16 bytes. The last pixel's 128 shows that partial
  // transparency survives encoding and decoding.
  picture.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 128};
  const std::vector<std::uint8_t> png = engine::EncodePng(picture);

  ScriptedHttpClient client;
  // Built from the iterator range, because PNG data contains zero bytes that a C string would end
  // at.
  client.QueueResponse(ScriptedHttpClient::Answer(200, std::string(png.begin(), png.end())));
  client.QueueResponse(ScriptedHttpClient::Answer(200, "not a picture"));
  client.QueueResponse(ScriptedHttpClient::Picture(picture));
  client.QueueResponse(ScriptedHttpClient::Answer(200, std::string(png.begin(), png.end())));
  // Takes the first three queued answers; the plain GET below gets the fourth.
  for (int i = 0; i < 3; ++i) client.GetImage("https://cdn.example/p", Collect());
  client.Get("https://cdn.example/p", Collect());  // plain GETs are not decoded
  engine::MainThread().Drain();

  ASSERT_EQ(answers.size(), 4u);
  ASSERT_TRUE(answers[0].image);
  EXPECT_EQ(answers[0].image->pixels, picture.pixels);
  // A body that does not decode still arrives as an answer, only without an image.
  EXPECT_FALSE(answers[1].image);
  ASSERT_TRUE(answers[2].image);
  EXPECT_EQ(answers[2].image->width, 2);
  // Picture() also fills the body with the encoded PNG, as a real download would have it.
  EXPECT_EQ(answers[2].body, std::string(png.begin(), png.end()));
  EXPECT_FALSE(answers[3].image);
}

TEST_F(ScriptedHttpTest, HeldAnswersWaitForRelease) {
  ScriptedHttpClient client;
  client.SetHandler([](const engine::ScriptedHttpRequest& request) {
    return ScriptedHttpClient::Answer(200, request.url);
  });
  // Holding delays only the answers: the requests are recorded and counted at once.
  client.SetHolding(true);
  client.Get("a", Collect());
  client.Get("b", Collect());
  client.Get("c", Collect());
  engine::MainThread().Drain();
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(client.HeldCount(), 3u);
  EXPECT_EQ(client.RequestCount(), 3u);

  // A release only moves the oldest held answer into the main-thread queue; its callback still
  // needs the drain.
  EXPECT_TRUE(client.ReleaseNext());
  engine::MainThread().Drain();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].body, "a");

  client.SetHolding(false);
  client.Get("d", Collect());  // not held any more, and not stuck behind the held ones
  // "b" and "c" enter the queue after "d", so the callbacks run in the order a, d, b, c.
  client.ReleaseAll();
  engine::MainThread().Drain();
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[1].body, "d");
  EXPECT_EQ(answers[3].body, "c");
  EXPECT_FALSE(client.ReleaseNext());

  client.SetHolding(true);
  client.Get("e", Collect());
  // Dropped answers are gone for good: no callback runs for "e", and the total stays at four.
  client.DropHeld();
  engine::MainThread().Drain();
  EXPECT_EQ(answers.size(), 4u);
  EXPECT_EQ(client.HeldCount(), 0u);
}

TEST_F(ScriptedHttpTest, NoCallbackRunsAfterTheClientIsDestroyed) {
  auto client = std::make_unique<ScriptedHttpClient>();
  client->QueueResponse(ScriptedHttpClient::Answer(200, "late"));
  client->Get("https://lb.example/a", Collect());
  // The answer was scripted and requested before this, yet destroying the client cancels its
  // delivery.
  client.reset();
  engine::MainThread().Drain();
  EXPECT_TRUE(answers.empty());
}

TEST_F(ScriptedHttpTest, InstalledClientServesHttpAndTheDefaultFails) {
  // With nothing installed the default client answers, also through the queue and not inside the
  // call.
  engine::Http().Get("https://lb.example/a", Collect());
  EXPECT_TRUE(answers.empty());
  engine::MainThread().Drain();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].ok);
  EXPECT_EQ(answers[0].error, "no HTTP client installed");

  auto installed = std::make_unique<ScriptedHttpClient>();
  // Taken before ownership moves to the installer, and good only until the next InstallHttp, which
  // is why its last use comes before that.
  ScriptedHttpClient* scripted = installed.get();
  scripted->QueueResponse(ScriptedHttpClient::Answer(200, "served"));
  engine::InstallHttp(std::move(installed));
  engine::Http().PostForm("https://lb.example/v1", {{"k", "v"}}, Collect());
  engine::MainThread().Drain();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].body, "served");
  EXPECT_EQ(scripted->RequestCount(), 1u);

  engine::InstallHttp(nullptr);
  engine::Http().GetImage("https://lb.example/p", Collect());
  engine::MainThread().Drain();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2].error, "no HTTP client installed");
}

}  // namespace
