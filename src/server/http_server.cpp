#include "server/http_server.h"

// Boost 1.74's Asio uses std::exchange without including <utility> itself, so <utility>
// comes before every Boost header.
// clang-format off
#include <utility>
// clang-format on

#include <openssl/ssl.h>
#include <sys/resource.h>

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "logging/log.h"
#include "server/connection_limits.h"
#include "server/http_request_reader.h"
#include "server/log_once.h"

namespace server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kAcceptPause = std::chrono::milliseconds(100);
constexpr auto kConditionLogInterval = std::chrono::seconds(10);

// The deadline a connection is running against.
enum class Deadline { Request, Answer, Idle };

// Requests with the handler, so that Stop() can wait for their answers: a handler's objects
// must outlive its last responder.
class InFlight {
 public:
  void Begin() {
    std::lock_guard lock(mutex_);
    ++count_;
  }
  void End() {
    std::lock_guard lock(mutex_);
    if (--count_ == 0) idle_.notify_all();
  }
  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return count_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  std::size_t count_ = 0;
};

// What an answer needs of its connection, whichever stream it runs on.
class Answerable {
 public:
  virtual ~Answerable() = default;
  // From any thread: writes the answer on the connection's own strand.
  virtual void Deliver(HttpResponse response) = 0;
};

// One request with the handler. It answers 500 if the handler drops it unanswered.
class AnswerSlot {
 public:
  AnswerSlot(std::shared_ptr<Answerable> connection, std::shared_ptr<InFlight> inFlight)
      : connection_(std::move(connection)), inFlight_(std::move(inFlight)) {
    inFlight_->Begin();
  }
  ~AnswerSlot() {
    if (!answered_.exchange(true)) {
      HttpResponse failed;
      failed.status = 500;
      failed.contentType = "text/plain";
      failed.close = true;
      connection_->Deliver(std::move(failed));
    }
    inFlight_->End();
  }
  AnswerSlot(const AnswerSlot&) = delete;
  AnswerSlot& operator=(const AnswerSlot&) = delete;

  void Answer(HttpResponse response) {
    if (!answered_.exchange(true)) connection_->Deliver(std::move(response));
  }

 private:
  std::shared_ptr<Answerable> connection_;
  std::shared_ptr<InFlight> inFlight_;
  std::atomic<bool> answered_{false};
};

}  // namespace

struct HttpServer::Impl {
  Impl(HttpServerOptions o, HttpAsyncHandler h)
      : options(std::move(o)),
        handler(std::move(h)),
        limits(options.maxConnections, options.maxConnectionsPerAddress) {
    for (int i = 0; i < std::max(1, options.threads); ++i)
      loops.push_back(std::make_unique<Loop>());
  }

  void LimitToFiles();
  void NoteTimeout(Deadline deadline);
  void Accept();
  struct Loop;
  void OnAccept(const boost::system::error_code& error, tcp::socket socket, Loop& loop);

  HttpServerOptions options;
  HttpAsyncHandler handler;
  ConnectionLimits limits;  // before the loop: the connections it holds give their slots back
  std::optional<net::ssl::context> tls;
  std::shared_ptr<InFlight> inFlight = std::make_shared<InFlight>();
  LogOncePer acceptFailureLog{kConditionLogInterval};
  ConnectionMetrics ownMetrics;  // when the options bring none
  ConnectionMetrics& metrics = options.metrics ? *options.metrics : ownMetrics;
  CountedLog requestTimeoutLog{kConditionLogInterval};
  CountedLog answerTimeoutLog{kConditionLogInterval};
  LogOncePer capLog{kConditionLogInterval};
  LogOncePer addressCapLog{kConditionLogInterval};
  std::atomic<bool> stopping{false};
  std::uint16_t boundPort = 0;

