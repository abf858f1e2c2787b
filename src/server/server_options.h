// The operator's command line of orvanta-leaderboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/moderation.h"
#include "server/storage.h"

namespace server {

struct ServerOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 8080;
  std::string db = "orvanta-leaderboard.sqlite";  // a SQLite file, or a PostgreSQL URL
  std::string gamesFile = "games.json";
  std::string newGame;           // set: add a game with a fresh key pair to the games file and exit
  bool analyticsCounts = false;  // print the stored events per day and name, and exit
  std::string analyticsGame;     // with analyticsCounts or a moderation command: this game
  // Set: run this moderation command on the store and exit (see ModerationCommand).
  std::optional<ModerationCommand::Action> moderation;
  std::string moderationPlayer;
  std::string moderationTable = "highscores";
  std::int64_t moderationPoints = 0;
  std::string moderationReason;
  std::int64_t moderationLimit = 20;
  std::string backupFile;  // set: copy the SQLite store into this file and exit
  std::vector<std::string> corsOrigins;
  std::string tlsCertificate;
  std::string tlsKey;
  std::string remoteConfigFile;
  std::string readyFile;  // written with the bound port once the service listens
  std::string logFile;
  int threads = 0;  // 0: one per core, at most 16
  double ratePerSecond = 50;
  double rateBurst = 100;
  long countCacheMs = 1000;
  std::size_t maxBodyBytes = 64 * 1024;
  std::size_t maxConnections = 10000;
  std::size_t maxConnectionsPerAddress = 256;
  std::size_t storageQueue = 0;  // 0: 64 per thread
  // The plausibility limits (0: none); the level's default follows the remote configuration.
  long long maxRisePerSave = 50000;
  long long maxRisePerHour = 100000;
  std::optional<long long> maxLevel;
  bool sqliteFullSync = true;  // --sqlite-sync normal: commits may be lost on power loss
  std::vector<std::string> indexedFields = kDefaultIndexedFields;
  bool requestLog = true;
  // Set: /metrics is served on this address of its own, not on --listen.
  std::string metricsHost;
  std::uint16_t metricsPort = 0;
  bool metricsListen = false;
  bool help = false;
  bool version = false;
};

// A failure says which option is unknown or which value is bad.
Expected<ServerOptions> ParseServerOptions(const std::vector<std::string>& args);
// The --help text, made from the same table as the parser.
const std::string& ServerUsage();

}  // namespace server
