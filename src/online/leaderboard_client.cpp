/*
 * Sends leaderboard saves and lists as signed form posts and decodes the answers. Save and List
 * hand their record's members to Send, which stamps and signs them using a copy of the shared
 * configuration. The HTTP answer passes through DecodeAnswer to the caller's callback, and List
 * first runs ReadList on it. Initialize has to come first, or requests are answered with an error,
 * which is posted to the main thread rather than delivered within the call. A mutex guards the
 * configuration; the saves switch and the request count are atomics.
 */
#include "online/leaderboard_client.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "wire/error_codes.h"
#include "wire/json_reader.h"
#include "wire/request_text.h"

namespace online {

namespace {

constexpr const char* kSection = "leaderboards";

// Lives from the first Initialize to the end of the process; it outlasts every scene.
struct RequestHost {
  std::string publicKey;
  std::string privateKey;
  std::string baseUrl;
};

std::mutex hostMutex;
std::unique_ptr<RequestHost> host;
std::atomic<bool> savesAllowed{true};
std::atomic<int> inFlight{0};

// Counts the request from now until its callback has run.
template <class Callback>
auto Counted(Callback done) {
  // The count rises when the callback is wrapped and falls after it returns, so a callback still
  // sees its own request counted. A wrapped callback must run exactly once, or the count drifts.
  ++inFlight;
  return [done = std::move(done)](auto&&... answer) mutable {
    done(std::forward<decltype(answer)>(answer)...);
    --inFlight;
  };
}

// Handing out a copy means the lock is not held while a request is signed and posted, and a reset
// cannot free the configuration in use.
std::unique_ptr<RequestHost> CopyHost() {
  std::lock_guard lock(hostMutex);
  return host ? std::make_unique<RequestHost>(*host) : nullptr;
}

bool IsSuccessStatus(long status) {
  return status >= 200 && status <= 299;
}

// Sends one request; `done` receives the decoded response on the main thread.
void Send(wire::Map& payload, const char* action, std::function<void(ServiceResponse)> answer) {
  // Wrapped before the configuration check, so the error path below is counted like a real
  // request.
  std::function<void(ServiceResponse)> done = Counted(std::move(answer));
  auto config = CopyHost();
  if (!config || config->baseUrl.empty()) {
    // Still asynchronous, like every other answer.
    engine::MainThread().Post([done = std::move(done)] {
      ServiceResponse response;
      response.errorcode = wire::kGeneralError;
      response.overridemessage = "The leaderboard service is not configured";
      done(std::move(response));
    });
    return;
  }
  // Stamping comes before signing so that the signature covers the key, section and action.
  wire::StampPayload(payload, config->publicKey, kSection, action);
  const wire::SignedRequest request = wire::SignPayload(payload, config->privateKey);
  engine::Http().PostForm(wire::RequestUrl(config->baseUrl, config->publicKey),
                          {{"data", request.data}, {"hash", request.hash}},
                          [done = std::move(done)](const engine::HttpResponse& http) {
                            done(LeaderboardClient::DecodeAnswer(http));
                          });
}

// Converting an out-of-range double to an integer is undefined behaviour, so the limits are tested
// first: 4.9 gives 4, -4.9 gives -4, 3e9 gives 2147483647 and NaN gives 0.
std::int32_t TruncateToInt32(double number) {
  if (std::isnan(number)) return 0;
  const double t = std::trunc(number);
  if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(t);
}

}  // namespace

void LeaderboardClient::Initialize(const std::string& publicKey, const std::string& privateKey,
                                   const std::string& baseUrl) {
  std::lock_guard lock(hostMutex);
  if (host) return;
  host = std::make_unique<RequestHost>(RequestHost{publicKey, privateKey, baseUrl});
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The URL is kept either way.
  if (!baseUrl.empty() && baseUrl.rfind("https://", 0) != 0)
    engine::Log::Warning("Leaderboard: the service URL is not https; requests travel unencrypted");
}

bool LeaderboardClient::IsInitialized() {
  std::lock_guard lock(hostMutex);
  return host != nullptr;
}

void LeaderboardClient::ResetForTests() {
  std::lock_guard lock(hostMutex);
  // The request count is left alone, because callbacks still to run will lower it themselves.
  host.reset();
  savesAllowed = true;
}

void LeaderboardClient::SetSavesAllowed(bool allowed) {
  savesAllowed = allowed;
}

int LeaderboardClient::RequestsInFlight() {
  return inFlight;
}

void LeaderboardClient::Save(ScoreRecord& record, SaveCallback done) {
  if (!savesAllowed) {
    // This branch bypasses Send, so it has to count its callback itself.
    engine::MainThread().Post(Counted([done = std::move(done)] {
      ServiceResponse response;
      response.errorcode = wire::kGeneralError;
      response.overridemessage = "Leaderboard saves are off for a game with a fixed deal order";
      if (done) done(response);
    }));
    return;
  }
  Send(record.Members(), "save", [done = std::move(done)](ServiceResponse response) {
    if (done) done(response);
  });
}

void LeaderboardClient::List(ScoreRecord& options, ListCallback done) {
  Send(options.Members(), "list", [done = std::move(done)](ServiceResponse response) {
    std::vector<ScoreRecord> records;
    std::int32_t total = 0;
    // Runs before the callback because it may turn the response into a failure, which the caller
    // has to see.
    ReadList(response, records, total);
    if (done) done(records, total, response);
  });
}

ServiceResponse LeaderboardClient::DecodeAnswer(const engine::HttpResponse& http) {
  ServiceResponse response;
  if (!http.ok || !IsSuccessStatus(http.status)) {
    response.errorcode = wire::kGeneralError;
    // The transport's own error text wins; a completed request with status 503 and no such text
    // reads "HTTP error 503".
    response.overridemessage = !http.error.empty() ? http.error
                               : http.ok           ? "HTTP error " + std::to_string(http.status)
                                                   : "The request failed";
    return response;
  }
  if (http.body.empty()) {
    response.errorcode = wire::kGeneralError;
    return response;
  }
  // Set in advance so that each early return below reports an unknown answer; it is replaced only
  // once both members are present with the right types.
  response.errorcode = wire::kUnknownAnswer;
  auto value = wire::ReadJson(http.body);
  if (!value || !value->IsMap()) return response;
  const wire::Map& object = *value->AsMap();
  const wire::Value* success = object.Find("success");
  const wire::Value* errorcode = object.Find("errorcode");
  if (!success || !errorcode || !success->IsBool() || !errorcode->IsNumber()) return response;
  response.success = *success->AsBool();
  response.errorcode = TruncateToInt32(*errorcode->NumberValue());
  // Moved last, because success and errorcode point into this map.
  response.json = std::move(*value->AsMap());
  return response;
}

void LeaderboardClient::ReadList(ServiceResponse& response, std::vector<ScoreRecord>& records,
                                 std::int32_t& total) {
  records.clear();
  total = 0;
  if (!response.success || !response.json) return;
  const wire::Map& json = *response.json;
  if (const wire::Value* count = json.Find("numscores")) {
    const auto parsed = wire::ParseInteger(wire::TextForm(*count));
    // A count that does not parse or does not fit 32 bits, such as 3000000000, leaves the total at
    // 0 without failing the list.
    if (parsed && *parsed >= std::numeric_limits<std::int32_t>::min() &&
        *parsed <= std::numeric_limits<std::int32_t>::max())
      total = static_cast<std::int32_t>(*parsed);
  }
  const wire::Value* scores = json.Find("scores");
  if (!scores || !scores->IsList()) return;
  for (const wire::Value& item : *scores->AsList()) {
    const wire::Map* members = item.AsMap();
    if (!members) {
      // Entries already read are discarded too, so the caller gets the whole list or nothing: two
      // good entries followed by a number give 0 records.
      records.clear();
      total = 0;
      response.success = false;
      response.errorcode = wire::kUnknownAnswer;
      return;
    }
    ScoreRecord record(*members);
    if (const wire::Value* date = members->Find("date"))
      if (auto seconds = date->NumberValue()) record.SetDate(wire::DateFromSeconds(*seconds));
    records.push_back(std::move(record));
  }
}

}  // namespace online
