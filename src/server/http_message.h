// HTTP/1.1 requests and answers as the service sees them, apart from the library that reads
// and writes them on the wire.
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
  // Set when the front refused the request before it was whole (400, 413, 417, 431, 501,
  // 505): it is answered with this status and the connection closes; method and path are
  // those read, if any.
  int refusal = 0;

  const std::string* Header(std::string_view lowerName) const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool close = false;  // close the connection once this answer is out
};

struct HttpLimits {
  std::size_t maxHeaderBytes = 16 * 1024;  // request line and headers together
  std::size_t maxHeaders = 100;
  std::size_t maxBodyBytes = 64 * 1024;
};

}  // namespace server
