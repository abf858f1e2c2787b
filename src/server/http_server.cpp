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
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "logging/log.h"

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
  std::uint64_t id = 0;   // tells this connection from a later one on the same socket number
  bool awaiting = false;  // a request is with the handler; the next ones wait their turn
  Want want = Want::Read;
  std::uint32_t interest = 0;
  Clock::time_point deadline;
};

std::string ErrorBody(int code) {
  return "{\"success\":false,\"errorcode\":" + std::to_string(code) + "}";
}

Io SslResult(Connection& c, int r) {
  switch (SSL_get_error(c.ssl, r)) {
    case SSL_ERROR_WANT_READ: c.want = Want::Read; return Io::WouldBlock;
    case SSL_ERROR_WANT_WRITE: c.want = Want::Write; return Io::WouldBlock;
    default: return Io::Closed;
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

// An answer given after the handler returned, on its way to the worker of its connection.
struct Answer {
  int fd;
  std::uint64_t id;
  bool keepAlive;
  HttpResponse response;
};

// Shared by a worker and the responders of its requests, which may outlive it.
struct Mailbox {
  std::mutex mutex;
  std::vector<Answer> answers;
  int wakeFd = -1;

  ~Mailbox() {
    if (wakeFd >= 0) ::close(wakeFd);
  }
  void Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
  }
};

}  // namespace

// Requests with the handler, so that Stop() can wait for their answers: a handler's
// objects must outlive its last responder.
struct HttpServer::InFlight {
  std::mutex mutex;
  std::condition_variable idle;
  std::size_t count = 0;

  void Begin() {
    std::lock_guard lock(mutex);
    ++count;
  }
  void End() {
    std::lock_guard lock(mutex);
    if (--count == 0) idle.notify_all();
  }
  void WaitIdle() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [&] { return count == 0; });
  }
};

// One request with the handler, shared by the worker and the responder. It ends when the
// last responder is gone, answered or not (a handler that threw drops it unanswered).
struct HttpServer::Dispatch {
  explicit Dispatch(std::shared_ptr<InFlight> inFlight) : inFlight(std::move(inFlight)) {
    this->inFlight->Begin();
  }
  ~Dispatch() { inFlight->End(); }
  Dispatch(const Dispatch&) = delete;
  Dispatch& operator=(const Dispatch&) = delete;

  std::shared_ptr<InFlight> inFlight;
  bool inHandler = true;   // an answer given now is taken by the worker at once
  bool abandoned = false;  // the handler threw; an answer it gives later is dropped
  std::optional<HttpResponse> immediate;
};

struct HttpServer::Worker {
  int epollFd = -1;
  std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
  std::thread thread;
  std::unordered_map<int, std::unique_ptr<Connection>> connections;
  // Its connections, counted when handed to it, so that the next one goes to the least busy.
  std::atomic<std::size_t> load{0};
  // Connections another worker accepted for this one: socket and client address.
  std::mutex inboxMutex;
  std::vector<std::pair<int, std::string>> inbox;

  std::uint64_t nextId = 0;

  ~Worker() {
    connections.clear();
    for (const auto& [fd, peer] : inbox) ::close(fd);
    if (epollFd >= 0) ::close(epollFd);
  }

  void Wake() { mailbox->Wake(); }
};

HttpServer::HttpServer(HttpServerOptions options, HttpHandler handler)
    : HttpServer(std::move(options),
                 [handler = std::move(handler)](HttpRequest request, HttpResponder respond) {
                   respond(handler(request));
                 }) {}

HttpServer::HttpServer(HttpServerOptions options, HttpAsyncHandler handler)
    : options_(std::move(options)),
      handler_(std::move(handler)),
      inFlight_(std::make_shared<InFlight>()) {}

HttpServer::~HttpServer() {
  Stop();
}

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
    error =
        std::string("cannot listen on ") + options_.host + ":" + port + ": " + std::strerror(errno);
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
  boundPort_ =
      ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                        : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);

  const int threads = std::max(1, options_.threads);
  for (int i = 0; i < threads; ++i) {
    auto worker = std::make_unique<Worker>();
    worker->epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    worker->mailbox->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLEXCLUSIVE;
    ev.data.fd = listenFd_;
    ::epoll_ctl(worker->epollFd, EPOLL_CTL_ADD, listenFd_, &ev);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = worker->mailbox->wakeFd;
    ::epoll_ctl(worker->epollFd, EPOLL_CTL_ADD, worker->mailbox->wakeFd, &wake);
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
  for (auto& worker : workers_) worker->Wake();
  for (auto& worker : workers_)
    if (worker->thread.joinable()) worker->thread.join();
  workers_.clear();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
  // Their answers go nowhere now, but the handler may still be writing them.
  inFlight_->WaitIdle();
}

