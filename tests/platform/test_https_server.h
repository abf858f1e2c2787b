// A small HTTP/1.1 server for tests on 127.0.0.1, plain or over TLS, with throwaway
// certificates made at run time.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

using TestHeaders = std::vector<std::pair<std::string, std::string>>;

struct TestRequest {
  std::string method;
  std::string target;  // path and query as sent
  TestHeaders headers;
  std::string body;

  // The first header of that name, compared without case; empty when absent.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
};

struct TestReply {
  TestReply() = default;
  TestReply(int status, std::string body, std::string contentType = "text/plain",
            TestHeaders headers = {})
      : status(status),
        body(std::move(body)),
        contentType(std::move(contentType)),
        headers(std::move(headers)) {}

  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  TestHeaders headers;
  // False: no Content-Length, the body runs until the connection closes.
  bool sendLength = true;
};

// A throwaway certificate authority and one server certificate it signed, all PEM.
struct TestCertificates {
  std::string caPem;
  std::string caKeyPem;
  std::string certPem;
  std::string keyPem;

  // A new authority, and a server certificate for the names: IPv4 addresses or DNS names.
  static TestCertificates Make(const std::vector<std::string>& names = {"127.0.0.1", "localhost"});
  // Another server certificate from the same authority.
  TestCertificates Reissue(const std::vector<std::string>& names) const;
};

// A folder under the system's temporary folder, removed with everything in it.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Write(const std::string& name, std::string_view content) const;

 private:
  std::filesystem::path path_;
};

// Serves one connection at a time on its own thread; every request gets the handler's reply
// and the connection is closed. The handler runs on the server thread and may block (a test
// then must unblock it before the server goes).
class TestHttpServer {
 public:
  using Handler = std::function<TestReply(const TestRequest&)>;

  explicit TestHttpServer(Handler handler);                      // http://
  TestHttpServer(Handler handler, const TestCertificates& tls);  // https://
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:PORT" (or https) followed by the path.
  std::string Url(std::string_view path) const;

  std::vector<TestRequest> Requests() const;
  std::size_t RequestCount() const;
  // Connections whose TLS handshake did not complete (the client refused us, say).
  std::size_t FailedHandshakes() const { return failedHandshakes_.load(); }

 private:
  void Serve();
  void ServeConnection(int socket);

  Handler handler_;
  void* tls_ = nullptr;  // SSL_CTX, kept opaque so users need no OpenSSL headers
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<std::size_t> failedHandshakes_{0};
  mutable std::mutex mutex_;
  std::vector<TestRequest> requests_;
  std::thread thread_;
};

// A free port on 127.0.0.1 that nothing listens on (bound, then released).
int UnusedPort();

}  // namespace test_support
