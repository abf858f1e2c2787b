#include "platform/curl/curl_http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/app_info.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/io/image.h"
#include "test_https_server.h"

namespace {

using engine::CurlHttpClient;
using engine::CurlHttpOptions;
using engine::HttpCallback;
using engine::HttpResponse;
using engine::Image;
using test_support::TestCertificates;
using test_support::TestFolder;
using test_support::TestHttpServer;
using test_support::TestReply;
using test_support::TestRequest;
using Clock = std::chrono::steady_clock;

// Holds server handlers until the test opens it.
class Gate {
 public:
  void Wait() {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

Image Checkerboard() {
  Image image;
  image.width = 3;
  image.height = 2;
  image.channels = 4;
  for (int i = 0; i < image.width * image.height; ++i) {
    const std::uint8_t on = (i % 2) ? 255 : 0;
    image.pixels.insert(image.pixels.end(), {on, 40, static_cast<std::uint8_t>(255 - on), 255});
  }
  return image;
}

std::string PngBytes(const Image& image) {
  const std::vector<std::uint8_t> png = engine::EncodePng(image);
  return std::string(png.begin(), png.end());
}

class CurlHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStandardError(false);
    engine::MainThread().Drain();
  }
  void TearDown() override { engine::Log::SetEchoToStandardError(true); }

  // Drains the main-thread queue, as the frame loop would, until done() or ten seconds.
  static bool DrainUntil(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (Clock::now() > deadline) return false;
      engine::MainThread().Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Starts one request and waits for its completion, which must run on this (the main)
  // thread and only once.
  HttpResponse Complete(const std::function<void(HttpCallback)>& start) {
    std::optional<HttpResponse> result;
    int calls = 0;
    bool onMainThread = true;
    const auto mainThread = std::this_thread::get_id();
    start([&](const HttpResponse& response) {
      ++calls;
      onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
      result = response;
    });
    EXPECT_TRUE(DrainUntil([&] { return result.has_value(); })) << "no completion";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    engine::MainThread().Drain();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMainThread);
    return result.value_or(HttpResponse{});
  }

  HttpResponse Get(CurlHttpClient& client, const std::string& url) {
    return Complete([&](HttpCallback done) { client.Get(url, std::move(done)); });
  }
  HttpResponse GetImage(CurlHttpClient& client, const std::string& url) {
    return Complete([&](HttpCallback done) { client.GetImage(url, std::move(done)); });
  }
};

TEST_F(CurlHttpTest, PostFormSendsEscapedFieldsAsAForm) {
  TestHttpServer server([](const TestRequest&) { return TestReply{200, "stored"}; });
  CurlHttpClient client;
  const engine::HttpFields fields = {
      {"data", "{\"name\": \"Zoë\", \"chips\": 5000}"},
      {"hash", "a+b/c=="},
      {"two words", "x&y=z%"},
      {"empty", ""},
      {"lines", "a\r\nb*-._~"},
  };
  const HttpResponse response = Complete([&](HttpCallback done) {
    client.PostForm(server.Url("/v1?publickey=0123abcd"), fields, std::move(done));
  });

  EXPECT_TRUE(response.ok);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "stored");
  EXPECT_EQ(response.error, "");
  ASSERT_EQ(server.RequestCount(), 1u);
  const TestRequest sent = server.Requests().front();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.target, "/v1?publickey=0123abcd");
  EXPECT_EQ(sent.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(sent.Header("User-Agent"), "Orvanta/" + engine::AppInfo::Version());
  EXPECT_FALSE(sent.HasHeader("Expect"));
  EXPECT_EQ(sent.body,
            "data=%7B%22name%22%3A+%22Zo%C3%AB%22%2C+%22chips%22%3A+5000%7D"
            "&hash=a%2Bb%2Fc%3D%3D"
            "&two+words=x%26y%3Dz%25"
            "&empty="
            "&lines=a%0D%0Ab*-._%7E");
}

TEST_F(CurlHttpTest, AnswersOfEveryStatusAreCompletedTransfers) {
  TestHttpServer server([](const TestRequest& request) {
    const int status = std::stoi(request.target.substr(1));
    return TestReply{status, "answer " + std::to_string(status)};
  });
  CurlHttpClient client;
  const std::map<long, std::string> cases = {
      {200, ""}, {404, "HTTP status 404"}, {429, "HTTP status 429"}, {500, "HTTP status 500"}};
  for (const auto& [status, error] : cases) {
    SCOPED_TRACE(status);
    const HttpResponse response = Get(client, server.Url("/" + std::to_string(status)));
    EXPECT_TRUE(response.ok);
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(response.body, "answer " + std::to_string(status));
    EXPECT_EQ(response.error, error);
    EXPECT_FALSE(response.image);
  }
  EXPECT_EQ(server.Requests().front().method, "GET");
}