  // One event loop per thread, each connection on one of them: a loop and its connections
  // need no locks, and a connection goes to the loop with the fewest. Destroyed before the
  // members above, with the connections still on them.
  struct Loop {
    net::io_context context{1};  // run by one thread
    // Keeps it running while it has nothing to do.
    net::executor_work_guard<net::io_context::executor_type> busy{context.get_executor()};
    // Makes the loop's descriptors (epoll, eventfd, timerfd) now, so that Start counts them.
    net::steady_timer warm{context};
    std::atomic<std::size_t> connections{0};
  };
  std::vector<std::unique_ptr<Loop>> loops;
  // The acceptor has a loop and thread of its own, so that a busy loop delays no new
  // connection.
  Loop acceptLoop;
  std::optional<tcp::acceptor> acceptor;
  std::optional<net::steady_timer> acceptPause;
  std::vector<std::thread> threads;
};

namespace {

template <class Stream>
class Connection final : public Answerable,
                         public std::enable_shared_from_this<Connection<Stream>> {
 public:
  static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

  Connection(HttpServer::Impl& server, Stream stream, std::unique_ptr<ConnectionLimits::Slot> slot,
             std::atomic<std::size_t>& loopConnections)
      : server_(server),
        stream_(std::move(stream)),
        slot_(std::move(slot)),
        loopConnections_(loopConnections),
        buffer_(server.options.limits.maxHeaderBytes + server.options.limits.maxBodyBytes + 8192),
        reader_(server.options.limits) {}
  ~Connection() override {
    --loopConnections_;
    --server_.metrics.open;
  }

  void Start() {
    // A new connection has the request deadline to bring its first request, not the idle
    // time of a connection that has already been served.
    Tcp().expires_after(server_.options.requestTimeout);
    if constexpr (kTls) {
      stream_.async_handshake(
          net::ssl::stream_base::server,
          [self = this->shared_from_this()](const boost::system::error_code& e) {
            if (e) return self->Ended(e);
            self->ReadHead();
          });
    } else {
      ReadHead();
    }
  }

  // Nothing else runs on the connection while its request is with the handler (no read,
  // no timer), so the answer's write may start on the handler's thread at once; it finishes
  // on the connection's loop.
  void Deliver(HttpResponse response) override { Write(std::move(response)); }

 private:
  beast::tcp_stream& Tcp() { return beast::get_lowest_layer(stream_); }

  // Between requests: the idle time until the next one's first byte, then its deadline.
  void AwaitNext() {
    reader_.Reset();
    if (buffer_.size() > 0) {  // pipelined: already here
      Tcp().expires_after(server_.options.requestTimeout);
      return ReadHead();
    }
    Tcp().expires_after(server_.options.idleTimeout);
    deadline_ = Deadline::Idle;
    stream_.async_read_some(
        buffer_.prepare(4096),
        [self = this->shared_from_this()](const boost::system::error_code& e, std::size_t n) {
          self->buffer_.commit(n);
          if (e) return self->Ended(e);
          self->deadline_ = Deadline::Request;
          self->Tcp().expires_after(self->server_.options.requestTimeout);
          self->ReadHead();
        });
  }

  void ReadHead() {
    // Empty lines before a request line are skipped (the request deadline still runs), so
    // the parser starts on the first byte that is not one.
    const auto data = buffer_.data();
    const std::string_view ahead(static_cast<const char*>(data.data()), data.size());
    const std::size_t blank = HttpRequestReader::BlankLinesAhead(ahead);
    const bool undecided = ahead.size() == blank || ahead.substr(blank) == "\r";
    buffer_.consume(blank);
    if (!undecided) return ReadHeadFromStream();
    stream_.async_read_some(
        buffer_.prepare(4096),
        [self = this->shared_from_this()](const boost::system::error_code& e, std::size_t n) {
          self->buffer_.commit(n);
          if (e) return self->Ended(e);
          self->ReadHead();
        });
  }

  void ReadHeadFromStream() {
    http::async_read_header(stream_, buffer_, reader_.parser(),
                            [self = this->shared_from_this()](const boost::system::error_code& e,
                                                              std::size_t) { self->OnHead(e); });
  }

  void OnHead(const boost::system::error_code& error) {
    if (error) return Failed(error);
    if (const int status = reader_.CheckHead()) return Refuse(status);
    if (reader_.parser().is_done()) return Dispatch(reader_.Take(Peer()));
    if (!reader_.WantsContinue()) return ReadBody();
    continue_.version(11);
    continue_.result(http::status::continue_);
    http::async_write(
        stream_, continue_,
        [self = this->shared_from_this()](const boost::system::error_code& e, std::size_t) {
          if (e) return self->Ended(e);
          self->ReadBody();
        });
  }

  void ReadBody() {
    http::async_read(
        stream_, buffer_, reader_.parser(),
        [self = this->shared_from_this()](const boost::system::error_code& e, std::size_t) {
          if (e) return self->Failed(e);
          self->Dispatch(self->reader_.Take(self->Peer()));
        });
  }

  void Failed(const boost::system::error_code& error) {
    const auto data = buffer_.data();
    const int status = HttpRequestReader::StatusOf(
        error, std::string_view(static_cast<const char*>(data.data()), data.size()));
    if (status == 0) return Ended(error);
    Refuse(status);
  }

  // The handler still sees the request (for its log and its error body); the status is ours.
  void Refuse(int status) {
    refusal_ = status;
    Dispatch(reader_.Refused(status, Peer()));
  }

  void Dispatch(HttpRequest request) {
    Tcp().expires_never();  // the handler takes its time; the answer's write has its own
    keepAlive_ = request.keepAlive && refusal_ == 0;
    head_ = request.method == "HEAD";
    auto slot = std::make_shared<AnswerSlot>(this->shared_from_this(), server_.inFlight);
    HttpResponder respond = [slot](HttpResponse response) { slot->Answer(std::move(response)); };
    slot.reset();
    try {
      server_.handler(std::move(request), std::move(respond));
    } catch (const std::exception& e) {
      logging::Log::Error(std::string("HTTP handler failed: ") + e.what());
    }
  }

  void Write(HttpResponse answer) {
    if (refusal_) {
      answer.status = refusal_;
      answer.close = true;
    }
    const bool keepAlive = keepAlive_ && !answer.close && !server_.stopping.load();
    response_.emplace();
    auto& r = *response_;
    r.version(11);
    r.result(static_cast<unsigned>(answer.status));
    if (answer.status != 204) r.set(http::field::content_type, answer.contentType);
    r.set(http::field::cache_control, "no-store");
    r.set("X-Content-Type-Options", "nosniff");
    for (const auto& [name, value] : answer.headers) r.insert(name, value);
    r.set(http::field::connection, keepAlive ? "keep-alive" : "close");
    if (head_) {
      r.content_length(answer.body.size());  // what a GET would send; the body stays here
    } else if (answer.status != 204) {
      r.body() = std::move(answer.body);
      r.prepare_payload();
    }
    Tcp().expires_after(server_.options.writeTimeout);
    deadline_ = Deadline::Answer;
    http::async_write(stream_, r,
                      [self = this->shared_from_this(), keepAlive](
                          const boost::system::error_code& e, std::size_t) {
                        self->response_.reset();
                        if (e) return self->Ended(e);
                        if (!keepAlive) return self->Finish();
                        self->AwaitNext();
                      });
  }

  // After the last answer: a TLS goodbye, then the socket closes.
  void Finish() {
    if constexpr (kTls) {
      Tcp().expires_after(std::chrono::seconds(1));
      stream_.async_shutdown(
          [self = this->shared_from_this()](const boost::system::error_code&) { self->Close(); });
    } else {
      boost::system::error_code ignored;
      Tcp().socket().shutdown(tcp::socket::shutdown_send, ignored);
      Close();
    }
  }

  // A read or write that failed: a deadline passed, or the peer went away.
  void Ended(const boost::system::error_code& error) {
    if (error == beast::error::timeout) server_.NoteTimeout(deadline_);
    Close();
  }

  void Close() {
    boost::system::error_code ignored;
    Tcp().socket().close(ignored);
  }

  const std::string& Peer() const { return slot_->address(); }

  HttpServer::Impl& server_;
  Stream stream_;
  std::unique_ptr<ConnectionLimits::Slot> slot_;
  std::atomic<std::size_t>& loopConnections_;
  beast::flat_buffer buffer_;
  HttpRequestReader reader_;
  http::response<http::empty_body> continue_;
  std::optional<http::response<http::string_body>> response_;
  bool keepAlive_ = true;
  bool head_ = false;
  Deadline deadline_ = Deadline::Request;
  int refusal_ = 0;
};

}  // namespace

