// Test helper: a blocking HTTP/1.1 client on one keep-alive loopback connection, for tests
// that send many requests at once or have the service die under them.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace testing_support {

class RawClient {
 public:
  explicit RawClient(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    timeval tv{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  struct Reply {
    int status = 0;  // 0: the connection failed
    std::string body;
  };

  // POST PATH?publickey=K with a form body.
  Reply Post(const std::string& publicKey, const std::string& form,
             const std::string& path = "/v1") {
    const std::string request = "POST " + path + "?publickey=" + publicKey +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n"
                                "Content-Length: " +
                                std::to_string(form.size()) + "\r\n\r\n" + form;
    Reply reply;
    if (fd_ < 0) return reply;
    for (std::size_t sent = 0; sent < request.size();) {
      const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return reply;
      sent += static_cast<std::size_t>(n);
    }
    std::string in;
    char chunk[16384];
    std::size_t headEnd = std::string::npos, length = 0;
    for (;;) {
      if (headEnd != std::string::npos && in.size() >= headEnd + 4 + length) break;
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) return reply;
      in.append(chunk, static_cast<std::size_t>(n));
      if (headEnd == std::string::npos && (headEnd = in.find("\r\n\r\n")) != std::string::npos) {
        const auto at = in.find("Content-Length: ");
        if (at == std::string::npos || at > headEnd) return reply;
        length = std::strtoul(in.c_str() + at + 16, nullptr, 10);
      }
    }
    reply.status = std::atoi(in.c_str() + 9);  // "HTTP/1.1 200"
    reply.body = in.substr(headEnd + 4, length);
    return reply;
  }

 private:
  int fd_ = -1;
};

}  // namespace testing_support
