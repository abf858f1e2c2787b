/*
 * Builds the JSON answers by appending text to a string. The Member helpers each leave a comma
 * behind, which AppendRecord counts on when it closes the object. The error answers are layered:
 * MethodNotAllowed extends ErrorAnswer, which goes through JsonAnswer.
 */
#include "server/answers.h"

#include "wire/error_codes.h"
#include "wire/json_writer.h"

namespace server {

namespace {

// Only the text is escaped. The name is written as it is, so it must need no escaping.
void Member(std::string& out, const char* name, const std::string& text) {
  out += '"';
  out += name;
  out += "\":";
  wire::AppendJsonString(out, text);
  out += ',';
}

void Member(std::string& out, const char* name, std::int64_t number) {
  out += '"';
  out += name;
  out += "\":";
  out += std::to_string(number);
  out += ',';
}

}  // namespace

HttpResponse JsonAnswer(int status, std::string body) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

HttpResponse ErrorAnswer(std::int32_t code, int status) {
  std::string body = "{\"success\":false,\"errorcode\":" + std::to_string(code) + ",\"message\":";
  wire::AppendJsonString(body, wire::ErrorMessage(code));
  body += '}';
  return JsonAnswer(status, std::move(body));
}

HttpResponse MethodNotAllowed(const char* allowed) {
  HttpResponse response = ErrorAnswer(wire::kInvalidRequest, 405);
  response.headers.emplace_back("Allow", allowed);
  return response;
}

void AppendRecord(std::string& out, const StoredRecord& r, const std::string& table,
                  bool withRank) {
  out += '{';
  Member(out, "playerid", r.playerid);
  Member(out, "playername", r.playername);
  Member(out, "points", r.points);
  Member(out, "source", r.source);
  Member(out, "table", table);
  out += "\"fields\":";
  // Inserted unchanged, so the stored text must be valid JSON; an empty text becomes an empty
  // object.
  out += r.fieldsJson.empty() ? "{}" : r.fieldsJson;
  out += ',';
  if (withRank) Member(out, "rank", r.rank);
  Member(out, "date", r.savedAt);
  // The date is written last whether or not there is a rank, so the final character is its comma,
  // which becomes the closing brace.
  out.back() = '}';
}

}  // namespace server
