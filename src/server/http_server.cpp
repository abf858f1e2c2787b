#include "server/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "engine/log.h"

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

enum class Io { Progress, WouldBlock, Closed };
enum class Want { Read, Write };

struct Connection {
  explicit Connection(HttpLimits limits) : parser(limits) {}
  ~Connection() {
    if (ssl) SSL_free(ssl);
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;
  SSL* ssl = nullptr;
  bool handshakeDone = false;
  std::string peer;
  std::string in;
  std::string out;
  std::size_t outSent = 0;
  HttpRequestParser parser;
  bool requestStarted = false;
  bool continueSent = false;
  bool closeAfterWrite = false;
  Want want = Want::Read;
  std::uint32_t interest = 0;
  Clock::time_point deadline;
};

std::string ErrorBody(int code) {
  return "{\"success\":false,\"errorcode\":" + std::to_string(code) + "}";
}

Io SslResult(Connection& c, int r) {
  switch (SSL_get_error(c.ssl, r)) {
    case SSL_ERROR_WANT_READ:
      c.want = Want::Read;
      return Io::WouldBlock;
    case SSL_ERROR_WANT_WRITE:
      c.want = Want::Write;
      return Io::WouldBlock;
    default:
      return Io::Closed;
  }
}

Io ReadAvailable(Connection& c, std::size_t cap) {
  char buffer[16384];
  while (c.in.size() < cap) {
    const std::size_t room = std::min(sizeof buffer, cap - c.in.size());
    if (c.ssl) {
      const int n = SSL_read(c.ssl, buffer, static_cast<int>(room));
      if (n <= 0) return SslResult(c, n);
      c.in.append(buffer, static_cast<std::size_t>(n));
    } else {
      const ssize_t n = ::recv(c.fd, buffer, room, 0);
      if (n == 0) return Io::Closed;
      if (n < 0) {
        if (errno == EINTR) continue;
        c.want = Want::Read;
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? Io::WouldBlock : Io::Closed;
      }
      c.in.append(buffer, static_cast<std::size_t>(n));
    }
  }
  return Io::Progress;
}

Io WritePending(Connection& c) {
  while (c.outSent < c.out.size()) {
    const std::size_t left = std::min<std::size_t>(c.out.size() - c.outSent, INT_MAX);
    if (c.ssl) {
      const int n = SSL_write(c.ssl, c.out.data() + c.outSent, static_cast<int>(left));
      if (n <= 0) return SslResult(c, n);
      c.outSent += static_cast<std::size_t>(n);
    } else {
      const ssize_t n = ::send(c.fd, c.out.data() + c.outSent, left, MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR) continue;
        c.want = Want::Write;
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? Io::WouldBlock : Io::Closed;
      }
      c.outSent += static_cast<std::size_t>(n);
    }
  }
  c.out.clear();
  c.outSent = 0;
  return Io::Progress;
}

}  // namespace

struct HttpServer::Worker {
  int epollFd = -1;
  int wakeFd = -1;
  std::thread thread;
  std::unordered_map<int, std::unique_ptr<Connection>> connections;

  ~Worker() {
    connections.clear();
    if (epollFd >= 0) ::close(epollFd);
    if (wakeFd >= 0) ::close(wakeFd);
  }
};

HttpServer::HttpServer(HttpServerOptions options, HttpHandler handler)
    : options_(std::move(options)), handler_(std::move(handler)) {}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(options_.port);
  const int gai = ::getaddrinfo(options_.host.empty() ? nullptr : options_.host.c_str(),
                                port.c_str(), &hints, &found);
  if (gai != 0) {
    error = "cannot resolve " + options_.host + ": " + gai_strerror(gai);
    return false;
  }
  for (addrinfo* a = found; a; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 4096) == 0) {
      listenFd_ = fd;
      break;
    }
    error = std::string("cannot listen on ") + options_.host + ":" + port + ": " + std::strerror(errno);
    ::close(fd);
  }
  ::freeaddrinfo(found);
  if (listenFd_ < 0) {
    if (error.empty()) error = "cannot listen on " + options_.host + ":" + port;
    return false;
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &length);
  boundPort_ = ntohs(bound.ss_family == AF_INET6
                         ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                         : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);

  const int threads = std::max(1, options_.threads);
  for (int i = 0; i < threads; ++i) {
    auto worker = std::make_unique<Worker>();
    worker->epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    worker->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLEXCLUSIVE;
    ev.data.fd = listenFd_;
    ::epoll_ctl(worker->epollFd, EPOLL_CTL_ADD, listenFd_, &ev);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = worker->wakeFd;
    ::epoll_ctl(worker->epollFd, EPOLL_CTL_ADD, worker->wakeFd, &wake);
    workers_.push_back(std::move(worker));
  }
  for (auto& worker : workers_) {
    Worker* w = worker.get();
    w->thread = std::thread([this, w] { Run(*w); });
  }
  return true;
}

