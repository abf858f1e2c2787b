#include "server/server_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace server {

namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseListen(const std::string& text, std::string& host, std::uint16_t& port) {
  std::string portText;
  if (!text.empty() && text.front() == '[') {  // [::1]:8080
    const auto close = text.find(']');
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
      return false;
    host = text.substr(1, close - 1);
    portText = text.substr(close + 2);
  } else {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    host = text.substr(0, colon);
    portText = text.substr(colon + 1);
  }
  return ParseNumber(portText, port);
}

}  // namespace

const char* ServerUsage() {
  return "usage: orvanta-leaderboard [options]\n"
         "  --listen HOST:PORT      address to serve (default 127.0.0.1:8080; port 0 picks one)\n"
         "  --db FILE|URL           SQLite file (default orvanta-leaderboard.sqlite) or a\n"
         "                          postgresql://user@host:port/database URL\n"
         "  --games FILE            the games and their keys (default games.json)\n"
         "  --new-game NAME         add a game with a new key pair to the games file, print it, "
         "exit\n"
         "  --analytics-counts      print the stored analytics events per day and name, exit\n"
         "  --game NAME             with --analytics-counts: only this game's events; the game\n"
         "                          of a moderation command\n"
         "  --cors-origin ORIGIN    let pages from this origin call the service (repeatable;\n"
         "                          * allows any origin)\n"
         "  --tls-cert FILE         PEM certificate chain; with --tls-key serves https\n"
         "  --tls-key FILE          PEM private key of that certificate\n"
         "  --remote-config FILE    JSON object served at /v1/config\n"
         "  --threads N             worker threads (default: one per core, at most 16)\n"
         "  --rate-limit N          requests per second per client address (default 50; 0 = off)\n"
         "  --rate-burst N          requests a client may send at once (default 100)\n"
         "  --count-cache-ms N      reuse a list's total for this long (default 1000; 0 = off)\n"
         "  --max-body BYTES        largest request body (default 65536)\n"
         "  --max-connections N     connections open at once (default 10000; fewer if the\n"
         "                          file limit allows fewer)\n"
         "  --max-connections-per-address N\n"
         "                          connections one client address may hold (default 256)\n"
         "  --storage-queue N       database requests that may wait for a storage thread\n"
         "                          (default 64 per thread); beyond that, 503\n"
         "  --sqlite-sync MODE      full (default): every SQLite commit reaches the disk before\n"
         "                          the answer; normal: survives the process, not power loss\n"
         "  --indexed-fields NAMES  custom fields whose filters are read from an index of their\n"
         "                          own, separated by commas (default online; empty: none)\n"
         "  --ready-file FILE       write the bound port here once listening\n"
         "  --log-file FILE         also append the log to this file\n"
         "  --quiet                 no request log\n"
         "  --metrics-listen HOST:PORT\n"
         "                          serve /metrics (and the health checks) on this address\n"
         "                          instead of --listen\n"
         "  --version               print the version and exit\n"
         "  --backup FILE           copy the SQLite store of --db into FILE while it serves,\n"
         "                          check the copy, exit\n"
         "moderation, on the store of --db (a service may be running on it), with --game NAME:\n"
         "  --player ID --remove            remove the player's record\n"
         "  --player ID --set-points N      set its points (0: reset)\n"
         "  --player ID --ban [--reason T]  refuse the player's saves from now on\n"
         "  --player ID --unban             take the ban back\n"
         "  --rises [N]                     the N (20) largest rises of points in the last hour\n"
         "  --table T                       the leaderboard table (default highscores)\n";
}

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  ServerOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--backup") {
      if (!value(o.backupFile)) return std::nullopt;
    } else if (a == "--remove" || a == "--set-points" || a == "--ban" || a == "--unban" ||
               a == "--rises") {
      using Action = ModerationCommand::Action;
      if (o.moderation) {
        error = "one moderation command at a time";
        return std::nullopt;
      }
      o.moderation = a == "--remove"       ? Action::Remove
                     : a == "--set-points" ? Action::SetPoints
                     : a == "--ban"        ? Action::Ban
                     : a == "--unban"      ? Action::Unban
                                           : Action::Rises;
      if (a == "--set-points") {
        if (!value(v)) return std::nullopt;
        if (!ParseNumber(v, o.moderationPoints) || o.moderationPoints < 0 ||
            o.moderationPoints > (std::int64_t{1} << 53)) {
          error = "--set-points wants points from 0 to 2^53, not " + v;
          return std::nullopt;
        }
      }
      // --rises takes an optional count.
      if (a == "--rises" && i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
        v = args[++i];
        if (!ParseNumber(v, o.moderationLimit) || o.moderationLimit < 1 ||
            o.moderationLimit > 10000) {
          error = "--rises wants a count from 1 to 10000, not " + v;
          return std::nullopt;
        }
      }
    } else if (a == "--player") {
      if (!value(o.moderationPlayer)) return std::nullopt;
    } else if (a == "--table") {
      if (!value(o.moderationTable)) return std::nullopt;
    } else if (a == "--reason") {
      if (!value(o.moderationReason)) return std::nullopt;
    } else if (a == "--metrics-listen") {
      if (!value(v)) return std::nullopt;
      if (!ParseListen(v, o.metricsHost, o.metricsPort)) {
        error = "--metrics-listen wants HOST:PORT, not " + v;
        return std::nullopt;
      }
      o.metricsListen = true;
    } else if (a == "--analytics-counts") {
      o.analyticsCounts = true;
    } else if (a == "--game") {
      if (!value(o.analyticsGame)) return std::nullopt;
    } else if (a == "--cors-origin") {
      if (!value(v)) return std::nullopt;
      o.corsOrigins.push_back(v);
    } else if (a == "--quiet") {
      o.requestLog = false;
    } else if (a == "--listen") {
      if (!value(v)) return std::nullopt;
      if (!ParseListen(v, o.host, o.port)) {
        error = "--listen wants HOST:PORT, not " + v;
        return std::nullopt;
      }
    } else if (a == "--db") {
      if (!value(o.db)) return std::nullopt;
    } else if (a == "--games") {
      if (!value(o.gamesFile)) return std::nullopt;
    } else if (a == "--new-game") {
      if (!value(o.newGame)) return std::nullopt;
    } else if (a == "--tls-cert") {
      if (!value(o.tlsCertificate)) return std::nullopt;
    } else if (a == "--tls-key") {
      if (!value(o.tlsKey)) return std::nullopt;
    } else if (a == "--remote-config") {
      if (!value(o.remoteConfigFile)) return std::nullopt;
    } else if (a == "--ready-file") {
      if (!value(o.readyFile)) return std::nullopt;
    } else if (a == "--log-file") {
      if (!value(o.logFile)) return std::nullopt;
    } else if (a == "--threads" || a == "--rate-limit" || a == "--rate-burst" ||
               a == "--count-cache-ms" || a == "--max-body" || a == "--max-connections" ||
               a == "--max-connections-per-address" || a == "--storage-queue") {
      if (!value(v)) return std::nullopt;
      bool ok = false;
      if (a == "--threads") ok = ParseNumber(v, o.threads) && o.threads >= 0 && o.threads <= 256;
      if (a == "--rate-limit") ok = ParseNumber(v, o.ratePerSecond) && o.ratePerSecond >= 0;
      if (a == "--rate-burst") ok = ParseNumber(v, o.rateBurst) && o.rateBurst >= 1;
      if (a == "--count-cache-ms") ok = ParseNumber(v, o.countCacheMs) && o.countCacheMs >= 0;
      if (a == "--max-body") ok = ParseNumber(v, o.maxBodyBytes) && o.maxBodyBytes >= 1024;
      if (a == "--storage-queue") ok = ParseNumber(v, o.storageQueue) && o.storageQueue >= 1;
      if (a == "--max-connections") ok = ParseNumber(v, o.maxConnections) && o.maxConnections >= 1;
      if (a == "--max-connections-per-address")
        ok = ParseNumber(v, o.maxConnectionsPerAddress) && o.maxConnectionsPerAddress >= 1;
      if (!ok) {
        error = "bad value for " + a + ": " + v;
        return std::nullopt;
      }
    } else if (a == "--indexed-fields") {
      if (!value(v)) return std::nullopt;
      o.indexedFields.clear();
      for (std::size_t from = 0; from < v.size();) {
        const std::size_t comma = std::min(v.find(',', from), v.size());
        const std::string name = v.substr(from, comma - from);
        // Written into the SQL of the indexes: letters, digits, '_', '-' and '.' only.
        const bool plain = std::all_of(name.begin(), name.end(), [](unsigned char c) {
          return std::isalnum(c) || c == '_' || c == '-' || c == '.';
        });
        if (name.empty() || name.size() > 128 || !plain) {
          error = "--indexed-fields wants field names separated by commas, not " + v;
          return std::nullopt;
        }
        if (std::find(o.indexedFields.begin(), o.indexedFields.end(), name) ==
            o.indexedFields.end())
          o.indexedFields.push_back(name);
        from = comma + 1;
      }
    } else if (a == "--sqlite-sync") {
      if (!value(v)) return std::nullopt;
      if (v != "full" && v != "normal") {
        error = "--sqlite-sync is full or normal";
        return std::nullopt;
      }
      o.sqliteFullSync = v == "full";
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  if (!o.analyticsGame.empty() && !o.analyticsCounts && !o.moderation) {
    error = "--game goes with --analytics-counts or a moderation command";
    return std::nullopt;
  }
  if (o.moderation) {
    const bool needsPlayer = *o.moderation != ModerationCommand::Action::Rises;
    if (o.analyticsGame.empty() || (needsPlayer && o.moderationPlayer.empty())) {
      error = needsPlayer ? "a moderation command needs --game NAME and --player ID"
                          : "--rises needs --game NAME";
      return std::nullopt;
    }
  } else if (!o.moderationPlayer.empty() || !o.moderationReason.empty()) {
    error = "--player and --reason go with a moderation command";
    return std::nullopt;
  }
  if (o.tlsCertificate.empty() != o.tlsKey.empty()) {
    error = "--tls-cert and --tls-key go together";
    return std::nullopt;
  }
  return o;
}

}  // namespace server
