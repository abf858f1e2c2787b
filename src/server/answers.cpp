/*
 * Builds the service's HTTP answers by appending JSON text to a string. The public functions
 * compose a body, AppendRecord and the Member overloads write a record's members into it, and
 * JsonAnswer wraps the result with its status. Nothing is shared between calls.
 */
#include "server/answers.h"

#include "server/version.h"
#include "wire/error_codes.h"
#include "wire/json_writer.h"

namespace server {

namespace {

// Ends with a comma, which the caller has to replace or follow with another member. The name goes
// in unescaped, so it must be plain text; the value is escaped.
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

// The record's members; the stored fields text is already JSON.
void AppendRecord(std::string& out, const StoredRecord& r, const std::string& table,
                  bool withRank) {
  out += '{';
  Member(out, "playerid", r.playerid);
  Member(out, "playername", r.playername);
  Member(out, "points", r.points);
  Member(out, "source", r.source);
  Member(out, "table", table);
  out += "\"fields\":";
  // Inserted as it is, since quoting it again would turn the object into a string. Empty text
  // becomes {} to keep the answer valid JSON.
  out += r.fieldsJson.empty() ? "{}" : r.fieldsJson;
  out += ',';
  if (withRank) Member(out, "rank", r.rank);
  Member(out, "date", r.savedAt);
  // Turns the comma left by the last member into the closing brace, so the line before it must be
  // one that ends in a comma.
  out.back() = '}';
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

HttpResponse SaveAnswer(const StoredRecord& stored, const std::string& table) {
  std::string body = "{\"success\":true,\"errorcode\":0,\"score\":";
  AppendRecord(body, stored, table, false);
  body += '}';
  return JsonAnswer(200, std::move(body));
}

HttpResponse ListAnswer(std::int64_t total, const std::vector<StoredRecord>& records,
                        const std::string& table) {
  std::string body;
  // Room for 256 bytes plus 512 a record, 5376 for ten, to spare reallocations; a longer body
  // still grows as needed.
  body.reserve(256 + records.size() * 512);
  body += "{\"success\":true,\"errorcode\":0,\"numscores\":";
  // The total is the caller's figure and may differ from the number of records listed here.
  body += std::to_string(total);
  body += ",\"scores\":[";
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i) body += ',';
    AppendRecord(body, records[i], table, true);
  }
  body += "]}";
  return JsonAnswer(200, std::move(body));
}

HttpResponse AnalyticsAnswer(std::int64_t accepted) {
  return JsonAnswer(
      200, "{\"success\":true,\"errorcode\":0,\"accepted\":" + std::to_string(accepted) + "}");
}

HttpResponse PreflightAnswer() {
  HttpResponse response = JsonAnswer(204, "");
  response.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
  response.headers.emplace_back("Access-Control-Allow-Headers", "Content-Type");
  response.headers.emplace_back("Access-Control-Max-Age", "600");
  return response;
}

HttpResponse HealthAnswer(bool ok, const char* storage) {
  std::string body = std::string("{\"status\":\"") + (ok ? "ok" : "unavailable") + "\"";
  // The storage name and the version are written without escaping, so neither may hold quotes or
  // backslashes.
  if (storage) body += std::string(",\"storage\":\"") + storage + "\"";
  body += std::string(",\"version\":\"") + ServiceVersion() + "\"}";
  return JsonAnswer(ok ? 200 : 503, std::move(body));
}

HttpResponse MetricsAnswer(std::string text) {
  HttpResponse response = JsonAnswer(200, std::move(text));
  // Set after JsonAnswer, whose response would otherwise keep its default content type.
  response.contentType = "text/plain; version=0.0.4; charset=utf-8";
  return response;
}

}  // namespace server