TEST_F(CurlHttpTest, FollowsRedirectsBetweenHttpAddresses) {
  TestHttpServer server([](const TestRequest& request) {
    if (request.target == "/old") return TestReply{302, "", "text/plain", {{"Location", "/new"}}};
    return TestReply{200, "moved here"};
  });
  CurlHttpClient client;
  const HttpResponse response = Get(client, server.Url("/old"));
  EXPECT_TRUE(response.ok);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "moved here");
}

TEST_F(CurlHttpTest, GetImageDecodesPicturesOnly) {
  const Image picture = Checkerboard();
  const std::string png = PngBytes(picture);
  TestHttpServer server([&](const TestRequest& request) {
    if (request.target == "/picture.png") return TestReply{200, png, "image/png"};
    if (request.target == "/missing.png") return TestReply{404, png, "image/png"};
    return TestReply{200, "<html>not a picture</html>", "text/html"};
  });
  TestFolder folder;
  const std::string cached = "file://" + folder.Write("cached", png).string();
  CurlHttpClient client;

  struct Case {
    std::string url;
    long status;
    bool decodes;
  };
  const Case cases[] = {
      {server.Url("/picture.png"), 200, true},
      {cached, 200, true},  // the picture cache reads its files through the client
      {server.Url("/page.html"), 200, false},
      {server.Url("/missing.png"), 404, false},  // an error page is no picture, even a PNG one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const HttpResponse response = GetImage(client, c.url);
    EXPECT_TRUE(response.ok);
    EXPECT_EQ(response.status, c.status);
    ASSERT_EQ(response.image.has_value(), c.decodes);
    if (c.decodes) {
      EXPECT_EQ(response.image->width, picture.width);
      EXPECT_EQ(response.image->height, picture.height);
      EXPECT_EQ(response.image->pixels, picture.pixels);
      EXPECT_EQ(response.body, png);
    }
  }
}

TEST_F(CurlHttpTest, TransportFailuresAreReportedAndLoggedWithoutSecrets) {
  TestHttpServer server([](const TestRequest&) {
    return TestReply{302, "", "text/plain", {{"Location", "file:///etc/hostname"}}};
  });
  const std::string refused =
      "http://127.0.0.1:" + std::to_string(test_support::UnusedPort()) + "/refused";
  CurlHttpClient client;
  engine::LogCapture log;

  const std::string cases[] = {
      refused + "?token=secret-token",
      server.Url("/to-file?token=secret-token"),  // a server may not lead us to local files
      "ftp://127.0.0.1:21/file?token=secret-token",
      "file:///nonexistent/orvanta/picture?token=secret-token",
  };
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    const HttpResponse response = Get(client, url);
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error, "");
    EXPECT_EQ(response.body, "");
  }

  const HttpResponse posted = Complete([&](HttpCallback done) {
    client.PostForm(refused, {{"hash", "secret-field"}}, std::move(done));
  });
  EXPECT_FALSE(posted.ok);

  const auto lines = log.Lines();
  EXPECT_EQ(lines.size(), std::size(cases) + 1);
  bool refusedLogged = false;
  for (const engine::LogLine& line : lines) {
    EXPECT_EQ(line.level, engine::LogLevel::Warning);
    EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
    if (line.text.starts_with("HTTP GET " + refused + " failed: ")) refusedLogged = true;
  }
  EXPECT_TRUE(refusedLogged);
}

TEST_F(CurlHttpTest, AnswersAboveTheSizeLimitFail) {
  // With a length the size is known up front; without one it is only seen while reading.
  TestHttpServer server([](const TestRequest& request) {
    const bool withLength = request.target.starts_with("/length/");
    const std::size_t size = std::stoul(request.target.substr(request.target.rfind('/') + 1));
    TestReply reply{200, std::string(size, 'x')};
    reply.sendLength = withLength;
    return reply;
  });
  CurlHttpOptions options;
  options.maxResponseBytes = 64 * 1024;
  CurlHttpClient client(options);

  for (const std::string mode : {"length", "stream"}) {
    SCOPED_TRACE(mode);
    const HttpResponse atLimit = Get(client, server.Url("/" + mode + "/65536"));
    EXPECT_TRUE(atLimit.ok);
    EXPECT_EQ(atLimit.body.size(), 65536u);

    const HttpResponse over = Get(client, server.Url("/" + mode + "/65537"));
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.error, "response larger than 65536 bytes");
    EXPECT_EQ(over.body, "");
  }
}

TEST_F(CurlHttpTest, SlowAnswersTimeOut) {
  Gate gate;
  TestHttpServer server([&](const TestRequest&) {
    gate.Wait();
    return TestReply{200, "late"};
  });
  CurlHttpOptions options;
  options.requestTimeout = std::chrono::milliseconds(300);
  CurlHttpClient client(options);

  const auto started = Clock::now();
  const HttpResponse response = Get(client, server.Url("/slow"));
  const auto took = Clock::now() - started;
  gate.Open();

  EXPECT_FALSE(response.ok);
  EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
  EXPECT_LT(took, std::chrono::seconds(3));
}

