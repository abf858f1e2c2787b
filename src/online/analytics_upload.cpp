/*
 * Keeps analytics events in memory and in a file with one JSON text per line, and posts them in
 * signed batches. LogEvent adds to both, and the constructor reloads what an earlier run left.
 * Pump posts a batch from the front of the queue; Sent handles the answer, either removing that
 * batch and rewriting the file or keeping it and setting a later retry time. While inFlight_ is
 * above zero no second batch starts and the front is not trimmed, so the count handed to Sent
 * still matches the posted events.
 */
#include "online/analytics_upload.h"

#include <ctime>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/durable_file.h"
#include "model/uuid.h"
#include "wire/base64.h"
#include "wire/json_reader.h"
#include "wire/json_writer.h"
#include "wire/signature.h"

namespace online {

using engine::AnalyticsData;
using engine::AnalyticsResult;
using engine::HttpFields;
using engine::HttpResponse;
using engine::Log;

namespace {

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Characters of UTF-8 text (the service counts characters, not bytes).
std::size_t Characters(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so counting the others counts code points:
  // the two bytes C3 A9 make one character.
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

bool Acceptable(const std::string& name, const AnalyticsData& data) {
  auto fine = [](const std::string& s, std::size_t low, std::size_t high) {
    const std::size_t n = Characters(s);
    return n >= low && n <= high && s.find('\0') == std::string::npos;
  };
  if (!fine(name, 1, 64) || data.size() > 32) return false;
  for (const auto& [key, value] : data)
    if (!fine(key, 1, 64) || !fine(value, 0, 256)) return false;
  return true;
}

}  // namespace

HttpAnalytics::HttpAnalytics(AnalyticsUploadOptions options) : options_(std::move(options)) {
  url_ = options_.baseUrl;
  // An empty base URL stays without a slash; Pump then sends nothing, while events are still
  // queued.
  if (!url_.empty() && url_.back() != '/') url_ += '/';
  url_ += "v1/analytics?publickey=" + options_.publicKey;
  Load();
}

// Callbacks still waiting for an answer share self_; nulling the pointer inside it turns them into
// no-ops instead of calls on a destroyed object.
HttpAnalytics::~HttpAnalytics() {
  *self_ = nullptr;
}

AnalyticsResult HttpAnalytics::LogEvent(const std::string& name, const AnalyticsData& data) {
  // Checked before the file is touched, so a refused event leaves neither a line on disk nor an
  // entry in memory.
  if (!Acceptable(name, data)) return AnalyticsResult::InvalidData;
  wire::Map fields;
  for (const auto& [key, value] : data) fields.Set(key, value);
  // The id and time are fixed here and kept in the queued text, so a resend after a failure
  // carries the same id.
  std::string event = wire::WriteJson(wire::Map{
      {"id", VelModel::NewUuidV4()}, {"name", name}, {"time", UtcNow()}, {"data", fields}});
  // A failed append does not stop the event: it still joins the memory queue and can be sent
  // during this run.
  if (!engine::AppendDurably(options_.queueFile, event + "\n"))
    Log::Warning("Analytics: the queue file " + options_.queueFile.string() + " cannot be written");
  if (queue_.empty()) oldestQueued_ = std::chrono::steady_clock::now();
  queue_.push_back(std::move(event));
  // Trimming waits until no batch is out, because Sent erases by count from the front. With 3
  // events in flight and one popped, erasing 3 would also remove an event that was not sent.
  if (queue_.size() > options_.queueLimit && inFlight_ == 0) {
    queue_.pop_front();
    Rewrite();
  }
  Pump();
  return AnalyticsResult::Ok;
}

void HttpAnalytics::Pump() {
  if (inFlight_ > 0 || queue_.empty() || options_.baseUrl.empty()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextAttempt_) return;
  if (queue_.size() < options_.batchSize &&
      now - oldestQueued_ < std::chrono::duration<double>(options_.batchSeconds))
    return;
  std::string events;
  inFlight_ = 0;
  // The first event is taken whatever its size, so an oversized one goes alone. With a limit of
  // 32768, events of 20000, 12000 and 1000 bytes give a batch of two: 32000 fits, but adding the
  // third would pass the limit.
  while (inFlight_ < std::min(queue_.size(), options_.batchSize) &&
         (inFlight_ == 0 || events.size() + queue_[inFlight_].size() < options_.batchBytes)) {
    events += (inFlight_ ? "," : "") + queue_[inFlight_];
    ++inFlight_;
  }
  const std::string json = "{\"events\":[" + events + "]}";
  const HttpFields fields = {{"data", wire::Base64Encode(json)},
                             {"hash", wire::SignRequest(json, options_.privateKey)}};
  engine::Http().PostForm(url_, fields,
                          [self = self_, count = inFlight_](const HttpResponse& response) {
                            if (*self) (*self)->Sent(count, response);
                          });
}

void HttpAnalytics::Sent(std::size_t count, const HttpResponse& response) {
  // Cleared before anything else, since the Pump call below returns at once while a batch counts
  // as in flight.
  inFlight_ = 0;
  const auto answer = response.ok ? wire::ReadJson(response.body) : std::nullopt;
  const wire::Map* fields = answer ? answer->AsMap() : nullptr;
  const wire::Value* success = fields ? fields->Find("success") : nullptr;
  const wire::Value* code = fields ? fields->Find("errorcode") : nullptr;
  const bool accepted =
      response.status == 200 && success && success->AsBool() && *success->AsBool();
  const bool malformed =
      (code && code->NumberValue() == 4.0) || (response.status == 413 && count == 1);
  if (accepted || malformed) {
    // A batch the service calls malformed would be refused for ever; it is dropped, not retried.
    if (malformed)
      Log::Error("Analytics: the service refused a batch of " + std::to_string(count) + " events");
    queue_.erase(queue_.begin(),
                 queue_.begin() + static_cast<std::ptrdiff_t>(std::min(count, queue_.size())));
    Rewrite();
    oldestQueued_ = {};  // what is left has waited long enough already
    retrySeconds_ = 0;
    nextAttempt_ = {};
    // Pumping again drains a backlog without waiting for the next frame: with a batch size of 100,
    // 250 small events go as 100, 100 and 50.
    Pump();
    return;
  }
  // With the default options the waits are 15, 30, 60, 120, 240, 480 and then 600 seconds; an
  // accepted or dropped batch starts the series over.
  retrySeconds_ = retrySeconds_ <= 0 ? options_.firstRetrySeconds
                                     : std::min(retrySeconds_ * 2, options_.lastRetrySeconds);
  nextAttempt_ = std::chrono::steady_clock::now() +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                     std::chrono::duration<double>(retrySeconds_));
  Log::Warning("Analytics: sending failed (" +
               (response.ok ? "HTTP status " + std::to_string(response.status) : response.error) +
               "); " + std::to_string(queue_.size()) + " events stay queued");
}

void HttpAnalytics::Load() {
  const std::optional<std::string> text = engine::ReadWholeFile(options_.queueFile);
  if (!text) return;
  std::istringstream lines(*text);
  std::string line;
  std::size_t damaged = 0;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const auto value = wire::ReadJson(line);
    const wire::Map* event = value ? value->AsMap() : nullptr;
    const wire::Value* id = event ? event->Find("id") : nullptr;
    if (!id || !id->AsString()) {
      ++damaged;  // a line torn by a crash mid-write
      continue;
    }
    queue_.push_back(line);
  }
  if (damaged) {
    Log::Warning("Analytics: " + std::to_string(damaged) + " damaged lines left out of the queue");
    // Besides removing the damaged lines, this ends the file with a newline again, so the next
    // append does not run into a torn line.
    Rewrite();
  }
}

void HttpAnalytics::Rewrite() {
  std::string text;
  for (const std::string& event : queue_) text += event + "\n";
  if (!engine::WriteFileDurably(options_.queueFile, text))
    Log::Warning("Analytics: the queue file " + options_.queueFile.string() + " cannot be written");
}

void AnalyticsPump::OnFrame(float) {
  // Only while it is still the installed sink; a replaced one is gone.
  if (analytics && &engine::Analytics() == analytics) analytics->Pump();
}

HttpAnalytics& InstallHttpAnalytics(engine::Engine& engine, AnalyticsUploadOptions options) {
  auto owned = std::make_unique<HttpAnalytics>(std::move(options));
  // Taken before ownership moves to the engine; the reference is valid only as long as the engine
  // keeps this sink.
  HttpAnalytics& analytics = *owned;
  engine::InstallAnalytics(std::move(owned));
  engine::Node& node = engine.CreateRoot("AnalyticsUpload");
  node.KeepAcrossScenes();
  node.AddComponent<AnalyticsPump>().analytics = &analytics;
  return analytics;
}

}  // namespace online
