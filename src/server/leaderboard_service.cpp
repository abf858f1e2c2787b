/*
 * Turns one HTTP request into one answer. HandleAsync wraps the caller's responder in a Finish
 * that adds cross-origin headers, counts the status, writes the log line and then answers; the
 * Outcome passed beside it gathers game, operation and error code for that line. A request goes
 * through refusal, preflight, operator paths and the rate limit, in that order, before its path
 * picks a handler. Saves, lists and event batches reach the storage directly or through Offload,
 * which queues them on the work pool or answers 503. Callbacks that may run later hold `this`, so
 * the service must outlive them.
 */
#include "server/leaderboard_service.h"

#include <algorithm>
#include <cstdio>
#include <future>
#include <memory>

#include "logging/log.h"
#include "server/answers.h"
#include "server/form.h"
#include "server/sql_moderation.h"
#include "wire/error_codes.h"

namespace server {

namespace {

// What a list costs against the client's rate beyond its one request.
constexpr double kSkippedPerCost = 10000;  // records walked past
// Caps the surcharge of a single list: a page 500000 records deep would cost 50 by its skipped
// records, but is charged 10.
constexpr double kMostExtraCost = 10;
// The first 50 ms are covered by the request itself: a list that takes 200 ms costs 0.2 / 0.05 - 1
// = 3 extra.
constexpr auto kTimePerCost = std::chrono::duration<double>(0.05);  // beyond the first
constexpr std::size_t kStorageQueuePerThread = 64;

// The default for now_: wall-clock seconds since the epoch, used to stamp saves and to work out
// list periods. Durations and rate limiting use the steady clock instead, which does not jump when
// the system time is set.
std::int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Members are initialised in the order the header declares them, not the order written here.
// options_ must stay declared before counts_, limiter_ and bans_, which read it; the parameter
// `options` has been moved from by then. The two lambdas reach the storage through `this`, so
// storage_ has to be set before either is called.
LeaderboardService::LeaderboardService(GameRegistry games, Storage& storage, ServiceOptions options)
    : games_(std::move(games)),
      storage_(storage),
      options_(std::move(options)),
      counts_(options_.countLifetime,
              [this](const ListQuery& query) { return storage_.Count(query); }),
      limiter_(options_.ratePerSecond, options_.rateBurst),
      now_(SystemSeconds),
      bans_(std::make_unique<BanList>(
          [this]() -> Expected<std::vector<BanList::Entry>> {
            // Runs for each reading of the bans. A failed query is handed back as a failure, not
            // as an empty list, which would look as if nobody were banned.
            const auto rows = storage_.Query(SelectBans(storage_.Dialect()));
            if (!rows) return rows.failure();
            std::vector<BanList::Entry> entries;
            // The first two columns become the entry's key pair and the third the value beside it,
            // so the columns of SelectBans must keep this order.
            for (const auto& row : *rows) entries.push_back({{row[0], row[1]}, row[2]});
            return entries;
          },
          options_.banRefresh)) {
  if (options_.storageThreads > 0) {
    // With storageQueue at 0 the room follows the thread count: 4 threads give 4 * 64 = 256
    // waiting jobs.
    const std::size_t queue = options_.storageQueue > 0
                                  ? options_.storageQueue
                                  : options_.storageThreads * kStorageQueuePerThread;
    // Without storage threads pool_ stays null; Offload then runs the work on the caller's thread
    // and Metrics reports 0 waiting.
    pool_ = std::make_unique<WorkPool>(options_.storageThreads, queue);
  }
}

LeaderboardService::~LeaderboardService() = default;

// Blocks the calling thread until HandleAsync has answered, even when the answer comes from a
// storage thread.
HttpResponse LeaderboardService::Handle(const HttpRequest& request) {
  // Owned by the callback: the promise must outlive set_value, which may still be running
  // when get() returns.
  auto answered = std::make_shared<std::promise<HttpResponse>>();
  auto response = answered->get_future();
  HandleAsync(request, [answered](HttpResponse r) { answered->set_value(std::move(r)); });
  // `answered` also keeps the promise alive here, so a path that forgot to call its Finish would
  // leave this waiting for good rather than raise a broken promise.
  return response.get();
}

// Each path below must end in one call of `finish`, directly or through the handler it is moved
// into. Work that may run after this returns takes the payload and peer by value, because
// `request` is a reference that may be gone by then.
void LeaderboardService::HandleAsync(const HttpRequest& request, Responder respond) {
  // Serves twice: as the limiter's time of arrival and as the start of the duration in the log,
  // which therefore includes any wait in the storage queue.
  const auto started = std::chrono::steady_clock::now();
  const std::string* origin = request.Header("origin");
  const bool corsAllowed = origin && OriginAllowed(*origin);
  // Answers and writes the request log; a save's answer comes from the storage's thread.
  Finish finish = [this, started, respond = std::move(respond), peer = request.peer,
                   method = request.method.substr(0, 16), path = request.path,
                   corsOrigin = corsAllowed ? *origin : std::string()](const Outcome& outcome,
                                                                       HttpResponse response) {
    // corsOrigin is empty unless the origin was allowed, so other callers get neither header. The
    // answer names the caller's own origin even where the setting is "*", and Vary tells caches
    // that it differs by origin.
    if (!corsOrigin.empty()) {
      response.headers.emplace_back("Access-Control-Allow-Origin", corsOrigin);
      response.headers.emplace_back("Vary", "Origin");
    }
    metrics_.CountStatus(response.status);
    if (options_.requestLog) LogRequest(peer, method, path, outcome, response.status, started);
    // Comes last because it gives the response away: the status has to be counted and logged
    // before the move.
    respond(std::move(response));
  };
  Outcome outcome;
  if (request.refusal) {  // not HTTP we take; logged like any other
    outcome.errorcode = wire::kInvalidRequest;
    HttpResponse response = ErrorAnswer(wire::kInvalidRequest, request.refusal);
    response.close = true;
    return finish(outcome, std::move(response));
  }
  // An OPTIONS request without an Origin header is no preflight and goes on to the ordinary
  // routing, where the handlers refuse its method.
  if (request.method == "OPTIONS" && origin) {
    // A browser asking whether its page may call us.
    outcome.operation = "preflight";
    if (!corsAllowed) {
      outcome.errorcode = wire::kInvalidRequest;
      return finish(outcome, ErrorAnswer(wire::kInvalidRequest, 403));
    }
    return finish(outcome, PreflightAnswer());
  }
  // Tested ahead of the rate limit, so health checks and metrics are answered even to an address
  // that is over its rate. With metricsOnMainListener off, /metrics falls through and ends as a
  // 404.
  if ((options_.metricsOnMainListener || request.path != "/metrics") &&
      OperatorPath(request, outcome, finish))
    return;
  // Checked before anything is decoded, so a client over its rate costs neither parsing nor
  // storage work.
  if (!WithinRate(request.peer, started)) {
    ++metrics_.rateLimited;
    HttpResponse response = ErrorAnswer(wire::kGeneralError, 429);
    response.headers.emplace_back("Retry-After", "1");
    outcome.errorcode = wire::kGeneralError;
    return finish(outcome, std::move(response));
  }
  if (request.path == "/v1") return Leaderboard(request, std::move(outcome), std::move(finish));
  if (request.path == "/v1/analytics")
    return Analytics(request, std::move(outcome), std::move(finish));
  if (request.path == "/v1/config") {
    HttpResponse response = RemoteConfig(request, outcome);
    return finish(outcome, std::move(response));
  }
  outcome.errorcode = wire::kInvalidRequest;
  finish(outcome, ErrorAnswer(wire::kInvalidRequest, 404));
}

// Applies no rate limit and writes no request log, and its answers are not added to the status
// counts.
void LeaderboardService::HandleOperator(const HttpRequest& request, Responder respond) {
  Finish finish = [respond = std::move(respond)](const Outcome&, HttpResponse response) {
    respond(std::move(response));
  };
  Outcome outcome;
  if (request.refusal) {
    HttpResponse response = ErrorAnswer(wire::kInvalidRequest, request.refusal);
    response.close = true;
    return finish(outcome, std::move(response));
  }
  if (!OperatorPath(request, outcome, finish))
    finish(outcome, ErrorAnswer(wire::kInvalidRequest, 404));
}

// True means `finish` has been called or handed to the pool; both references may then be moved
// from, and the caller must return without using them. False leaves both untouched, so the caller
// can still answer.
bool LeaderboardService::OperatorPath(const HttpRequest& request, Outcome& outcome,
                                      Finish& finish) {
  const std::string& path = request.path;
  if (path != "/metrics" && path != "/health" && path != "/health/live" && path != "/health/ready")
    return false;
  outcome.operation = path.substr(1);
  if (request.method != "GET" && request.method != "HEAD") {
    outcome.errorcode = wire::kInvalidRequest;
    finish(outcome, MethodNotAllowed("GET"));
  } else if (path == "/metrics") {
    finish(outcome, Metrics());
  } else if (path == "/health/live") {
    // The process serves: nothing else is asked of it.
    finish(outcome, HealthAnswer(true, nullptr));
  } else {
    // Ready when the storage answers; it may wait behind other storage work.
    Offload(std::move(outcome), std::move(finish), [this](Outcome o, Finish f) { f(o, Health()); });
  }
  return true;
}

bool LeaderboardService::WithinRate(const std::string& peer,
                                    std::chrono::steady_clock::time_point now) {
  // With the limit off no client is tracked and nothing is refused.
  if (!limiter_.Enabled()) return true;
  const auto verdict = limiter_.Admit(peer, now);
  // The limiter singles out the refusal worth logging; the ones after it come back with another
  // verdict, so a flood of requests does not become a flood of warnings.
  if (verdict == RateLimiter::Verdict::RefusedFirst) {
    char rate[32];
    std::snprintf(rate, sizeof rate, "%g", limiter_.PerSecond());
    logging::Log::Warning("Rate limit: client " + peer + " is over " + rate +
                          " requests per second; answering 429 Too Many Requests");
  }
  return verdict == RateLimiter::Verdict::Allowed;
}

HttpResponse LeaderboardService::Metrics() {
  // Stands in when no HTTP front has lent its counts, so that the page can still be rendered.
  static const ConnectionMetrics none;
  return MetricsAnswer(RenderMetrics(options_.connections ? *options_.connections : none, metrics_,
                                     pool_ ? pool_->waiting() : 0, storage_.Name()));
}

bool LeaderboardService::OriginAllowed(const std::string& origin) const {
  if (origin.empty()) return false;
  for (const std::string& allowed : options_.corsOrigins)
    if (allowed == "*" || allowed == origin) return true;
  return false;
}

void LeaderboardService::LogRequest(const std::string& peer, const std::string& method,
                                    std::string path, const Outcome& outcome, int status,
                                    std::chrono::steady_clock::time_point started) {
  // Never the query, the form or the payload: they carry the hash and the player's data.
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  char timing[32];
  std::snprintf(timing, sizeof timing, "%.2fms", ms);
  // A path of 70 characters is logged as its first 64 and "...", which bounds the length a client
  // can give the line.
  if (path.size() > 64) path = path.substr(0, 64) + "...";
  // Control characters could start a new log line, and a quote would end the quoted part early.
  // The cast keeps bytes above 127 from counting as negative and so as control characters.
  for (char& c : path)
    if (static_cast<unsigned char>(c) < 32 || c == 127 || c == '"') c = '?';
  logging::Log::Info(peer + " \"" + method + " " + path + "\" " + std::to_string(status) +
                     " game=" + outcome.game + " op=" + outcome.operation +
                     " errorcode=" + std::to_string(outcome.errorcode) + " " + timing);
}

HttpResponse LeaderboardService::Health() {
  return HealthAnswer(storage_.Healthy(), storage_.Name());
}

HttpResponse LeaderboardService::RemoteConfig(const HttpRequest& request, Outcome& outcome) {
  outcome.operation = "config";
  if (request.method != "GET" && request.method != "HEAD") {
    outcome.errorcode = wire::kInvalidRequest;
    return MethodNotAllowed("GET");
  }
  const auto query = ParseForm(request.query, 16);
  // A query that does not parse, a missing key and an unknown key all end in the same 403.
  const std::string* key = query ? FindField(*query, "publickey") : nullptr;
  const Game* game = key ? games_.FindByPublicKey(*key) : nullptr;
  if (!game) {
    outcome.errorcode = wire::kInvalidCredentials;
    return ErrorAnswer(wire::kInvalidCredentials, 403);
  }
  outcome.game = game->name;
  return JsonAnswer(200, options_.remoteConfig);
}

// Decodes first, on the calling thread, so a malformed request is answered without taking a place
// in the storage queue.
void LeaderboardService::Leaderboard(const HttpRequest& request, Outcome outcome, Finish finish) {
  if (request.method != "POST") {
    outcome.errorcode = wire::kInvalidRequest;
    return finish(outcome, MethodNotAllowed("POST"));
  }
  DecodedRequest decoded = DecodeRequest(request.query, request.body, games_, options_.decode);
  // Set before the error check: decoding can fail after the game is known, and the log line should
  // still name it.
  if (decoded.game) outcome.game = decoded.game->name;
  if (decoded.errorcode != 0) {
    outcome.errorcode = decoded.errorcode;
    return finish(outcome, ErrorAnswer(decoded.errorcode));
  }
  const bool known = decoded.section == "leaderboards";
  // The client's own section and action reach the log only when they are among the two handled
  // here; other text is logged as "unknown".
  outcome.operation = known && (decoded.action == "save" || decoded.action == "list")
                          ? "leaderboards." + decoded.action
                          : "unknown";
  // This bare pointer travels into the queued job, so the Game it points to must stay in place
  // until that job has run.
  const Game* game = decoded.game;
  if (known && decoded.action == "save") {
    // A save that the storage only queues needs no storage thread: waiting behind the
    // lists there would only delay it.
    if (storage_.QueuesWrites())
      return Save(decoded.payload, *game, std::move(outcome), std::move(finish));
    return Offload(std::move(outcome), std::move(finish),
                   [this, payload = std::move(decoded.payload), game](Outcome o, Finish f) {
                     Save(payload, *game, std::move(o), std::move(f));
                   });
  }
  if (known && decoded.action == "list") {
    return Offload(std::move(outcome), std::move(finish),
                   [this, payload = std::move(decoded.payload), game, peer = request.peer](
                       Outcome o, Finish f) {
                     // List writes its error code into `o`, so it must run before `f`. Calling it
                     // inside the argument list would work only as long as Finish takes the
                     // Outcome by reference.
                     HttpResponse response = List(payload, *game, o, peer);
                     f(o, std::move(response));
                   });
  }
  outcome.errorcode = wire::kInvalidRequest;
  finish(outcome, ErrorAnswer(wire::kInvalidRequest));
}

void LeaderboardService::Analytics(const HttpRequest& request, Outcome outcome, Finish finish) {
  outcome.operation = "analytics";
  if (request.method != "POST") {
    outcome.errorcode = wire::kInvalidRequest;
    return finish(outcome, MethodNotAllowed("POST"));
  }
  // A copy, so that the roomier JSON limits for event batches do not apply to leaderboard
  // requests.
  DecodeLimits limits = options_.decode;
  limits.json = options_.analyticsJson;
  DecodedRequest decoded = DecodeRequest(request.query, request.body, games_, limits);
  if (decoded.game) outcome.game = decoded.game->name;
  if (decoded.errorcode != 0) {
    outcome.errorcode = decoded.errorcode;
    return finish(outcome, ErrorAnswer(decoded.errorcode));
  }
  auto parsed = ParseEvents(decoded.payload, decoded.game->name, options_.analytics);
  // Refused changes the same `outcome` that is passed here. Finish takes it by reference and reads
  // it after all arguments are evaluated, so the log shows the new error code.
  if (!parsed) return finish(outcome, Refused(parsed.failure(), outcome));
  // Wrapped as a Work so that the same steps can run right here or on a storage thread. The batch
  // belongs to the closure, as the request may be gone by the time it runs.
  Work store = [this, batch = std::move(*parsed)](Outcome o, Finish f) {
    storage_.StoreEventsAsync(batch, [this, outcome = std::move(o), finish = std::move(f)](
                                         Expected<std::int64_t> stored) mutable {
      if (!stored) return finish(outcome, StorageFailed(stored.failure(), outcome));
      ++metrics_.analyticsBatches;
      finish(outcome, AnalyticsAnswer(*stored));
    });
  };
  // As for saves, a storage that queues its writes is called directly, without a place in the
  // pool.
  if (storage_.QueuesWrites()) return store(std::move(outcome), std::move(finish));
  Offload(std::move(outcome), std::move(finish), std::move(store));
}

// The work takes over the duty to call `finish`; when the queue is full, this answers instead.
// Without a pool the answer may be given before this returns.
void LeaderboardService::Offload(Outcome outcome, Finish finish, Work work) {
  if (!pool_) return work(std::move(outcome), std::move(finish));
  struct Job {
    Outcome outcome;
    Finish finish;
    Work work;
    std::chrono::steady_clock::time_point queued;
  };
  // Shared between the closure and this function: when TrySubmit refuses, the closure has not run
  // and the job still holds the Outcome and Finish needed for the 503. Moving them into the
  // closure would lose them.
  auto job = std::make_shared<Job>(Job{std::move(outcome), std::move(finish), std::move(work),
                                       std::chrono::steady_clock::now()});
  if (pool_->TrySubmit([this, job] {
        metrics_.CountQueueWait(std::chrono::steady_clock::now() - job->queued);
        job->work(std::move(job->outcome), std::move(job->finish));
      }))
    return;
  ++metrics_.storageBusy;
  // The storage is behind: better a quick "try again" than a queue that grows without end.
  if (busyLog_.Due())
    logging::Log::Warning("Storage queue is full (" + std::to_string(pool_->capacity()) +
                          " waiting); answering 503 Service Unavailable");
  job->outcome.errorcode = wire::kGeneralError;
  HttpResponse busy = ErrorAnswer(wire::kGeneralError, 503);
  busy.headers.emplace_back("Retry-After", "1");
  job->finish(job->outcome, std::move(busy));
}

// Checks go from the payload's form to the ban list, then to the limits that need nothing but the
// payload. The limits on rising points depend on the stored record and are left to the storage.
void LeaderboardService::Save(const wire::Map& payload, const Game& game, Outcome outcome,
                              Finish finish) {
  auto parsed = ParseSave(payload, game.name, now_(), options_.commands);
  if (!parsed) return finish(outcome, Refused(parsed.failure(), outcome));
  SaveCommand& command = *parsed;
  if (const auto reason = bans_->Reason(game.name, command.playerid)) {
    ++metrics_.refusedBanned;
    // A count of 0 means that this refusal is not logged; otherwise the line carries the count, so
    // that repeats are summed up instead of written one by one. The metric above counts each
    // refusal.
    if (const std::uint64_t count = bannedLog_.Note())
      logging::Log::Warning("Save refused: player " + command.playerid + " of game " + game.name +
                            " is banned (" + *reason + ")" + CountedLog::Times(count));
    outcome.errorcode = wire::kPlayerBanned;
    return finish(outcome, ErrorAnswer(wire::kPlayerBanned));
  }
  const SaveLimits& limits = options_.saveLimits;
  // The limit itself still passes: with the default, 2147483647 is accepted and 2147483648
  // refused. A limit of 0 turns the check off.
  if (limits.maxPoints > 0 && command.points > limits.maxPoints)
    return RefuseImplausible(command.playerid, game.name,
                             "points beyond " + std::to_string(limits.maxPoints), outcome, finish);
  for (const FieldKey& field : command.fieldKeys) {
    const auto level = field.first == "level" ? wire::ParseInteger(field.second) : std::nullopt;
    // With the default of 101, level 101 passes and level 102 is refused.
    if (level && limits.maxLevel > 0 && *level > limits.maxLevel)
      return RefuseImplausible(
          command.playerid, game.name,
          "level " + field.second + " beyond " + std::to_string(limits.maxLevel), outcome, finish);
  }
  // These travel with the command because the storage compares them with the points it already
  // holds; it reports a breach as kSaveRefused in the callback below.
  command.maxRisePerSave = limits.maxRisePerSave;
  command.maxRisePerHour = limits.maxRisePerHour;
  // The answer is the record as stored: what was sent, with the points the store kept.
  StoredRecord stored;
  // Copied before `command` is moved into SaveAsync, since its strings cannot be relied on after
  // that. The same goes for `table`.
  stored.playerid = command.playerid;
  stored.playername = command.playername;
  stored.source = command.source;
  stored.fieldsJson = command.fieldsJson;
  stored.savedAt = command.savedAt;
  std::string table = command.table;
  storage_.SaveAsync(
      std::move(command),
      [this, outcome = std::move(outcome), finish = std::move(finish), stored = std::move(stored),
       table = std::move(table), game = game.name](Expected<std::int64_t> points) mutable {
        if (!points) return finish(outcome, StorageFailed(points.failure(), outcome));
        // A marker returned in place of points, not a failure, so it must be caught before the
        // value is stored and answered as the record's points.
        if (*points == kSaveRefused) {
          const SaveLimits& limits = options_.saveLimits;
          return RefuseImplausible(stored.playerid, game,
                                   "points rising by more than " +
                                       std::to_string(limits.maxRisePerSave) + " a save or " +
                                       std::to_string(limits.maxRisePerHour) + " an hour",
                                   outcome, finish);
        }
        ++metrics_.saves;
        stored.points = *points;
        finish(outcome, SaveAnswer(stored, table));
      });
}

HttpResponse LeaderboardService::List(const wire::Map& payload, const Game& game, Outcome& outcome,
                                      const std::string& peer) {
  const auto parsed = ParseList(payload, game.name, now_(), options_.commands);
  if (!parsed) return Refused(parsed.failure(), outcome);
  const ListQuery& query = *parsed;
  // Taken before the storage is asked and used for both Find and Store, so a total is filed under
  // the time the list began, not the time a slow count ended.
  const auto now = CountCache::Clock::now();
  // One player's records are few; only totals over the whole table are worth keeping.
  const bool cacheable = counts_.Enabled() && !query.playerid;
  const CountCache::Lookup cached = cacheable ? counts_.Find(query, now) : CountCache::Lookup{};
  // A deep page walks every record before it, and a query never seen before counts all its
  // matches first: the client pays for such work against its rate, after this answer, by
  // the records skipped or by the time taken, whichever is more.
  const std::int64_t skipped = (query.page - 1) * query.perpage;
  // With 100 records skipped, a cached total of 100 ends here and one of 101 still reads the last
  // record. This way out is not charged to the client.
  if (!cached.count && cached.total && skipped >= *cached.total) {
    // Past the last match: nothing to read.
    ++metrics_.lists;
    return ListAnswer(*cached.total, {}, query.table);
  }
  const auto listStarted = std::chrono::steady_clock::now();
  auto result = storage_.List(query, cached.count);
  const auto took = std::chrono::steady_clock::now() - listStarted;
  // Skipping 25000 records in 100 ms gives max(2.5, 0.1 / 0.05 - 1 = 1) = 2.5. A first page
  // answered within 50 ms gives 0 and is not charged.
  const double cost =
      std::min(kMostExtraCost,
               std::max(static_cast<double>(skipped) / kSkippedPerCost, took / kTimePerCost - 1));
  // Charged before the result is looked at, so a list that fails after long work costs the client
  // as well.
  if (cost > 0) limiter_.Charge(peer, cost, std::chrono::steady_clock::now());
  if (!result) return StorageFailed(result.failure(), outcome);
  if (!cached.count) {
    // The storage was not asked to count, so its total is replaced by the cached one, or by 0 if
    // there is none.
    result->total = cached.total.value_or(0);
  } else if (cacheable) {
    // Reached only when the storage has just counted, so a cached total is not stored again with a
    // fresh time, which would stretch its life.
    counts_.Store(query, result->total, now);
  }
  ++metrics_.lists;
  return ListAnswer(result->total, result->records, query.table);
}

HttpResponse LeaderboardService::Refused(const Failure& failure, Outcome& outcome) {
  outcome.errorcode = failure.code;
  return ErrorAnswer(failure.code);
}

// Shared by the checks made before the storage is asked and by the storage's own refusal, so it
// may run on a storage thread. It calls `finish` itself, and callers must return right after it.
void LeaderboardService::RefuseImplausible(const std::string& playerid, const std::string& game,
                                           const std::string& why, Outcome& outcome,
                                           const Finish& finish) {
  ++metrics_.refusedImplausible;
  if (const std::uint64_t count = implausibleLog_.Note())
    logging::Log::Warning("Save refused: player " + playerid + " of game " + game + ": " + why +
                          CountedLog::Times(count));
  outcome.errorcode = wire::kInvalidRequest;
  finish(outcome, ErrorAnswer(wire::kInvalidRequest));
}

HttpResponse LeaderboardService::StorageFailed(const Failure& failure, Outcome& outcome) {
  ++metrics_.databaseErrors;
  outcome.errorcode = failure.code;
  return ErrorAnswer(failure.code, 500);
}

}  // namespace server
