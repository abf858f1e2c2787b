// Reads one request with the HTTP library's parser and applies the service's own rules to
// it: HTTP/1.0 and 1.1 only, origin-form targets, a cap on headers, bodies by length only
// (no chunked uploads), and "Expect: 100-continue" as the only expectation.
#pragma once

// Boost 1.74's Asio uses std::exchange without including <utility> itself, so <utility>
// comes before every Boost header.
// clang-format off
#include <utility>
// clang-format on

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/http_message.h"

namespace server {

class HttpRequestReader {
 public:
  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

  explicit HttpRequestReader(const HttpLimits& limits);
  // A fresh parser for the connection's next request.
  void Reset();
  Parser& parser() { return *parser_; }

  // Once the head is in: 0 to go on, or the status to refuse the request with.
  int CheckHead() const;
  // How many bytes of empty lines (CRLF) lead `bytes`: RFC 9112 2.2 asks servers to ignore
  // those before a request line.
  static std::size_t BlankLinesAhead(std::string_view bytes);
  // The head asks for "100 Continue" before a body that has not arrived yet.
  bool WantsContinue() const;
  // The status that a read error is answered with; 0 when it just ends the connection (the
  // peer went away, or the deadline passed). `received` is what the request had brought.
  static int StatusOf(const boost::system::error_code& error, std::string_view received);

  // The complete request.
  HttpRequest Take(const std::string& peer);
  // What was read of a refused request.
  HttpRequest Refused(int status, const std::string& peer) const;

 private:
  HttpLimits limits_;
  std::unique_ptr<Parser> parser_;
};

// Parses the requests one after the other from bytes at hand, calling `each` for every
// complete one. Returns 0 when the bytes run out (ending whole or within a request), or the
// status the next request is refused with.
int ParseRequests(std::string_view bytes, const HttpLimits& limits,
                  const std::function<void(HttpRequest)>& each);

}  // namespace server
