// Analytics events sent to our own leaderboard service: each event is written to a queue file
// first (so nothing is lost offline or in a crash), then sent in signed batches of up to 100 in
// the background, and removed from the queue once the service has answered for it. The game
// never waits for the network. A batch the service refuses as malformed, or a single event too
// large for it, is dropped with an error rather than retried for ever. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/services/analytics_sink.h"
#include "engine/services/http.h"

namespace online {

struct AnalyticsUploadOptions {
  std::string baseUrl;
  std::string publicKey;
  std::string privateKey;
  std::filesystem::path queueFile;
  std::size_t batchSize = 100;
  // JSON text of one batch at most (the service takes form bodies up to 64 KiB by default, and
  // Base64 and the form's escapes make the body larger than the text).
  std::size_t batchBytes = 32 * 1024;
  double batchSeconds = 5;  // a batch goes when full or when its oldest event waited this long
  double firstRetrySeconds = 15;  // after a failed send; doubles up to the last retry
  double lastRetrySeconds = 600;
  std::size_t queueLimit = 20000;  // the oldest events give way beyond this
};

class HttpAnalytics final : public engine::AnalyticsSink {
 public:
  explicit HttpAnalytics(AnalyticsUploadOptions options);
  ~HttpAnalytics() override;

  // InvalidData for an event the service would refuse (a name of 1 to 64 characters; at most
  // 32 keys of 1 to 64 characters; values up to 256; no U+0000); Ok once it is queued.
  engine::AnalyticsResult LogEvent(const std::string& name,
                                   const engine::AnalyticsData& data) override;

  // Sends the next batch when none is in flight, no retry is being waited out, and the batch is
  // full or its oldest event has waited long enough.
  void Pump();
  std::size_t Queued() const { return queue_.size(); }
  bool Sending() const { return inFlight_ > 0; }

 private:
  void Load();
  void Rewrite();
  void Sent(std::size_t count, const engine::HttpResponse& response);

  AnalyticsUploadOptions options_;
  std::string url_;
  std::deque<std::string> queue_;  // each event's own JSON text, as queued and sent
  std::size_t inFlight_ = 0;       // events of the batch being sent, from the queue's front
  double retrySeconds_ = 0;
  std::chrono::steady_clock::time_point nextAttempt_{};
  std::chrono::steady_clock::time_point oldestQueued_{};  // when the front of the queue came
  std::shared_ptr<HttpAnalytics*> self_ = std::make_shared<HttpAnalytics*>(this);
};

// Keeps the installed uploader sending: pumps it every frame. Lives on a kept root node.
class AnalyticsPump final : public engine::Component {
 public:
  HttpAnalytics* analytics = nullptr;

 protected:
  void OnFrame(float dt) override;
};

// Start-up hook: installs an HttpAnalytics for the service, with its queue in the given file,
// and the kept node that pumps it.
HttpAnalytics& InstallHttpAnalytics(engine::Engine& engine, AnalyticsUploadOptions options);

}  // namespace online
