#include "server/http_message.h"

#include <algorithm>
#include <charconv>

namespace server {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsTokenChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool HasToken(std::string_view list, std::string_view token) {
  std::string lower = Lower(list);
  std::string_view rest = lower;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    if (Trim(rest.substr(0, comma)) == token) return true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

const std::string* HttpRequest::Header(std::string_view lowerName) const {
  for (const auto& [name, value] : headers)
    if (name == lowerName) return &value;
  return nullptr;
}

const char* StatusText(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 417: return "Expectation Failed";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
  }
}

std::string SerializeResponse(const HttpResponse& response, bool keepAlive) {
  std::string out;
  out.reserve(160 + response.body.size());
  out += "HTTP/1.1 ";
  out += std::to_string(response.status);
  out += ' ';
  out += StatusText(response.status);
  out += "\r\nContent-Type: ";
  out += response.contentType;
  out += "\r\nContent-Length: ";
  out += std::to_string(response.body.size());
  out += "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
  for (const auto& [name, value] : response.headers) {
    out += name;
    out += ": ";
    out += value;
    out += "\r\n";
  }
  out +=
      keepAlive && !response.close ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  out += response.body;
  return out;
}

void HttpRequestParser::Reset() {
  headDone_ = false;
  headLength_ = 0;
  bodyLength_ = 0;
  wantsContinue_ = false;
  errorStatus_ = 400;
}

HttpRequestParser::Result HttpRequestParser::Parse(std::string_view buffer, HttpRequest& out,
                                                   std::size_t& consumed) {
  if (!headDone_) {
    // Blank lines before a request are allowed (RFC 9112 2.2); skip them.
    std::size_t skip = 0;
    while (skip + 1 < buffer.size() && buffer[skip] == '\r' && buffer[skip + 1] == '\n') skip += 2;
    const std::size_t end = buffer.find("\r\n\r\n", skip);
    if (end == std::string_view::npos) {
      if (buffer.size() > limits_.maxHeaderBytes) return Fail(431);
      return Result::NeedMore;
    }
    if (end - skip > limits_.maxHeaderBytes) return Fail(431);
    current_ = HttpRequest{};
    if (ParseHead(buffer.substr(skip, end - skip), current_) == Result::Error) return Result::Error;
    headDone_ = true;
    headLength_ = end + 4;
  }
  if (buffer.size() < headLength_ + bodyLength_) return Result::NeedMore;
  out = std::move(current_);
  out.body.assign(buffer.substr(headLength_, bodyLength_));
  consumed = headLength_ + bodyLength_;
  Reset();
  return Result::Complete;
}

HttpRequestParser::Result HttpRequestParser::ParseHead(std::string_view head, HttpRequest& out) {
  const std::size_t lineEnd = std::min(head.find("\r\n"), head.size());
  std::string_view line = head.substr(0, lineEnd);
  const auto sp1 = line.find(' ');
  const auto sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
    return Fail(400);
  const std::string_view method = line.substr(0, sp1);
  const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = line.substr(sp2 + 1);
  if (method.empty() || !std::all_of(method.begin(), method.end(), IsTokenChar)) return Fail(400);
  if (target.empty() || target.front() != '/') return Fail(400);
  for (char c : target)
    if (static_cast<unsigned char>(c) <= 32 || c == 127) return Fail(400);
  bool http10 = false;
  if (version == "HTTP/1.0") {
    http10 = true;
  } else if (version != "HTTP/1.1") {
    return version.rfind("HTTP/", 0) == 0 ? Fail(505) : Fail(400);
  }
  out.method = method;
  const auto question = target.find('?');
  out.path = target.substr(0, question);
  if (question != std::string_view::npos) out.query = target.substr(question + 1);

  std::string_view rest = lineEnd < head.size() ? head.substr(lineEnd + 2) : std::string_view();
  bool haveLength = false;
  std::size_t length = 0;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find("\r\n"), rest.size());
    const std::string_view field = rest.substr(0, end);
    rest = end < rest.size() ? rest.substr(end + 2) : std::string_view();
    if (field.empty()) return Fail(400);
    if (field.front() == ' ' || field.front() == '\t') return Fail(400);  // obsolete folding
    const auto colon = field.find(':');
    if (colon == std::string_view::npos || colon == 0) return Fail(400);
    const std::string_view name = field.substr(0, colon);
    if (!std::all_of(name.begin(), name.end(), IsTokenChar)) return Fail(400);
    const std::string_view value = Trim(field.substr(colon + 1));
    for (char c : value)
      if ((static_cast<unsigned char>(c) < 32 && c != '\t') || c == 127) return Fail(400);
    if (out.headers.size() >= 100) return Fail(431);
    out.headers.emplace_back(Lower(name), std::string(value));
    const std::string& lowerName = out.headers.back().first;
    if (lowerName == "content-length") {
      std::size_t n = 0;
      auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
        return Fail(400);
      if (haveLength && n != length) return Fail(400);
      haveLength = true;
      length = n;
    } else if (lowerName == "transfer-encoding") {
      return Fail(501);  // bodies come with a length here; chunked uploads are refused
    }
  }
  if (length > limits_.maxBodyBytes) return Fail(413);
  bodyLength_ = length;

  const std::string* connection = out.Header("connection");
  out.keepAlive = http10 ? (connection && HasToken(*connection, "keep-alive"))
                         : !(connection && HasToken(*connection, "close"));
  if (const std::string* expect = out.Header("expect")) {
    if (Lower(*expect) != "100-continue") return Fail(417);
    wantsContinue_ = !http10 && length > 0;
  }
  return Result::Complete;
}

}  // namespace server
