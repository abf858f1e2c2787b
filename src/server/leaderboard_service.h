// The leaderboard service's answers: routes each HTTP request (leaderboard requests, remote
// configuration, health, metrics), applies the per-address limit, counts what it answers,
// and writes the request log.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/analytics.h"
#include "server/ban_list.h"
#include "server/commands.h"
#include "server/count_cache.h"
#include "server/games.h"
#include "server/http_message.h"
#include "server/log_once.h"
#include "server/metrics.h"
#include "server/rate_limiter.h"
#include "server/request_decoding.h"
#include "server/storage.h"
#include "server/work_pool.h"

namespace server {

// What an honest player's save can carry (0: no limit). The defaults follow from the game's
// economy; docs/leaderboard-service.md says how.
struct SaveLimits {
  std::int64_t maxRisePerSave = 50000;   // XP one save may add to a record
  std::int64_t maxRisePerHour = 100000;  // XP a record may gain within its rise window
  std::int64_t maxLevel = 101;           // the "level" field
  std::int64_t maxPoints = 2147483647;   // the game keeps XP in 32 bits
};

struct ServiceOptions {
  CommandLimits commands;
  DecodeLimits decode;
  // How long a list's total may be reused for the same filters (0: count every time).
  std::chrono::milliseconds countLifetime{1000};
  double ratePerSecond = 50;  // per client address; 0 turns the limit off
  double rateBurst = 100;
  bool requestLog = true;
  // The remote-configuration object served at /v1/config, as JSON text.
  std::string remoteConfig = "{}";
  // Browser origins whose pages may call the service ("*": any).
  std::vector<std::string> corsOrigins;
  AnalyticsLimits analytics;
  // Threads that run the storage work, off the HTTP threads (0: on the caller's thread), and
  // how much of it may wait (0: 64 per thread); beyond that, 503 with Retry-After.
  std::size_t storageThreads = 0;
  std::size_t storageQueue = 0;
  // A batch of 100 events with a few data keys each holds thousands of JSON values.
  wire::JsonLimits analyticsJson{8, 8192, true};
  // Answer /metrics on the game's listener (false: an operator's listener of its own does,
  // through HandleOperator).
  bool metricsOnMainListener = true;
  // The HTTP front's counts, rendered with the service's own at /metrics (not owned).
  const ConnectionMetrics* connections = nullptr;
  SaveLimits saveLimits;
  // How often the banned player ids are read again from the store.
  std::chrono::milliseconds banRefresh{2000};
};

class LeaderboardService {
 public:
  LeaderboardService(GameRegistry games, Storage& storage, ServiceOptions options);
  // Finishes the storage work still queued.
  ~LeaderboardService();

  using Responder = std::function<void(HttpResponse)>;
  // Answers through `respond`, exactly once: at once for most requests, from the storage's
  // thread for a save that the storage writes in the background.
  void HandleAsync(const HttpRequest& request, Responder respond);
  // The same, waiting for the answer.
  HttpResponse Handle(const HttpRequest& request);
  // For the operator's own listener: /metrics and the health checks; 404 for anything else.
  void HandleOperator(const HttpRequest& request, Responder respond);
  ServiceMetrics& metrics() { return metrics_; }

  // Tests move the clock the service stamps records with and takes periods from.
  void SetClockForTests(std::function<std::int64_t()> secondsSinceEpoch) {
    now_ = std::move(secondsSinceEpoch);
  }

 private:
  struct Outcome {
    std::string game = "-";
    std::string operation = "-";
    std::int32_t errorcode = 0;
  };
  using Finish = std::function<void(const Outcome&, HttpResponse)>;
  using Work = std::function<void(Outcome, Finish)>;
  // Runs `work` on the storage threads, or answers 503 when too much is waiting already.
  void Offload(Outcome outcome, Finish finish, Work work);
  // Answers /metrics and /health, /health/live, /health/ready; false for other paths.
  bool OperatorPath(const HttpRequest& request, Outcome& outcome, Finish& finish);
  // False when the client is over its rate (logged at most once per 10 s per client).
  bool WithinRate(const std::string& peer, std::chrono::steady_clock::time_point now);
  HttpResponse Metrics();
  void Leaderboard(const HttpRequest& request, Outcome outcome, Finish finish);
  HttpResponse RemoteConfig(const HttpRequest& request, Outcome& outcome);
  void Analytics(const HttpRequest& request, Outcome outcome, Finish finish);
  bool OriginAllowed(const std::string& origin) const;
  HttpResponse Health();  // the storage's check
  // A payload that does not qualify: its failure's code, with the HTTP status 200.
  HttpResponse Refused(const Failure& failure, Outcome& outcome);
  // The storage failed (it has logged why): 500 with the failure's code (1), counted.
  HttpResponse StorageFailed(const Failure& failure, Outcome& outcome);
  void Save(const wire::Map& payload, const Game& game, Outcome outcome, Finish finish);
  void LogRequest(const std::string& peer, const std::string& method, std::string path,
                  const Outcome& outcome, int status,
                  std::chrono::steady_clock::time_point started);
  HttpResponse List(const wire::Map& payload, const Game& game, Outcome& outcome,
                    const std::string& peer);

  GameRegistry games_;
  Storage& storage_;
  ServiceOptions options_;
  CountCache counts_;
  RateLimiter limiter_;
  ServiceMetrics metrics_;
  std::function<std::int64_t()> now_;
  LogOncePer busyLog_{std::chrono::seconds(10)};
  CountedLog bannedLog_{std::chrono::seconds(10)};
  CountedLog implausibleLog_{std::chrono::seconds(10)};
  // Answers a save beyond the plausibility limits: logged with `why`, counted, error 4.
  void RefuseImplausible(const std::string& playerid, const std::string& game,
                         const std::string& why, Outcome& outcome, const Finish& finish);
  std::unique_ptr<BanList> bans_;
  std::unique_ptr<WorkPool> pool_;  // last: its threads stop before the rest goes
};

}  // namespace server
