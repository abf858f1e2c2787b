/*
 * Takes HTTP requests through a Beast parser, one request per parser. The head is parsed first and
 * judged by CheckHead, then the body is read and Take moves the whole message out; Reset must
 * follow before another request. Refused instead copies what is known of a request that failed on
 * the way. ParseRequests runs this same sequence over bytes in memory.
 */
#include "server/http_request_reader.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <cctype>

namespace server {

namespace http = boost::beast::http;

namespace {

// Only ASCII letters change, whatever the locale.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Splits at the first '?': "/a?b=1?c" gives path "/a" and query "b=1?c". Without one, the path is
// the whole target.
void SplitTarget(std::string_view target, HttpRequest& out) {
  const auto question = target.find('?');
  out.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) out.query = std::string(target.substr(question + 1));
}

}  // namespace

HttpRequestReader::HttpRequestReader(const HttpLimits& limits) : limits_(limits) {
  Reset();
}

// The limits belong to the parser, so they are set again on each new one.
void HttpRequestReader::Reset() {
  parser_ = std::make_unique<Parser>();
  parser_->header_limit(static_cast<std::uint32_t>(limits_.maxHeaderBytes));
  parser_->body_limit(limits_.maxBodyBytes);
  parser_->eager(false);  // stop after the head, so that it is checked before the body is read
}

int HttpRequestReader::CheckHead() const {
  const auto& head = parser_->get();
  // Beast gives the version as major times ten plus minor, so 11 is HTTP/1.1.
  if (head.version() != 10 && head.version() != 11) return 505;
  const std::string_view target(head.target().data(), head.target().size());
  if (target.empty() || target.front() != '/') return 400;
  // The cast keeps bytes from 128 up from turning negative and being refused as control
  // characters.
  for (char c : target)
    if (static_cast<unsigned char>(c) <= 32 || c == 127) return 400;
  std::size_t fields = 0;
  // Counts field lines, so a header sent three times counts three times.
  for (auto it = head.begin(); it != head.end(); ++it) ++fields;
  if (fields > limits_.maxHeaders) return 431;
  if (head.find(http::field::transfer_encoding) != head.end()) return 501;
  if (const auto expect = head.find(http::field::expect); expect != head.end()) {
    if (!boost::beast::iequals(expect->value(), "100-continue")) return 417;
  }
  // RFC 9112 3.2: an HTTP/1.1 request without Host, or any request with two, is refused.
  const std::size_t hosts = head.count(http::field::host);
  if (hosts > 1 || (hosts == 0 && head.version() == 11)) return 400;
  return 0;
}

// "\r\n\r\nGET" gives 4. A lone "\r" is not counted, as its "\n" may still be on the way.
std::size_t HttpRequestReader::BlankLinesAhead(std::string_view bytes) {
  std::size_t at = 0;
  while (bytes.substr(at, 2) == "\r\n") at += 2;
  return at;
}

// Relies on CheckHead having run: it has refused other expectations, so the header's presence is
// enough here.
bool HttpRequestReader::WantsContinue() const {
  const auto& head = parser_->get();
  return head.version() == 11 && !parser_->is_done() &&
         head.find(http::field::expect) != head.end();
}

int HttpRequestReader::StatusOf(const boost::system::error_code& error, std::string_view received) {
  if (error == http::error::bad_version) {
    // A well-formed version that is not 1.x is 505; anything else there (bare line feeds
    // included) is 400.
    const auto end = received.find("\r\n");
    // "GET / HTTP/2.0" leaves "HTTP/2.0", eight characters in the right shape, hence 505;
    // "HTTP/20" is too short, hence 400.
    const std::string_view line = received.substr(0, end);
    const auto space = line.rfind(' ');
    const std::string_view version =
        space == std::string_view::npos ? line : line.substr(space + 1);
    const bool wellFormed = end != std::string_view::npos && version.size() == 8 &&
                            version.substr(0, 5) == "HTTP/" && std::isdigit(version[5]) &&
                            version[6] == '.' && std::isdigit(version[7]);
    return wellFormed ? 505 : 400;
  }
  if (error == http::error::end_of_stream || error == http::error::partial_message) return 0;
  if (error == http::error::header_limit || error == http::error::buffer_overflow) return 431;
  if (error == http::error::body_limit) return 413;
  // The parser's errors share one category, so those with their own status must be tested above.
  // Errors from elsewhere, such as a timeout, fall through to 0.
  if (error.category() == make_error_code(http::error::bad_method).category()) return 400;
  return 0;
}

HttpRequest HttpRequestReader::Take(const std::string& peer) {
  auto message = parser_->release();
  HttpRequest r;
  r.method = std::string(message.method_string());
  SplitTarget(std::string_view(message.target().data(), message.target().size()), r);
  // Repeated headers stay separate entries. Names are taken as text, so ones the library has no
  // constant for are kept too.
  for (const auto& field : message)
    r.headers.emplace_back(
        Lower(std::string_view(field.name_string().data(), field.name_string().size())),
        std::string(field.value()));
  r.body = std::move(message.body());
  r.keepAlive = message.keep_alive();
  r.peer = peer;
  return r;
}

HttpRequest HttpRequestReader::Refused(int status, const std::string& peer) const {
  HttpRequest r;
  r.refusal = status;
  r.keepAlive = false;
  r.peer = peer;
  r.method = "-";
  r.path = "-";
  // Before the head is complete, method and path keep their "-" marks.
  if (parser_->is_header_done()) {
    const auto& head = parser_->get();
    r.method = std::string(head.method_string());
    SplitTarget(std::string_view(head.target().data(), head.target().size()), r);
  }
  return r;
}

int ParseRequests(std::string_view bytes, const HttpLimits& limits,
                  const std::function<void(HttpRequest)>& each) {
  HttpRequestReader reader(limits);
  for (;;) {
    bytes.remove_prefix(HttpRequestReader::BlankLinesAhead(bytes));
    if (bytes.empty()) break;
    // StatusOf looks for the request line, which the parser may already have consumed from
    // `bytes`, so the view from the request's start is kept.
    const std::string_view all = bytes;
    auto& parser = reader.parser();
    bool checked = false;
    // The parser stops after the head, so a request with a body takes more than one round;
    // `checked` keeps CheckHead to the first round after the head.
    while (!parser.is_done()) {
      boost::system::error_code error;
      const std::size_t used = parser.put(boost::asio::buffer(bytes.data(), bytes.size()), error);
      bytes.remove_prefix(used);
      if (error == http::error::need_more) return 0;
      if (error) {
        const int status = HttpRequestReader::StatusOf(error, all);
        // There is no connection to end here, so an error without a status of its own becomes 400.
        return status ? status : 400;
      }
      if (parser.is_header_done() && !checked) {
        checked = true;
        if (const int status = reader.CheckHead()) return status;
      }
      // No progress means the bytes ran out inside the request; without this exit the loop would
      // spin.
      if (used == 0 && !parser.is_done()) return 0;
    }
    each(reader.Take(""));
    reader.Reset();
  }
  return 0;
}

}  // namespace server
