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

// Requests go one after another: Receive keeps no bytes between calls, so anything read past the
// end of a reply is lost. After a reply with status 0 the object should be replaced, since the
// socket is opened only in the constructor.
class RawClient {
 public:
  // A failed connection is not reported here: fd_ stays negative, and Get and Post then return
  // status 0 at once.
  explicit RawClient(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd_);
      // Marks the descriptor as gone, so the destructor does not close a number that may by then
      // belong to another socket.
      fd_ = -1;
      return;
    }
    // Small writes leave at once; otherwise a body sent after its head could be held back until
    // the head is acknowledged.
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // A recv that waits 10 s fails, which ends in status 0 instead of a hanging test. The limit is
    // for each recv, not for the whole reply.
    timeval tv{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  struct Reply {
    int status = 0;  // 0: the connection failed
    std::string body;
  };

  // How the request goes out: in one write, or its head first and the body after, as
  // clients do that wait for "100 Continue" (or just write them separately).
  enum class Sending { Whole, HeadThenBody, AwaitingContinue };

  // GET PATH.
  Reply Get(const std::string& path) {
    Reply reply;
    if (fd_ < 0 || !SendAll("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) return reply;
    return Receive();
  }

  // POST PATH?publickey=K with a form body.
  Reply Post(const std::string& publicKey, const std::string& form, const std::string& path = "/v1",
             Sending sending = Sending::Whole) {
    const std::string head =
        "POST " + path + "?publickey=" + publicKey +
        " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n" +
        (sending == Sending::AwaitingContinue ? "Expect: 100-continue\r\n" : "") +
        "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n";
    Reply reply;
    if (fd_ < 0) return reply;
    if (sending == Sending::Whole) {
      if (!SendAll(head + form)) return reply;
    } else {
      if (!SendAll(head)) return reply;
      if (sending == Sending::AwaitingContinue) {
        // Read byte by byte up to exactly this length, so that nothing of the final reply is
        // swallowed. Any other answer gives status 0, and the body is not sent.
        const std::string expected = "HTTP/1.1 100 Continue\r\n\r\n";
        std::string interim;
        char c;
        while (interim.size() < expected.size() && ::recv(fd_, &c, 1, 0) == 1) interim += c;
        if (interim != expected) return reply;
      } else {
        ::usleep(20000);
      }
      if (!SendAll(form)) return reply;
    }
    return Receive();
  }

 private:
  Reply Receive() {
    Reply reply;
    std::string in;
    char chunk[16384];
    std::size_t headEnd = std::string::npos, length = 0;
    for (;;) {
      // The 4 is the blank line's "\r\n\r\n". With headEnd at 60 and a length of 20, the reply is
      // complete at 84 bytes.
      if (headEnd != std::string::npos && in.size() >= headEnd + 4 + length) break;
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      // Zero is a closed connection and a negative value an error or the timeout; a reply cut
      // short is dropped whole, with status still 0.
      if (n <= 0) return reply;
      in.append(chunk, static_cast<std::size_t>(n));
      if (headEnd == std::string::npos && (headEnd = in.find("\r\n\r\n")) != std::string::npos) {
        // The header is matched in this exact spelling, and a match beyond the head belongs to the
        // body and does not count. The 16 below is the length of the searched text.
        const auto at = in.find("Content-Length: ");
        if (at == std::string::npos || at > headEnd) return reply;
        length = std::strtoul(in.c_str() + at + 16, nullptr, 10);
      }
    }
    reply.status = std::atoi(in.c_str() + 9);  // "HTTP/1.1 200"
    reply.body = in.substr(headEnd + 4, length);
    return reply;
  }

  bool SendAll(const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
      // send may take only part of the bytes, so the loop goes on from where it stopped.
      // MSG_NOSIGNAL turns a write to a closed connection into an error; the default SIGPIPE would
      // end the test process.
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  int fd_ = -1;
};

}  // namespace testing_support
