// orvanta-leaderboard: the leaderboard web service of the game.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "logging/log.h"
#include "server/games.h"
#include "server/http_server.h"
#include "server/leaderboard_service.h"
#include "server/postgres_storage.h"
#include "server/server_options.h"
#include "server/serving_lock.h"
#include "server/sqlite_backup.h"
#include "server/sqlite_storage.h"
#include "server/tls_context.h"
#include "server/version.h"

namespace {

// Existing games are loaded first, so Save writes them back together with the new one; a missing
// file starts from an empty registry. The keys are printed last, once Save has succeeded, so the
// operator is not handed keys that the file does not hold. A failure at an earlier step returns 1.
int AddGame(const server::ServerOptions& o) {
  server::GameRegistry registry;
  if (std::filesystem::exists(o.gamesFile)) {
    auto loaded = server::GameRegistry::Load(o.gamesFile);
    if (!loaded) {
      std::cerr << loaded.failure().text << '\n';
      return 1;
    }
    registry = std::move(*loaded);
  }
  if (registry.FindByName(o.newGame)) {
    std::cerr << "game \"" << o.newGame << "\" is already in " << o.gamesFile << '\n';
    return 1;
  }
  server::Game game{o.newGame, server::GenerateKey(), server::GenerateKey()};
  // An empty key means the generator failed. Stopping here keeps a game with an empty key out of
  // the file.
  if (game.publicKey.empty() || game.privateKey.empty()) {
    std::cerr << "no random bytes from the system\n";
    return 1;
  }
  registry.Add(game);
  if (const auto saved = registry.Save(o.gamesFile); !saved) {
    std::cerr << saved.failure().text << '\n';
    return 1;
  }
  // The operator copies these into the game's leaderboard settings.
  std::cout << "{\"name\":\"" << game.name << "\",\"public_key\":\"" << game.publicKey
            << "\",\"private_key\":\"" << game.privateKey << "\"}\n";
  return 0;
}

// The prefix is optional and counts only at the start: "sqlite:/srv/scores.db" gives
// "/srv/scores.db" (the prefix is 7 characters), and "scores.db" stays as it is.
std::string SqliteFile(const server::ServerOptions& o) {
  return o.db.rfind("sqlite:", 0) == 0 ? o.db.substr(7) : o.db;
}

// The number of connections matters to PostgreSQL alone; the SQLite branch does not use it. The
// caller must test the result before taking the pointer out of it.
server::Expected<std::unique_ptr<server::Storage>> OpenStorage(const server::ServerOptions& o,
                                                               int connections) {
  if (server::IsPostgresUrl(o.db))
    return server::PostgresStorage::Open(o.db, connections, o.indexedFields);
  return server::SqliteStorage::Open(SqliteFile(o), o.sqliteFullSync, o.indexedFields);
}

// One line per (day, name): YYYY-MM-DD, TAB, the event name, TAB, how many were stored.
int PrintAnalyticsCounts(const server::ServerOptions& o) {
  const auto storage = OpenStorage(o, 1);
  if (!storage) {
    std::cerr << storage.failure().text << '\n';
    return 1;
  }
  // An option left empty is passed on as no game at all, not as a game with an empty name.
  std::optional<std::string> game;
  if (!o.analyticsGame.empty()) game = o.analyticsGame;
  const auto counts = (*storage)->CountEvents(game);
  if (!counts) {
    std::cerr << counts.failure().text << '\n';
    return 1;
  }
  for (const server::EventCount& c : *counts)
    std::cout << c.day << '\t' << c.name << '\t' << c.count << '\n';
  return 0;
}

// Who runs a moderation command, for its audit line.
std::string OperatorName() {
  // Under sudo, USER usually names the account switched to, so SUDO_USER, the person who typed the
  // command, is asked first. A variable that is set but empty counts as unset, and the numeric uid
  // is the last resort.
  if (const char* user = std::getenv("SUDO_USER"); user && *user) return user;
  if (const char* user = std::getenv("USER"); user && *user) return user;
  return "uid " + std::to_string(::getuid());
}

// The storage starts out as a failure and is replaced only for a PostgreSQL URL or a SQLite file
// that exists, so a mistyped path is reported instead of being opened as a store.
int Moderate(const server::ServerOptions& o) {
  // The indexes of the fields stay as the serving process made them.
  server::Expected<std::unique_ptr<server::Storage>> storage =
      server::Failure{.text = "no SQLite store at " + SqliteFile(o)};
  if (server::IsPostgresUrl(o.db))
    storage = server::PostgresStorage::Open(o.db, 1, std::nullopt);
  else if (std::filesystem::exists(SqliteFile(o)))
    storage = server::SqliteStorage::Open(SqliteFile(o), true, std::nullopt);
  if (!storage) {
    std::cerr << storage.failure().text << '\n';
    return 1;
  }
  server::ModerationCommand command;
  // The caller has checked that o.moderation holds an action; without one this dereference would
  // be undefined.
  command.action = *o.moderation;
  command.key = {o.analyticsGame, o.moderationTable, o.moderationPlayer};
  command.points = o.moderationPoints;
  command.reason = o.moderationReason.empty() ? "banned by the operator" : o.moderationReason;
  command.limit = o.moderationLimit;
  command.by = OperatorName();
  // Wall-clock time, because it is stored with the change and, for Rises, compared with times
  // saved by other processes; a steady clock has no meaning outside the running system.
  command.now = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  const auto out = server::RunModeration(**storage, command);
  if (!out) {
    std::cerr << out.failure().text << '\n';
    return 1;
  }
  std::cout << *out;
  return 0;
}

// An online copy of a SQLite store; PostgreSQL has its own tools (see the guide).
int Backup(const server::ServerOptions& o) {
  if (server::IsPostgresUrl(o.db)) {
    std::cerr << "--backup copies SQLite stores; back up PostgreSQL with pg_dump or "
                 "pg_basebackup\n";
    // Exit status 2 marks a wrong command line, as for options that do not parse; work that was
    // tried and failed gives 1.
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  // std::endl flushes, so the line is visible while a long copy is still running.
  std::cout << "backing up " << SqliteFile(o) << " to " << o.backupFile << "..." << std::endl;
  const auto report = server::BackupSqlite(SqliteFile(o), o.backupFile);
  if (!report) {
    std::cerr << report.failure().text << '\n';
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "backed up " << report->pages << " pages (" << report->bytes << " bytes) in "
            << seconds << " s; the copy passes the integrity check\n";
  return 0;
}

// The highest level the game reaches: one past its last threshold. The game's own list has
// 100; a remote configuration may give "LeaderboardLevels" of its own ("200:450:...").
long long HighestLevel(const std::string& remoteConfig) {
  // With exceptions turned off, text that is not JSON gives a discarded value, which is not an
  // object, and the function falls through to the game's own 101.
  const auto json = nlohmann::json::parse(remoteConfig, nullptr, false);
  if (json.is_object() && json.contains("LeaderboardLevels") &&
      json["LeaderboardLevels"].is_string()) {
    const std::string levels = json["LeaderboardLevels"];
    // Thresholds are counted by their separators: "200:450:900" has 2 colons, so 3 pieces, and the
    // highest level is 4. A string without a colon is 1 piece and gets the default.
    const long long pieces = std::count(levels.begin(), levels.end(), ':') + 1;
    if (pieces >= 2) return pieces + 1;  // the game ignores a list of one
  }
  return 101;
}

// The file's JSON object as served.
server::Expected<std::string> ReadRemoteConfig(const std::string& file) {
  // A file that cannot be opened leaves the stream failed, an empty or broken one is discarded by
  // the parser, and an array or a number parses but is not an object. These cases end in the same
  // failure.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in || json.is_discarded() || !json.is_object())
    return server::Failure{.text = "remote configuration " + file + " is not a JSON object"};
  // Indent -1 writes compact JSON on one line. The replace handler substitutes invalid UTF-8,
  // where the default handler would throw.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Commands that do one job and exit come first and return before a listener is opened. Serving
// then goes in order: games, options, lock, store, TLS, signals, service, listeners, ready file,
// and a wait for the signal to stop. Locals are destroyed in reverse, so an object that refers to
// another must be declared after it.
int main(int argc, char** argv) {
  const auto parsed = server::ParseServerOptions({argv + 1, argv + argc});
  if (!parsed) {
    std::cerr << parsed.failure().text << '\n' << server::ServerUsage();
    return 2;
  }
  const server::ServerOptions& o = *parsed;
  if (o.help) {
    std::cout << server::ServerUsage();
    return 0;
  }
  if (o.version) {
    std::cout << "orvanta-leaderboard " << server::ServiceVersion() << '\n';
    return 0;
  }
  if (!o.newGame.empty()) return AddGame(o);
  if (o.analyticsCounts) return PrintAnalyticsCounts(o);
  if (!o.backupFile.empty()) return Backup(o);
  // Opened before Moderate, whose changes write a log line; the commands above report on the
  // console and do not need it.
  if (!o.logFile.empty()) logging::Log::OpenFile(o.logFile);
  if (o.moderation) return Moderate(o);

  auto games = server::GameRegistry::Load(o.gamesFile);
  if (!games) {
    logging::Log::Error(games.failure().text);
    return 1;
  }
  std::error_code ec;
  // The error_code overload does not throw: if the status cannot be read, the warning is skipped.
  // Mode 640 sets group_read and warns, 600 does not. The service starts in both cases.
  const auto perms = std::filesystem::status(o.gamesFile, ec).permissions();
  if (!ec && (perms & (std::filesystem::perms::group_read | std::filesystem::perms::others_read)) !=
                 std::filesystem::perms::none)
    logging::Log::Warning("Games file " + o.gamesFile +
                          " is readable by others; it holds private keys (chmod 600)");

  server::ServiceOptions serviceOptions;
  serviceOptions.ratePerSecond = o.ratePerSecond;
  serviceOptions.rateBurst = o.rateBurst;
  serviceOptions.countLifetime = std::chrono::milliseconds(o.countCacheMs);
  serviceOptions.requestLog = o.requestLog;
  serviceOptions.corsOrigins = o.corsOrigins;
  serviceOptions.storageQueue = o.storageQueue;
  serviceOptions.decode.maxDataBytes = o.maxBodyBytes;
  // A separate metrics listener takes /metrics off the port that the game's clients use.
  serviceOptions.metricsOnMainListener = !o.metricsListen;
  server::ConnectionMetrics connectionMetrics;
  // The HTTP server below gets the same object: it updates the counters and the service reads them
  // for /metrics. It is declared before both, so the pointers stay valid until they are gone.
  serviceOptions.connections = &connectionMetrics;
  if (!o.remoteConfigFile.empty()) {
    auto remoteConfig = ReadRemoteConfig(o.remoteConfigFile);
    // A configuration that was asked for but cannot be used stops the start, rather than leaving
    // players with other settings than the operator chose.
    if (!remoteConfig) {
      logging::Log::Error(remoteConfig.failure().text);
      return 1;
    }
    serviceOptions.remoteConfig = std::move(*remoteConfig);
  }
  serviceOptions.saveLimits.maxRisePerSave = o.maxRisePerSave;
  serviceOptions.saveLimits.maxRisePerHour = o.maxRisePerHour;
  // An explicit limit wins over the derived one. This must follow the loading of remoteConfig
  // above, or HighestLevel would miss a custom level list.
  serviceOptions.saveLimits.maxLevel =
      o.maxLevel.value_or(HighestLevel(serviceOptions.remoteConfig));

  // hardware_concurrency may return 0 when it cannot tell, which the clamp turns into 1; a machine
  // with 64 hardware threads gets 16. A number given by the operator is not capped.
  const int threads =
      o.threads > 0 ? o.threads
                    : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
  // As many storage threads as PostgreSQL connections: none waits for a connection.
  serviceOptions.storageThreads = static_cast<std::size_t>(threads);
  server::ServingLock servingLock;  // outlives the store
  if (!server::IsPostgresUrl(o.db)) {
    // Taken before OpenStorage, so a start that cannot get the lock ends without opening the
    // store.
    if (const auto taken = servingLock.Take(SqliteFile(o)); !taken) {
      logging::Log::Error(taken.failure().text);
      return 1;
    }
  }
  auto opened = OpenStorage(o, threads);
  if (!opened) {
    logging::Log::Error(opened.failure().text);
    return 1;
  }
  // Declared before the service, which works on *storage, so the store is destroyed after it.
  const std::unique_ptr<server::Storage> storage = std::move(*opened);

  server::TlsContext tls;
  // Without a certificate the context stays empty and the listener speaks plain HTTP.
  if (!o.tlsCertificate.empty()) {
    auto loaded = server::LoadTlsContext(o.tlsCertificate, o.tlsKey);
    if (!loaded) {
      logging::Log::Error("TLS: " + loaded.failure().text);
      return 1;
    }
    tls = std::move(*loaded);
  }

  // Signals are taken by sigwait below, not by whichever thread they happen to hit.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a connection that the client has closed then fails with EPIPE instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  // The registry is moved in, so games must not be used below. The listeners' handlers hold a
  // reference to the service, which is why it is declared before them.
  server::LeaderboardService service(std::move(*games), *storage, serviceOptions);
  server::HttpServerOptions httpOptions;
  httpOptions.host = o.host;
  httpOptions.port = o.port;
  httpOptions.threads = threads;
  httpOptions.limits.maxBodyBytes = o.maxBodyBytes;
  httpOptions.maxConnections = o.maxConnections;
  httpOptions.maxConnectionsPerAddress = o.maxConnectionsPerAddress;
  // A SQLite reader holds the file and its journal, and the pool grows to one per storage
  // thread and background count; PostgreSQL's connections are all open by now.
  httpOptions.reservedFiles = 16 + 2 * (static_cast<std::size_t>(threads) + 2);
  httpOptions.tls = tls.get();
  httpOptions.metrics = &connectionMetrics;
  // A save is answered when the storage has it, without holding up the worker meanwhile.
  server::HttpServer http(httpOptions,
                          [&service](server::HttpRequest r, server::HttpResponder respond) {
                            // The responder is moved into the service because the answer may be
                            // sent after this handler has returned.
                            service.HandleAsync(r, std::move(respond));
                          });
  if (const auto started = http.Start(); !started) {
    logging::Log::Error(started.failure().text);
    return 1;
  }
  // The operator's listener: plain HTTP, one thread, not counted with the game's connections.
  std::optional<server::HttpServer> operatorHttp;
  if (o.metricsListen) {
    server::HttpServerOptions metricsOptions;
    metricsOptions.host = o.metricsHost;
    metricsOptions.port = o.metricsPort;
    metricsOptions.threads = 1;
    metricsOptions.maxConnections = 64;
    metricsOptions.maxConnectionsPerAddress = 64;
    operatorHttp.emplace(metricsOptions,
                         [&service](server::HttpRequest r, server::HttpResponder respond) {
                           service.HandleOperator(r, std::move(respond));
                         });
    if (const auto started = operatorHttp->Start(); !started) {
      logging::Log::Error("metrics: " + started.failure().text);
      return 1;
    }
    logging::Log::Info("orvanta-leaderboard serving /metrics on http://" + o.metricsHost + ":" +
                       std::to_string(operatorHttp->BoundPort()));
  }
  logging::Log::Info(std::string("orvanta-leaderboard listening on ") +
                     (tls ? "https://" : "http://") + o.host + ":" +
                     std::to_string(http.BoundPort()) + " with " + storage->Name() + " storage, " +
                     std::to_string(threads) + " threads");
  // The ports are written under a temporary name and then renamed, so a script waiting for the
  // ready file does not read it half written. The first line is the main port, the second, if
  // present, the metrics port. Both come from BoundPort, since a configured port 0 lets the system
  // choose.
  if (!o.readyFile.empty()) {
    const std::string temporary = o.readyFile + ".tmp";
    std::ofstream ready(temporary);
    ready << http.BoundPort() << '\n';
    if (operatorHttp) ready << operatorHttp->BoundPort() << '\n';  // the metrics listener's
    ready.close();
    std::filesystem::rename(temporary, o.readyFile, ec);
  }
  int received = 0;
  // The main thread sleeps here while the servers' threads work. sigwait needs its signals blocked
  // in the calling thread, which the mask above has done.
  sigwait(&signals, &received);
  logging::Log::Info("orvanta-leaderboard stopping");
  // Both listeners stop before main returns and the service and the store they depend on are
  // destroyed.
  if (operatorHttp) operatorHttp->Stop();
  http.Stop();
  return 0;
}