TEST_F(CurlHttpTest, ManyRequestsInFlightEachCompleteOnceWithTheirOwnAnswer) {
  TestHttpServer server([](const TestRequest& request) { return TestReply{200, request.target}; });
  CurlHttpClient client;
  const auto mainThread = std::this_thread::get_id();
  constexpr int kRequests = 24;
  std::map<int, std::string> answers;
  int calls = 0;
  bool onMainThread = true;
  for (int i = 0; i < kRequests; ++i) {
    client.Get(server.Url("/item/" + std::to_string(i)), [&, i](const HttpResponse& response) {
      ++calls;
      onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
      answers[i] = response.body;
    });
  }
  ASSERT_TRUE(DrainUntil([&] { return calls >= kRequests; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  engine::MainThread().Drain();
  EXPECT_EQ(calls, kRequests);
  EXPECT_TRUE(onMainThread);
  for (int i = 0; i < kRequests; ++i) EXPECT_EQ(answers[i], "/item/" + std::to_string(i));
}

TEST_F(CurlHttpTest, NoCallbackRunsAfterTheClientIsDestroyed) {
  Gate gate;
  TestHttpServer server([&](const TestRequest& request) {
    if (request.target == "/slow") gate.Wait();
    return TestReply{200, "answer"};
  });
  int calls = 0;
  auto count = [&calls](const HttpResponse&) { ++calls; };

  // A completion already queued for the main thread but not yet run.
  auto client = std::make_unique<CurlHttpClient>();
  client->Get(server.Url("/fast"), count);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (engine::MainThread().Pending() == 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GT(engine::MainThread().Pending(), 0u);
  client.reset();
  engine::MainThread().Drain();
  EXPECT_EQ(calls, 0);

  // Transfers still on the wire: destruction does not wait for the server.
  client = std::make_unique<CurlHttpClient>();
  for (int i = 0; i < 3; ++i) client->Get(server.Url("/slow"), count);
  ASSERT_TRUE(DrainUntil([&] { return server.RequestCount() >= 2; }));
  const auto started = Clock::now();
  client.reset();
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(2));
  gate.Open();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  engine::MainThread().Drain();
  EXPECT_EQ(calls, 0);
}

TEST_F(CurlHttpTest, HttpsVerifiesTheServerAgainstTheGivenAuthority) {
  const TestCertificates certificates = TestCertificates::Make({"127.0.0.1", "localhost"});
  const TestCertificates otherAuthority = TestCertificates::Make({"127.0.0.1"});
  const TestCertificates otherHost = certificates.Reissue({"leaderboard.invalid"});
  TestFolder folder;
  const auto caFile = folder.Write("ca.pem", certificates.caPem);
  const auto otherCaFile = folder.Write("other-ca.pem", otherAuthority.caPem);

  TestHttpServer server([](const TestRequest&) { return TestReply{200, "secure"}; }, certificates);
  TestHttpServer wrongHost([](const TestRequest&) { return TestReply{200, "secure"}; }, otherHost);

  struct Case {
    const char* name;
    std::filesystem::path caFile;
    const TestHttpServer* server;
    bool succeeds;
  };
  const Case cases[] = {
      {"trusted authority", caFile, &server, true},
      {"system authorities only", {}, &server, false},
      {"another authority", otherCaFile, &server, false},
      {"certificate for another host", caFile, &wrongHost, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurlHttpOptions options;
    options.caBundleFile = c.caFile;
    CurlHttpClient client(options);
    const HttpResponse response = Get(client, c.server->Url("/hello"));
    EXPECT_EQ(response.ok, c.succeeds) << response.error;
    if (c.succeeds) {
      EXPECT_EQ(response.status, 200);
      EXPECT_EQ(response.body, "secure");
    } else {
      EXPECT_EQ(response.body, "");
    }
  }
  EXPECT_EQ(server.RequestCount(), 1u);  // refused servers never saw a request
  EXPECT_EQ(wrongHost.RequestCount(), 0u);
}

TEST(UrlForLogTest, DropsQueryFragmentAndCredentials) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://lb.example/v1?publickey=abc&x=1", "https://lb.example/v1"},
      {"https://user:pass@lb.example:8443/a/b#part", "https://lb.example:8443/a/b"},
      {"http://host/avatar@2x.png?sig=1", "http://host/avatar@2x.png"},
      {"http://host", "http://host"},
      {"file:///tmp/cache/abc", "file:///tmp/cache/abc"},
  };
  for (const auto& [url, logged] : cases) EXPECT_EQ(engine::UrlForLog(url), logged) << url;
}

}  // namespace