namespace {

// The descriptors the process holds (without the one that lists them); 0 when unknown.
std::size_t OpenFiles() {
  std::error_code error;
  std::size_t count = 0;
  for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
       it.increment(error))
    ++count;
  return count > 0 ? count - 1 : 0;
}

}  // namespace

void HttpServer::Impl::LimitToFiles() {
  // Every connection is a file. Past the limit, accept fails and the connection waits in
  // the queue; the cap keeps the service short of that limit instead.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return;
  if (files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    ::getrlimit(RLIMIT_NOFILE, &files);
  }
  if (files.rlim_cur == RLIM_INFINITY) return;
  const std::size_t available = static_cast<std::size_t>(files.rlim_cur);
  // What the process holds already (the loops, the store, the log...) plus what it may open.
  const std::size_t kept = OpenFiles() + options.reservedFiles;
  const std::size_t room = available > 2 * kept ? available - kept : available / 2;
  if (room < limits.total()) {
    logging::Log::Warning("HTTP: the file limit of " + std::to_string(available) + " allows " +
                          std::to_string(room) + " connections; the cap of " +
                          std::to_string(limits.total()) + " is lowered to that");
    limits.SetTotal(room);
  }
}

void HttpServer::Impl::NoteTimeout(Deadline deadline) {
  // Idle keep-alive connections expire all the time; the other two are clients that stall.
  if (deadline == Deadline::Idle) {
    ++metrics.timedOutIdle;
    return;
  }
  const bool request = deadline == Deadline::Request;
  ++(request ? metrics.timedOutRequest : metrics.timedOutAnswer);
  if (const std::uint64_t count = (request ? requestTimeoutLog : answerTimeoutLog).Note())
    logging::Log::Warning(std::string("HTTP: closed a connection that did not ") +
                          (request ? "bring its request" : "take its answer") +
                          " in time (a slow or stalled client)" + CountedLog::Times(count));
}