void HttpServer::Stop() {
  if (stopping_.exchange(true)) return;
  for (auto& worker : workers_) {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(worker->wakeFd, &one, sizeof one);
  }
  for (auto& worker : workers_)
    if (worker->thread.joinable()) worker->thread.join();
  workers_.clear();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
}

void HttpServer::Run(Worker& w) {
  const HttpLimits limits = options_.limits;
  // Room for one whole request, and a little of the next when a client pipelines.
  const std::size_t inputCap = limits.maxHeaderBytes + limits.maxBodyBytes + 4096;

  auto close = [&](Connection& c) {
    const int fd = c.fd;
    ::epoll_ctl(w.epollFd, EPOLL_CTL_DEL, fd, nullptr);
    connections_.fetch_sub(1);
    w.connections.erase(fd);  // destroys c
  };

  auto updateInterest = [&](Connection& c) {
    std::uint32_t wanted;
    if (c.ssl && !c.handshakeDone) {
      wanted = c.want == Want::Write ? EPOLLOUT : EPOLLIN;
    } else if (!c.out.empty()) {
      wanted = (c.ssl && c.want == Want::Read) ? EPOLLIN : EPOLLOUT;
    } else {
      wanted = (c.ssl && c.want == Want::Write) ? EPOLLOUT : EPOLLIN;
    }
    if (wanted == c.interest) return;
    epoll_event ev{};
    ev.events = wanted;
    ev.data.fd = c.fd;
    ::epoll_ctl(w.epollFd, EPOLL_CTL_MOD, c.fd, &ev);
    c.interest = wanted;
  };

  // Answers every complete request in the buffer, in order.
  auto processBuffered = [&](Connection& c) {
    while (!c.closeAfterWrite && !c.in.empty()) {
      HttpRequest request;
      std::size_t consumed = 0;
      const auto result = c.parser.Parse(c.in, request, consumed);
      if (result == HttpRequestParser::Result::NeedMore) {
        if (!c.requestStarted) {
          c.requestStarted = true;
          c.deadline = Clock::now() + options_.requestTimeout;
        }
        if (c.parser.WantsContinue() && !c.continueSent) {
          c.out += "HTTP/1.1 100 Continue\r\n\r\n";
          c.continueSent = true;
        }
        return;
      }
      if (result == HttpRequestParser::Result::Error) {
        HttpResponse response;
        response.status = c.parser.ErrorStatus();
        response.body = ErrorBody(4);
        response.close = true;
        c.out += SerializeResponse(response, false);
        c.closeAfterWrite = true;
        c.in.clear();
        return;
      }
      c.in.erase(0, consumed);
      c.requestStarted = false;
      c.continueSent = false;
      request.peer = c.peer;
      HttpResponse response;
      try {
        response = handler_(request);
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("HTTP handler failed: ") + e.what());
        response = HttpResponse{};
        response.status = 500;
        response.body = ErrorBody(1);
      }
      const bool keepAlive = request.keepAlive && !response.close && !stopping_.load();
      c.out += SerializeResponse(response, keepAlive);
      if (!keepAlive) c.closeAfterWrite = true;
    }
  };

  auto service = [&](Connection& c) {
    if (c.ssl && !c.handshakeDone) {
      const int r = SSL_accept(c.ssl);
      if (r != 1) {
        if (SslResult(c, r) == Io::Closed) return close(c);
        return updateInterest(c);
      }
      c.handshakeDone = true;
      c.want = Want::Read;
      c.deadline = Clock::now() + options_.idleTimeout;
    }
    if (!c.out.empty()) {
      const Io r = WritePending(c);
      if (r == Io::Closed) return close(c);
      if (r == Io::WouldBlock) return updateInterest(c);
    }
    if (c.closeAfterWrite) return close(c);

    bool peerClosed = false;
    for (int round = 0; round < 16; ++round) {
      const Io r = ReadAvailable(c, inputCap);
      const std::size_t before = c.in.size();
      processBuffered(c);
      if (r == Io::Closed) {
        peerClosed = true;
        break;
      }
      if (r == Io::WouldBlock || c.closeAfterWrite || !c.out.empty() || c.in.size() >= before) break;
    }
    if (peerClosed) c.closeAfterWrite = true;
    if (!c.out.empty()) {
      c.deadline = Clock::now() + options_.writeTimeout;
      const Io r = WritePending(c);
      if (r == Io::Closed) return close(c);
      if (r == Io::WouldBlock) return updateInterest(c);
    }
    if (c.closeAfterWrite) return close(c);
    if (!c.requestStarted) c.deadline = Clock::now() + options_.idleTimeout;
    updateInterest(c);
  };

  auto acceptAll = [&] {
    for (;;) {
      sockaddr_storage address{};
      socklen_t length = sizeof address;
      const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&address), &length,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR) continue;
        if (errno == EMFILE || errno == ENFILE)
          engine::Log::Error("HTTP: out of file descriptors; not accepting for now");
        return;
      }
      if (connections_.load() >= options_.maxConnections) {
        ::close(fd);
        continue;
      }
      const int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      auto c = std::make_unique<Connection>(limits);
      c->fd = fd;
      char text[INET6_ADDRSTRLEN] = "";
      if (address.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&address)->sin_addr, text, sizeof text);
      else if (address.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr, text, sizeof text);
      c->peer = text;
      if (options_.tls) {
        c->ssl = SSL_new(options_.tls);
        if (!c->ssl) continue;  // c closes the socket
        SSL_set_fd(c->ssl, fd);
        SSL_set_accept_state(c->ssl);
        c->deadline = Clock::now() + options_.requestTimeout;
      } else {
        c->deadline = Clock::now() + options_.idleTimeout;
      }
      epoll_event ev{};
      ev.events = EPOLLIN;
      ev.data.fd = fd;
      c->interest = EPOLLIN;
      if (::epoll_ctl(w.epollFd, EPOLL_CTL_ADD, fd, &ev) != 0) continue;
      connections_.fetch_add(1);
      w.connections.emplace(fd, std::move(c));
    }
  };

  std::vector<epoll_event> events(256);
  Clock::time_point nextSweep = Clock::now() + std::chrono::milliseconds(250);
  while (!stopping_.load()) {
    const int n = ::epoll_wait(w.epollFd, events.data(), static_cast<int>(events.size()), 250);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == listenFd_) {
        acceptAll();
      } else if (fd == w.wakeFd) {
        // Stop() asked; the loop condition sees it.
      } else if (auto it = w.connections.find(fd); it != w.connections.end()) {
        Connection& c = *it->second;
        if ((events[i].events & (EPOLLERR | EPOLLHUP)) && !(events[i].events & EPOLLIN)) {
          close(c);
        } else {
          service(c);
        }
      }
    }
    const auto now = Clock::now();
    if (now >= nextSweep) {
      nextSweep = now + std::chrono::milliseconds(250);
      std::vector<int> expired;
      for (const auto& [fd, c] : w.connections)
        if (c->deadline <= now) expired.push_back(fd);
      for (int fd : expired) close(*w.connections.at(fd));
    }
  }
  for (auto& [fd, c] : w.connections) {
    ::epoll_ctl(w.epollFd, EPOLL_CTL_DEL, fd, nullptr);
    connections_.fetch_sub(1);
  }
  w.connections.clear();
}

}  // namespace server
