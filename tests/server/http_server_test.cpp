// The HTTP front over raw loopback sockets: keep-alive, pipelining, 100-continue, and what
// happens to malformed, oversized and slow clients.
#include "server/http_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "logging/log.h"

namespace {

// A blocking loopback client. The object owns its descriptor: leaving scope hangs up, and the
// tests use that to play a client that goes away or gives back its place.
class Socket {
 public:
  explicit Socket(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // After 5 s without data recv() gives up with -1, so a server that never answers makes a test
    // fail instead of hang. Keep it longer than the waits tested here, the longest being the 1500
    // ms idle timeout.
    timeval tv{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  ~Socket() { ::close(fd_); }
  // ASSERT_EQ returns from Send only, so the test goes on after a failure here, though it is
  // marked as failed. MSG_NOSIGNAL turns a write to a closed connection into an error; without it
  // SIGPIPE would end the whole test program.
  void Send(const std::string& s) {
    ASSERT_EQ(::send(fd_, s.data(), s.size(), MSG_NOSIGNAL), static_cast<ssize_t>(s.size()));
  }
  // Reads until `count` responses (by their status lines) are in, or the peer closes.
  std::string Receive(std::size_t count = 1, bool headOnly = false) {
    std::string in;
    char buffer[65536];
    for (;;) {
      // Counted afresh over the whole text after each read, so a status line split between two
      // reads is still found. The same text inside a body would count as well.
      std::size_t seen = 0;
      for (std::size_t at = in.find("HTTP/1.1 "); at != std::string::npos;
           at = in.find("HTTP/1.1 ", at + 1))
        ++seen;
      const auto end = in.rfind("\r\n\r\n");
      // Content-Length is not read: the last blank line must be followed by at least one byte,
      // taken as the start of the last body. An answer without a body, such as "100 Continue",
      // needs headOnly, or the loop runs on into the 5 s timeout.
      if (seen >= count && end != std::string::npos && (headOnly || in.size() > end + 4)) break;
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      // Close, timeout and error end alike: the caller gets what came so far, possibly nothing.
      if (n <= 0) break;
      in.append(buffer, static_cast<std::size_t>(n));
    }
    return in;
  }
  // Waits up to 5 s for the peer to close. True only for an orderly close, where recv() gives 0; a
  // timeout or a reset gives -1 and so false. An unread byte also makes it false, so the answers
  // must have been read first.
  bool ClosedByPeer() {
    char c;
    return ::recv(fd_, &c, 1, 0) == 0;
  }

 private:
  int fd_;
};

// Gives each test a server with small limits and short timeouts. Its handler echoes what it was
// given, so a test can read from the body how its request was parsed.
class HttpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server::HttpServerOptions o;
    // Port 0 lets the system choose a free port; BoundPort() tells the tests which.
    o.port = 0;
    o.threads = 2;
    o.limits.maxBodyBytes = 1024;
    o.limits.maxHeaderBytes = 2048;
    // LetsGoOfSlowAndIdleClients tells the two timeouts apart by checking at 1000 ms, so that mark
    // has to stay between them.
    o.requestTimeout = std::chrono::milliseconds(500);
    o.idleTimeout = std::chrono::milliseconds(1500);
    o.metrics = &metrics;
    http = std::make_unique<server::HttpServer>(o, [](const server::HttpRequest& r) {
      server::HttpResponse response;
      response.contentType = "text/plain";
      // The first request of the keep-alive test gives "POST /v1 publickey=k [hello]"; an empty
      // query leaves two spaces, as in "GET /a  []". A nonzero refusal is the status the server
      // itself settled on before calling the handler.
      response.body = r.refusal ? "refused " + std::to_string(r.refusal) + " " + r.method
                                : r.method + " " + r.path + " " + r.query + " [" + r.body + "]";
      return response;
    });
    const auto listening = http->Start();
    ASSERT_TRUE(listening) << listening.failure().text;
  }
  // Declared before http and so destroyed after it: the server was given a pointer to these
  // counters.
  server::ConnectionMetrics metrics;
  std::unique_ptr<server::HttpServer> http;
};

TEST_F(HttpServerTest, KeepsConnectionsAliveAndAnswersPipelinedRequestsInOrder) {
  Socket s(http->BoundPort());
  s.Send("POST /v1?publickey=k HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello");
  std::string first = s.Receive();
  EXPECT_NE(first.find("HTTP/1.1 200 OK"), std::string::npos);
  EXPECT_NE(first.find("Connection: keep-alive"), std::string::npos);
  EXPECT_NE(first.find("POST /v1 publickey=k [hello]"), std::string::npos);

  // Both requests go out in one write, and only the second asks to close, so the server must
  // answer both before it hangs up.
  s.Send(
      "GET /a HTTP/1.1\r\nHost: x\r\n\r\nGET /b HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  std::string both = s.Receive(2);
  const auto a = both.find("GET /a");
  const auto b = both.find("GET /b");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_TRUE(s.ClosedByPeer());
}

TEST_F(HttpServerTest, ABodySentAfterItsHeadStaysWithItsRequest) {
  // Clients that write the head first, with or without waiting for "100 Continue".
  for (const bool expectContinue : {true, false}) {
    SCOPED_TRACE(expectContinue);
    Socket s(http->BoundPort());
    s.Send(std::string("POST /v1?publickey=k HTTP/1.1\r\nHost: x\r\n") +
           (expectContinue ? "Expect: 100-continue\r\n" : "") + "Content-Length: 3\r\n\r\n");
    if (expectContinue) {
      // Compared exactly, since no body byte has been sent and no final answer may follow yet.
      // This read also takes the interim answer off the socket, so the Receive() below counts only
      // the final one.
      EXPECT_EQ(s.Receive(1, true), "HTTP/1.1 100 Continue\r\n\r\n");
    } else {
      // Gives the server time to read the head alone, so that the body comes in a later read.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    s.Send("abc");
    const std::string answer = s.Receive();
    EXPECT_NE(answer.find("HTTP/1.1 200"), std::string::npos) << answer;
    EXPECT_NE(answer.find("POST /v1 publickey=k [abc]"), std::string::npos) << answer;
  }
}

TEST_F(HttpServerTest, RefusesMalformedAndOversizedRequestsThenCloses) {
  // The fixture's limits decide two of these: a declared length of 999999 is over maxBodyBytes
  // (1024) and gets 413 although no body is sent, and a path of 4096 letters is over
  // maxHeaderBytes (2048). Chunked alone is 501, but together with Content-Length it is 400.
  const std::pair<std::string, const char*> cases[] = {
      {"garbage\r\n\r\n", "400"},
      {"GET http://elsewhere/ HTTP/1.1\r\nHost: x\r\n\r\n", "400"},
      {"GET / HTTP/2.0\r\n\r\n", "505"},
      {"GET / HTTP/1.1\r\nHost: x\r\nBad Header\r\n\r\n", "400"},
      {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n", "400"},
      {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", "400"},
      {"POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", "501"},
      {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 999999\r\n\r\n", "413"},
      {"GET /" + std::string(4096, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "431"},
      {"GET / HTTP/1.1\r\nHost: x\r\nExpect: something\r\n\r\n", "417"},
      {"GET / HTTP/1.1\nHost: x\n\n", "400"},  // bare line feeds
      {"GET / HTTP/1.1\r\n\r\n", "400"},       // HTTP/1.1 names its host
      {"GET / HTTP/1.1\r\nHost: x\r\nHost: y\r\n\r\n", "400"},
      {"\n\nGET / HTTP/1.1\r\nHost: x\r\n\r\n", "400"},  // empty lines are CRLF
      {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
       "400"},
  };
  for (const auto& [request, status] : cases) {
    Socket s(http->BoundPort());
    s.Send(request);
    const std::string answer = s.Receive();
    // rfind(text, 0) can match only at position 0, so the refusal must be the first thing sent.
    EXPECT_EQ(answer.rfind(std::string("HTTP/1.1 ") + status, 0), 0u)
        << request.substr(0, 40) << answer;
    // The handler was told, so that it logs the request and writes the error body.
    EXPECT_NE(answer.find(std::string("refused ") + status), std::string::npos) << answer;
    EXPECT_TRUE(s.ClosedByPeer());
  }
}

TEST_F(HttpServerTest, EmptyLinesBeforeARequestAreSkippedAndHttp10NeedsNoHost) {
  Socket s(http->BoundPort());
  // The first CRLF is split over two writes with a pause between, so the server can find a lone CR
  // at the end of its input and has to wait for the next byte.
  s.Send("\r");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The leading "\n" completes the first empty line, "\r\n" is a second, and a third stands
  // between the two requests.
  s.Send("\n\r\nGET /a HTTP/1.1\r\nHost: x\r\n\r\n\r\nGET /b HTTP/1.0\r\n\r\n");
  const std::string both = s.Receive(2);
  EXPECT_EQ(both.rfind("HTTP/1.1 200", 0), 0u) << both;
  EXPECT_NE(both.find("GET /a"), std::string::npos) << both;
  EXPECT_NE(both.find("GET /b"), std::string::npos) << both;
  EXPECT_EQ(both.find("refused"), std::string::npos) << both;
}

TEST_F(HttpServerTest, HeadAnswersCarryTheLengthButNoBody) {
  Socket s(http->BoundPort());
  // The GET right behind the HEAD exposes a stray body, which would stand between the two heads.
  s.Send("HEAD /x HTTP/1.1\r\nHost: x\r\n\r\nGET /y HTTP/1.1\r\nHost: x\r\n\r\n");
  const std::string both = s.Receive(2);
  // Starts at 1 to pass over the first status line at position 0.
  const auto second = both.find("HTTP/1.1", 1);
  ASSERT_NE(second, std::string::npos) << both;
  const std::string head = both.substr(0, second);
  EXPECT_NE(head.find("Content-Length: 11\r\n"), std::string::npos) << head;  // "HEAD /x  []"
  EXPECT_EQ(head.substr(head.size() - 4), "\r\n\r\n") << head;
  EXPECT_NE(both.find("GET /y"), std::string::npos);
}

TEST_F(HttpServerTest, LetsGoOfSlowAndIdleClients) {
  logging::LogCapture log;
  Socket slow(http->BoundPort());
  slow.Send("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nabc");  // never finishes
  Socket silent(http->BoundPort());  // never sends a byte: the request deadline, not idle time
  Socket idle(http->BoundPort());
  idle.Send("GET /first HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_NE(idle.Receive().find("GET /first"), std::string::npos);
  // Taken once idle has its answer. The other two connected earlier and have 500 ms, so they must
  // be gone before 1000 ms; idle has 1500 ms from about now, so it must go after that.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(slow.ClosedByPeer());
  EXPECT_TRUE(silent.ClosedByPeer());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
  EXPECT_TRUE(idle.ClosedByPeer());  // served once, then idle
  EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
  // Counted by what they had not done in time; the stalled ones said in a line, and no
  // more than one (they came within 10 s). Idle keep-alive connections are no news.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(metrics.timedOutRequest.load(), 2u);
  EXPECT_EQ(metrics.timedOutIdle.load(), 1u);
  EXPECT_EQ(metrics.timedOutAnswer.load(), 0u);
  EXPECT_EQ(metrics.accepted.load(), 3u);
  // Read before fresh connects, which would raise this count and accepted.
  EXPECT_EQ(metrics.open.load(), 0);
  std::size_t lines = 0;
  for (const auto& line : log.Lines())
    lines += line.text.find("did not bring its request in time") != std::string::npos;
  EXPECT_EQ(lines, 1u);
  // Meanwhile the server kept answering.
  Socket fresh(http->BoundPort());
  fresh.Send("GET /ok HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_NE(fresh.Receive().find("GET /ok"), std::string::npos);
}

TEST(HttpServerLimits, OneAddressCannotTakeEverySlot) {
  server::HttpServerOptions o;
  o.port = 0;
  o.threads = 1;
  o.maxConnectionsPerAddress = 2;
  server::HttpServer http(o, [](const server::HttpRequest& r) {
    server::HttpResponse response;
    response.body = r.path;
    return response;
  });
  const auto listening = http.Start();
  ASSERT_TRUE(listening) << listening.failure().text;
  Socket first(http.BoundPort());
  auto second = std::make_unique<Socket>(http.BoundPort());
  first.Send("GET /1 HTTP/1.1\r\nHost: x\r\n\r\n");
  second->Send("GET /2 HTTP/1.1\r\nHost: x\r\n\r\n");
  // Both answers must be in before the third connects: they show that the two places are taken.
  // The three sockets share the loopback address, so they count against the same limit of 2.
  EXPECT_NE(first.Receive().find("/1"), std::string::npos);
  EXPECT_NE(second->Receive().find("/2"), std::string::npos);
  {
    Socket third(http.BoundPort());
    EXPECT_TRUE(third.ClosedByPeer());
  }
  // A place given back is free again (once the service has seen the close).
  second.reset();
  bool served = false;
  // A try that comes too early is closed by the server, so Receive() returns without "/3" and the
  // loop goes round again. first holds its one place throughout.
  for (int attempt = 0; attempt < 50 && !served; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Socket again(http.BoundPort());
    again.Send("GET /3 HTTP/1.1\r\nHost: x\r\n\r\n");
    served = again.Receive().find("/3") != std::string::npos;
  }
  EXPECT_TRUE(served);
}

server::HttpResponse Text(const std::string& body) {
  server::HttpResponse response;
  response.contentType = "text/plain";
  response.body = body;
  return response;
}

// A handler that answers "/later" only when the test says so, from a thread of its own.
class HeldAnswers {
 public:
  // The lambda keeps this, so a HeldAnswers must be declared before the server that uses it and
  // outlive it. Paths other than "/later" are answered at once, on the thread that called the
  // handler.
  server::HttpAsyncHandler Handler() {
    return [this](server::HttpRequest r, server::HttpResponder respond) {
      if (r.path != "/later") return respond(Text("now " + r.path));
      std::lock_guard lock(mutex_);
      held_.push_back(std::move(respond));
    };
  }
  // Polls for about 5 s (500 times 10 ms). The lock is let go before the sleep, so that the
  // handler can add its responder meanwhile.
  bool WaitFor(std::size_t count) {
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard lock(mutex_);
        if (held_.size() >= count) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Swaps the responders out under the lock and calls them without it, so a handler running
  // meanwhile is not held up and no responder is called twice. After the join they have been
  // called, which does not mean that the client has the bytes.
  void AnswerAll() {
    std::vector<server::HttpResponder> held;
    {
      std::lock_guard lock(mutex_);
      held.swap(held_);
    }
    std::thread([&] {
      for (auto& respond : held) respond(Text("later"));
    }).join();
  }

 private:
  std::mutex mutex_;
  std::vector<server::HttpResponder> held_;
};

server::HttpServerOptions OneWorker() {
  server::HttpServerOptions o;
  o.port = 0;
  o.threads = 1;
  return o;
}

TEST(HttpServerAsync, AnAnswerGivenLaterHoldsUpOnlyItsOwnConnection) {
  HeldAnswers answers;
  server::HttpServer http(OneWorker(), answers.Handler());
  const auto listening = http.Start();
  ASSERT_TRUE(listening) << listening.failure().text;

  Socket waiting(http.BoundPort());
  waiting.Send(
      "GET /later HTTP/1.1\r\nHost: x\r\n\r\nGET /next HTTP/1.1\r\nHost: x\r\n\r\n");  // pipelined
  {
    Socket gone(http.BoundPort());
    gone.Send("GET /later HTTP/1.1\r\nHost: x\r\n\r\n");
    // Both "/later" requests must have reached the handler before gone closes, or there would be
    // no answer owed to a closed connection.
    ASSERT_TRUE(answers.WaitFor(2));
  }                                // closed before its answer comes
  Socket other(http.BoundPort());  // on the same, only worker
  other.Send("GET /now HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_NE(other.Receive().find("now /now"), std::string::npos);

  // This also answers gone, whose connection is closed by now; "/again" below shows that the
  // worker came through it.
  answers.AnswerAll();
  const std::string both = waiting.Receive(2);
  const auto later = both.find("later");
  const auto next = both.find("now /next");
  ASSERT_NE(later, std::string::npos) << both;
  ASSERT_NE(next, std::string::npos) << both;
  // The handler answers "/next" without waiting, so only the server's own ordering can put "later"
  // first.
  EXPECT_LT(later, next);
  other.Send("GET /again HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_NE(other.Receive().find("now /again"), std::string::npos);
}

TEST(HttpServerAsync, StopWaitsForTheAnswersStillOwed) {
  // The handler's objects must outlive its last answer.
  HeldAnswers answers;
  server::HttpServer http(OneWorker(), answers.Handler());
  const auto listening = http.Start();
  ASSERT_TRUE(listening) << listening.failure().text;
  Socket s(http.BoundPort());
  s.Send("GET /later HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(answers.WaitFor(1));
  std::atomic<bool> stopped{false};
  // Stop() is expected to block, so it runs on a thread of its own while the test looks at
  // stopped.
  std::thread stopper([&] {
    http.Stop();
    stopped = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(stopped.load());
  // Stop() may return only after this; the join below depends on it.
  answers.AnswerAll();
  stopper.join();
  EXPECT_TRUE(stopped.load());
}

TEST(HttpServerAsync, ConnectionsGoToTheLeastBusyWorker) {
  // A synchronous handler holds up its worker's other connections, so a burst of connections
  // must not all land on one worker.
  server::HttpServerOptions o = OneWorker();
  o.threads = 2;
  server::HttpServer http(o, [](const server::HttpRequest& r) {
    if (r.path == "/block") std::this_thread::sleep_for(std::chrono::milliseconds(600));
    return Text(r.path);
  });
  const auto listening = http.Start();
  ASSERT_TRUE(listening) << listening.failure().text;
  Socket busy(http.BoundPort());
  Socket quick(http.BoundPort());
  busy.Send("GET /block HTTP/1.1\r\nHost: x\r\n\r\n");
  // Lets the "/block" handler fall asleep first. About 550 ms of its 600 then remain, so an answer
  // to "/quick" within 400 ms shows that the two connections are on different workers.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto started = std::chrono::steady_clock::now();
  quick.Send("GET /quick HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_NE(quick.Receive().find("/quick"), std::string::npos);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(400));
  EXPECT_NE(busy.Receive().find("/block"), std::string::npos);
}

}  // namespace