void HttpServer::Impl::Accept() {
  Loop* target = loops.front().get();
  for (const auto& loop : loops)
    if (loop->connections.load() < target->connections.load()) target = loop.get();
  acceptor->async_accept(target->context,
                         [this, target](const boost::system::error_code& e, tcp::socket socket) {
                           OnAccept(e, std::move(socket), *target);
                         });
}

void HttpServer::Impl::OnAccept(const boost::system::error_code& error, tcp::socket socket,
                                Loop& loop) {
  if (stopping.load() || error == net::error::operation_aborted) return;
  if (error) {
    // Out of files or memory: the connection stays queued and the listening socket stays
    // ready, so trying again at once would spin. Pause, and say so once in a while.
    ++metrics.acceptFailures;
    if (acceptFailureLog.Due())
      logging::Log::Error("HTTP: cannot accept connections (" + error.message() + "); pausing");
    acceptPause->expires_after(kAcceptPause);
    acceptPause->async_wait([this](const boost::system::error_code& e) {
      if (!e) Accept();
    });
    return;
  }
  boost::system::error_code ignored;
  const auto remote = socket.remote_endpoint(ignored);
  std::unique_ptr<ConnectionLimits::Slot> slot;
  switch (limits.Admit(remote.address().to_string(ignored), slot)) {
    case ConnectionLimits::Verdict::Admitted: break;
    case ConnectionLimits::Verdict::TooMany:
      ++metrics.refusedCap;
      if (capLog.Due())
        logging::Log::Warning("HTTP: " + std::to_string(limits.total()) +
                              " connections open, the most allowed; closing new ones");
      socket.close(ignored);
      return Accept();
    case ConnectionLimits::Verdict::TooManyFromAddress:
      ++metrics.refusedAddressCap;
      if (addressCapLog.Due())
        logging::Log::Warning("HTTP: client " + remote.address().to_string(ignored) + " holds " +
                              std::to_string(limits.perAddress()) +
                              " connections, the most one address may; closing its new ones");
      socket.close(ignored);
      return Accept();
  }
  socket.set_option(tcp::no_delay(true), ignored);
  ++loop.connections;
  ++metrics.accepted;
  ++metrics.open;
  if (tls) {
    std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(
        *this, beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *tls),
        std::move(slot), loop.connections)
        ->Start();
  } else {
    std::make_shared<Connection<beast::tcp_stream>>(*this, beast::tcp_stream(std::move(socket)),
                                                    std::move(slot), loop.connections)
        ->Start();
  }
  Accept();
}

