// The service's HTTP/1.1 front on the HTTP library's streams: a pool of threads over one
// event loop, keep-alive, optional TLS, and limits and deadlines so that slow, broken or
// greedy clients let go of what they hold.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/expected.h"
#include "server/http_message.h"
#include "server/metrics.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace server {

struct HttpServerOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 8080;  // 0 picks a free port; BoundPort() tells which
  int threads = 4;
  HttpLimits limits;
  // A new connection must bring its request (and finish its TLS handshake) within this
  // time; so must any request from its first byte on.
  std::chrono::milliseconds requestTimeout{10000};
  std::chrono::milliseconds idleTimeout{30000};   // keep-alive connection with nothing to do
  std::chrono::milliseconds writeTimeout{10000};  // an answer must be taken within this time
  std::size_t maxConnections = 10000;             // lowered at Start to what the file limit allows
  // Files the process may still open after Start beyond its connections (the store's
  // readers, a log reopened, a few to spare): the cap leaves room for these on top of every
  // file the process holds when it starts.
  std::size_t reservedFiles = 64;
  std::size_t maxConnectionsPerAddress = 256;
  SSL_CTX* tls = nullptr;                // not owned; set for https
  ConnectionMetrics* metrics = nullptr;  // not owned; counted here when set
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
// Called once per request (refused ones included, see HttpRequest::refusal); answers by
// calling the responder once, from any thread, before or after it returns. The
// connection's next request waits for that answer; other connections do not. A responder
// dropped unanswered answers 500.
using HttpResponder = std::function<void(HttpResponse)>;
using HttpAsyncHandler = std::function<void(HttpRequest, HttpResponder)>;

class HttpServer {
 public:
  HttpServer(HttpServerOptions options, HttpHandler handler);
  HttpServer(HttpServerOptions options, HttpAsyncHandler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and starts the threads; a failure when the address cannot be used.
  Expected<> Start();
  // Also waits until every request given to the handler has been answered.
  void Stop();
  std::uint16_t BoundPort() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