void HttpServer::Run(Worker& w) {
  const HttpLimits limits = options_.limits;
  // Room for one whole request, and a little of the next when a client pipelines.
  const std::size_t inputCap = limits.maxHeaderBytes + limits.maxBodyBytes + 4096;

  auto close = [&](Connection& c) {
    const int fd = c.fd;
    ::epoll_ctl(w.epollFd, EPOLL_CTL_DEL, fd, nullptr);
    connections_.fetch_sub(1);
    w.load.fetch_sub(1);
    w.connections.erase(fd);  // destroys c
  };

  auto updateInterest = [&](Connection& c) {
    std::uint32_t wanted;
    if (c.awaiting && c.out.empty()) {
      wanted = 0;  // nothing is read until the answer is out (errors still arrive)
    } else if (c.ssl && !c.handshakeDone) {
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

  auto take = [&](Connection& c, bool requestKeepAlive, HttpResponse response) {
    c.awaiting = false;
    const bool keepAlive = requestKeepAlive && !response.close && !stopping_.load();
    c.out += SerializeResponse(response, keepAlive);
    if (!keepAlive) c.closeAfterWrite = true;
  };

  // Hands every complete request in the buffer to the handler, in order, one at a time: the
  // next waits until the answer to this one is in.
  auto processBuffered = [&](Connection& c) {
    while (!c.closeAfterWrite && !c.awaiting && !c.in.empty()) {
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
      const bool keepAlive = request.keepAlive;
      c.awaiting = true;
      auto dispatch = std::make_shared<Dispatch>(inFlight_);
      HttpResponder respond = [mailbox = w.mailbox, dispatch, fd = c.fd, id = c.id,
                               keepAlive](HttpResponse response) {
        bool wake = false;
        {
          std::lock_guard lock(mailbox->mutex);
          if (dispatch->inHandler) {
            dispatch->immediate = std::move(response);
          } else if (!dispatch->abandoned) {
            mailbox->answers.push_back(Answer{fd, id, keepAlive, std::move(response)});
            wake = true;
          }
        }
        if (wake) mailbox->Wake();
      };
      bool threw = false;
      try {
        handler_(std::move(request), std::move(respond));
      } catch (const std::exception& e) {
        logging::Log::Error(std::string("HTTP handler failed: ") + e.what());
        threw = true;
      }
      std::optional<HttpResponse> immediate;
      {
        std::lock_guard lock(w.mailbox->mutex);
        dispatch->inHandler = false;
        immediate = std::move(dispatch->immediate);
        if (threw && !immediate) dispatch->abandoned = true;
      }
      if (threw && !immediate) {
        // Assume it will not answer; if it does all the same, the answer is dropped.
        HttpResponse failed;
        failed.status = 500;
        failed.body = ErrorBody(1);
        immediate = std::move(failed);
      }
      if (immediate) take(c, keepAlive, std::move(*immediate));
    }
  };

  std::function<void(Connection&)> flush;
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
    if (c.closeAfterWrite && !c.awaiting) return close(c);
    if (c.awaiting) return updateInterest(c);

    bool peerClosed = false;
    for (int round = 0; round < 16; ++round) {
      const Io r = ReadAvailable(c, inputCap);
      const std::size_t before = c.in.size();
      processBuffered(c);
      if (r == Io::Closed) {
        peerClosed = true;
        break;
      }
      if (r == Io::WouldBlock || c.closeAfterWrite || c.awaiting || !c.out.empty() ||
          c.in.size() >= before)
        break;
    }
    // A peer that stopped sending still gets the answer it waits for.
    if (peerClosed && !c.awaiting) c.closeAfterWrite = true;
    flush(c);
  };

  // After processing: send what is ready, close or wait for the next request.
  flush = [&](Connection& c) {
    if (!c.out.empty()) {
      c.deadline = Clock::now() + options_.writeTimeout;
      const Io r = WritePending(c);
      if (r == Io::Closed) return close(c);
      if (r == Io::WouldBlock) return updateInterest(c);
    }
    if (c.closeAfterWrite && !c.awaiting) return close(c);
    if (!c.requestStarted) c.deadline = Clock::now() + options_.idleTimeout;
    updateInterest(c);
  };

  // Answers given later, from the mailbox; each lets its connection go on with the next.
  auto deliverAnswers = [&] {
    std::vector<Answer> answers;
    {
      std::lock_guard lock(w.mailbox->mutex);
      answers.swap(w.mailbox->answers);
    }
    for (Answer& a : answers) {
      const auto it = w.connections.find(a.fd);
      if (it == w.connections.end() || it->second->id != a.id || !it->second->awaiting) continue;
      Connection& c = *it->second;
      take(c, a.keepAlive, std::move(a.response));
      processBuffered(c);
      flush(c);
    }
  };

  auto adopt = [&](int fd, std::string peer) {
    auto c = std::make_unique<Connection>(limits);
    c->fd = fd;
    c->id = ++w.nextId;
    c->peer = std::move(peer);
    bool ok = true;
    if (options_.tls) {
      c->ssl = SSL_new(options_.tls);
      ok = c->ssl != nullptr;
      if (ok) {
        SSL_set_fd(c->ssl, fd);
        SSL_set_accept_state(c->ssl);
      }
      c->deadline = Clock::now() + options_.requestTimeout;
    } else {
      c->deadline = Clock::now() + options_.idleTimeout;
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    c->interest = EPOLLIN;
    if (!ok || ::epoll_ctl(w.epollFd, EPOLL_CTL_ADD, fd, &ev) != 0) {
      w.load.fetch_sub(1);
      return;  // c closes the socket
    }
    connections_.fetch_add(1);
    w.connections.emplace(fd, std::move(c));
  };

  // A worker's requests are answered one after the other, so a connection waits for the
  // others of its worker. One worker taking every connection of a burst would leave the
  // others idle; each new one goes to the worker with the fewest instead.
  auto acceptAll = [&] {
    for (;;) {
      sockaddr_storage address{};
      socklen_t length = sizeof address;
      const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&address), &length,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR) continue;
        if (errno == EMFILE || errno == ENFILE)
          logging::Log::Error("HTTP: out of file descriptors; not accepting for now");
        return;
      }
      if (connections_.load() >= options_.maxConnections) {
        ::close(fd);
        continue;
      }
      const int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      char text[INET6_ADDRSTRLEN] = "";
      if (address.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&address)->sin_addr, text,
                    sizeof text);
      else if (address.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr, text,
                    sizeof text);
      Worker* target = &w;
      for (const auto& other : workers_)
        if (other->load.load() < target->load.load()) target = other.get();
      target->load.fetch_add(1);
      if (target == &w) {
        adopt(fd, text);
      } else {
        {
          std::lock_guard lock(target->inboxMutex);
          target->inbox.emplace_back(fd, text);
        }
        target->Wake();
      }
    }
  };

  auto adoptHandedOver = [&] {
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(w.mailbox->wakeFd, &count, sizeof count);
    std::vector<std::pair<int, std::string>> handed;
    {
      std::lock_guard lock(w.inboxMutex);
      handed.swap(w.inbox);
    }
    for (auto& [fd, peer] : handed) adopt(fd, std::move(peer));
  };

  std::vector<epoll_event> events(256);
  Clock::time_point nextSweep = Clock::now() + std::chrono::milliseconds(250);
  while (!stopping_.load()) {
    const int n = ::epoll_wait(w.epollFd, events.data(), static_cast<int>(events.size()), 250);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == listenFd_) {
        acceptAll();
      } else if (fd == w.mailbox->wakeFd) {
        adoptHandedOver();  // or Stop() asked, which the loop condition sees
        deliverAnswers();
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
        if (!c->awaiting && c->deadline <= now) expired.push_back(fd);
      for (int fd : expired) close(*w.connections.at(fd));
    }
  }
  for (auto& [fd, c] : w.connections) {
    ::epoll_ctl(w.epollFd, EPOLL_CTL_DEL, fd, nullptr);
    connections_.fetch_sub(1);
    w.load.fetch_sub(1);
  }
  w.connections.clear();
}

}  // namespace server