HttpServer::HttpServer(HttpServerOptions options, HttpHandler handler)
    : HttpServer(std::move(options),
                 [handler = std::move(handler)](HttpRequest request, HttpResponder respond) {
                   respond(handler(request));
                 }) {}

HttpServer::HttpServer(HttpServerOptions options, HttpAsyncHandler handler)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handler))) {}

HttpServer::~HttpServer() {
  Stop();
}

std::uint16_t HttpServer::BoundPort() const {
  return impl_->boundPort;
}

Expected<> HttpServer::Start() {
  Impl& s = *impl_;
  const std::string port = std::to_string(s.options.port);
  boost::system::error_code e;
  net::io_context& accepting = s.acceptLoop.context;
  s.acceptor.emplace(accepting);
  s.acceptPause.emplace(accepting);
  tcp::resolver resolver(accepting);
  const auto found = resolver.resolve(s.options.host, port,
                                      tcp::resolver::passive | tcp::resolver::numeric_service, e);
  if (e) return Failure{.text = "cannot resolve " + s.options.host + ": " + e.message()};
  std::string error;
  for (const auto& entry : found) {
    s.acceptor->open(entry.endpoint().protocol(), e);
    if (!e) s.acceptor->set_option(tcp::acceptor::reuse_address(true), e);
    if (!e) s.acceptor->bind(entry.endpoint(), e);
    if (!e) s.acceptor->listen(4096, e);
    if (!e) break;
    error = "cannot listen on " + s.options.host + ":" + port + ": " + e.message();
    boost::system::error_code ignored;
    s.acceptor->close(ignored);
  }
  if (!s.acceptor->is_open())
    return Failure{.text =
                       error.empty() ? "cannot listen on " + s.options.host + ":" + port : error};
  s.boundPort = s.acceptor->local_endpoint(e).port();
  if (s.options.tls) {
    SSL_CTX_up_ref(s.options.tls);  // the context frees its handle, and the caller keeps theirs
    s.tls.emplace(s.options.tls);
  }
  s.LimitToFiles();
  s.Accept();
  for (auto& loop : s.loops) s.threads.emplace_back([&context = loop->context] { context.run(); });
  s.threads.emplace_back([&s] { s.acceptLoop.context.run(); });
  return {};
}

void HttpServer::Stop() {
  Impl& s = *impl_;
  if (s.stopping.exchange(true)) return;
  s.acceptLoop.context.stop();
  for (auto& loop : s.loops) loop->context.stop();
  for (auto& thread : s.threads) thread.join();
  s.threads.clear();
  boost::system::error_code ignored;
  if (s.acceptor) s.acceptor->close(ignored);
  // Their answers go nowhere now, but the handler may still be writing them.
  s.inFlight->WaitIdle();
}

}  // namespace server
