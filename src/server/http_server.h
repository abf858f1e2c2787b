// The service's HTTP/1.1 front: worker threads each running an epoll loop over non-blocking
// sockets, keep-alive, optional TLS, and deadlines so that slow or broken clients let go.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/http_message.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace server {

struct HttpServerOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 8080;  // 0 picks a free port; BoundPort() tells which
  int threads = 4;
  HttpLimits limits;
  // A request must arrive whole within this time of its first byte.
  std::chrono::milliseconds requestTimeout{10000};
  std::chrono::milliseconds idleTimeout{30000};   // keep-alive connection with nothing to do
  std::chrono::milliseconds writeTimeout{10000};  // an answer must be taken within this time
  std::size_t maxConnections = 10000;
  SSL_CTX* tls = nullptr;  // not owned; set for https
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
// Called once per request; answers by calling the responder exactly once, from any thread,
// before or after it returns. The connection's next request waits for that answer, the
// worker's other connections do not.
using HttpResponder = std::function<void(HttpResponse)>;
using HttpAsyncHandler = std::function<void(HttpRequest, HttpResponder)>;

class HttpServer {
 public:
  HttpServer(HttpServerOptions options, HttpHandler handler);
  HttpServer(HttpServerOptions options, HttpAsyncHandler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and starts the workers; false with `error` filled when the address cannot be used.
  bool Start(std::string& error);
  // Also waits until every request given to the handler has been answered.
  void Stop();
  std::uint16_t BoundPort() const { return boundPort_; }

 private:
  struct Worker;
  struct InFlight;
  struct Dispatch;
  void Run(Worker& worker);

  HttpServerOptions options_;
  HttpAsyncHandler handler_;
  std::shared_ptr<InFlight> inFlight_;
  int listenFd_ = -1;
  std::uint16_t boundPort_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<std::size_t> connections_{0};
  std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace server
