// HTTP/1.1 requests and responses as the service sees them, and the bounded incremental
// parser that turns received bytes into requests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

struct HttpRequest {
  std::string method;
  std::string path;   // the target before '?', still percent-encoded
  std::string query;  // after '?', without it
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  std::string peer;  // the client's address, for limits and logs
  bool keepAlive = true;

  const std::string* Header(std::string_view lowerName) const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool close = false;  // close the connection once this answer is out
};

const char* StatusText(int status);
// The answer as it goes on the wire, with Content-Length and Connection filled in.
std::string SerializeResponse(const HttpResponse& response, bool keepAlive);

struct HttpLimits {
  std::size_t maxHeaderBytes = 16 * 1024;  // request line and headers together
  std::size_t maxBodyBytes = 64 * 1024;
};

// Feed it the connection's buffered bytes; it reports a complete request, a need for more
// bytes, or an error with the status to answer before closing.
class HttpRequestParser {
 public:
  enum class Result { NeedMore, Complete, Error };

  explicit HttpRequestParser(HttpLimits limits) : limits_(limits) {}

  // Parses from the start of `buffer`. On Complete, `consumed` is the request's length.
  Result Parse(std::string_view buffer, HttpRequest& out, std::size_t& consumed);
  int ErrorStatus() const { return errorStatus_; }
  // True once the headers of a request that asked for "100-continue" are in and its body is not.
  bool WantsContinue() const { return wantsContinue_; }
  void Reset();

 private:
  Result Fail(int status) {
    errorStatus_ = status;
    return Result::Error;
  }
  Result ParseHead(std::string_view head, HttpRequest& out);

  HttpLimits limits_;
  HttpRequest current_;  // its head, while the body is still on its way
  bool headDone_ = false;
  std::size_t headLength_ = 0;
  std::size_t bodyLength_ = 0;
  bool wantsContinue_ = false;
  int errorStatus_ = 400;
};

}  // namespace server
