/*
 * Turns the command line into a ServerOptions, and the same option table into the help text. Each
 * table entry carries a handler that writes straight into the ServerOptions the table was built on
 * and returns an error text, empty for success. Parsing runs the handlers first; rules that span
 * several options are checked afterwards, so the order of the arguments does not matter to them.
 * The first error ends the parse and the half-filled options are dropped.
 */
#include "server/server_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "cli/option_table.h"

namespace server {

namespace {

// Succeeds only when the whole text is one number that fits T: "80x" fails because reading stops
// before the end, and "+5" or " 5" because from_chars takes neither a plus sign nor leading space.
// `out` may be written even on failure, as "80x" stores 80, so callers must not use it then.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// Splits HOST:PORT. The host may come out empty, as from ":8080", and is written before the port
// is checked. A port above 65535 fails because it does not fit the 16-bit type.
bool ParseListen(const std::string& text, std::string& host, std::uint16_t& port) {
  std::string portText;
  if (!text.empty() && text.front() == '[') {  // [::1]:8080
    const auto close = text.find(']');
    // For "[::1]:8080" the bracket closes at 4, so the host is the 3 characters from 1 and the
    // port starts at 6. A bare "[::1]" is refused here, having nothing after the bracket.
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
      return false;
    host = text.substr(1, close - 1);
    portText = text.substr(close + 2);
  } else {
    // The last colon separates the port, so an IPv6 address without brackets still splits:
    // "::1:8080" gives host "::1" and port 8080.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    host = text.substr(0, colon);
    portText = text.substr(colon + 1);
  }
  return ParseNumber(portText, port);
}

}  // namespace

namespace {

// Every option of the service: what --help says of it and how it is read into `o`.
cli::OptionTable Table(ServerOptions& o) {
  // The handlers below capture the fields by reference, so a table must not be used after the
  // ServerOptions it was built on is gone.
  auto text = [](std::string& field) {
    return [&field](const std::string& v) {
      field = v;
      return std::string();
    };
  };
  // `value` is what the option's presence stores, which lets --quiet turn a setting off with the
  // same helper that turns others on.
  auto flag = [](bool& field, bool value) {
    return [&field, value](const std::string&) {
      field = value;
      return std::string();
    };
  };
  // A number the check accepts, or "bad value for NAME: V".
  auto number = [](std::string_view name, auto& field, auto check) {
    // The handler outlives this call, so it owns a copy of the name rather than the view. The
    // field is written before the check runs; a refused value may stay in it, which is harmless as
    // the error discards the options.
    return [name = std::string(name), &field, check](const std::string& v) {
      if (!ParseNumber(v, field) || !check(field)) return "bad value for " + name + ": " + v;
      return std::string();
    };
  };
  // Passing the bound in the field's own type keeps the comparison from mixing signed and unsigned
  // numbers.
  auto atLeast = [](auto lowest) { return [lowest](auto n) { return n >= lowest; }; };
  auto listen = [](std::string_view name, std::string& host, std::uint16_t& port,
                   bool* given = nullptr) {
    // `given` is set only after a good parse, and tells an address that was asked for from the
    // field's default.
    return [name = std::string(name), &host, &port, given](const std::string& v) {
      if (!ParseListen(v, host, port)) return name + " wants HOST:PORT, not " + v;
      if (given) *given = true;
      return std::string();
    };
  };
  using Action = ModerationCommand::Action;
  // One handler serves all the moderation options. The action is recorded before its value is
  // read, so a second moderation option is refused, even the same one again.
  auto moderation = [&o](Action action) {
    return [&o, action](const std::string& v) {
      if (o.moderation) return std::string("one moderation command at a time");
      o.moderation = action;
      // Up to 2^53 a double holds every whole number exactly; beyond it neighbours such as 2^53 +
      // 1 are lost.
      if (action == Action::SetPoints &&
          (!ParseNumber(v, o.moderationPoints) || o.moderationPoints < 0 ||
           o.moderationPoints > (std::int64_t{1} << 53)))
        return "--set-points wants points from 0 to 2^53, not " + v;
      // An empty value is accepted and leaves the limit at its default.
      if (action == Action::Rises && !v.empty() &&
          (!ParseNumber(v, o.moderationLimit) || o.moderationLimit < 1 ||
           o.moderationLimit > 10000))
        return "--rises wants a count from 1 to 10000, not " + v;
      return std::string();
    };
  };
  cli::OptionTable table;
  table.unknown = [](const std::string& a) { return "unknown option " + a; };
  table.options = {
      {"--listen", "HOST:PORT", "address to serve (default 127.0.0.1:8080; port 0 picks one)",
       listen("--listen", o.host, o.port)},
      {"--db", "FILE|URL",
       "SQLite file (default orvanta-leaderboard.sqlite) or a\n"
       "postgresql://user@host:port/database URL",
       text(o.db)},
      {"--games", "FILE", "the games and their keys (default games.json)", text(o.gamesFile)},
      {"--new-game", "NAME", "add a game with a new key pair to the games file, print it, exit",
       text(o.newGame)},
      {"--analytics-counts", "", "print the stored analytics events per day and name, exit",
       flag(o.analyticsCounts, true)},
      {"--game", "NAME",
       "with --analytics-counts: only this game's events; the game\n"
       "of a moderation command",
       text(o.analyticsGame)},
      {"--cors-origin", "ORIGIN",
       "let pages from this origin call the service (repeatable;\n"
       "* allows any origin)",
       [&o](const std::string& v) {
         // Appends where text() would overwrite, so each use of the option adds an origin.
         o.corsOrigins.push_back(v);
         return std::string();
       }},
      {"--tls-cert", "FILE", "PEM certificate chain; with --tls-key serves https",
       text(o.tlsCertificate)},
      {"--tls-key", "FILE", "PEM private key of that certificate", text(o.tlsKey)},
      {"--remote-config", "FILE", "JSON object served at /v1/config", text(o.remoteConfigFile)},
      {"--threads", "N", "worker threads (default: one per core, at most 16)",
       number("--threads", o.threads, [](int n) { return n >= 0 && n <= 256; })},
      {"--rate-limit", "N", "requests per second per client address (default 50; 0 = off)",
       number("--rate-limit", o.ratePerSecond, atLeast(0.0))},
      {"--rate-burst", "N", "requests a client may send at once (default 100)",
       number("--rate-burst", o.rateBurst, atLeast(1.0))},
      {"--count-cache-ms", "N", "reuse a list's total for this long (default 1000; 0 = off)",
       number("--count-cache-ms", o.countCacheMs, atLeast(0L))},
      {"--max-body", "BYTES", "largest request body (default 65536)",
       number("--max-body", o.maxBodyBytes, atLeast(std::size_t{1024}))},
      {"--max-connections", "N",
       "connections open at once (default 10000; fewer if the\n"
       "file limit allows fewer)",
       number("--max-connections", o.maxConnections, atLeast(std::size_t{1}))},
      {"--max-connections-per-address", "N",
       "connections one client address may hold (default 256)",
       number("--max-connections-per-address", o.maxConnectionsPerAddress,
              atLeast(std::size_t{1}))},
      {"--storage-queue", "N",
       "database requests that may wait for a storage thread\n"
       "(default 64 per thread); beyond that, 503",
       number("--storage-queue", o.storageQueue, atLeast(std::size_t{1}))},
      {"--max-rise-per-save", "N",
       "refuse a save raising a player's points by more (default\n"
       "50000; 0 = no limit)",
       number("--max-rise-per-save", o.maxRisePerSave, atLeast(0LL))},
      {"--max-rise-per-hour", "N",
       "refuse a save raising them by more within an hour (default\n"
       "100000; 0 = no limit)",
       number("--max-rise-per-hour", o.maxRisePerHour, atLeast(0LL))},
      {"--max-level", "N",
       "refuse a save with a higher level field (default: the\n"
       "levels of the remote configuration, else 101; 0 = none)",
       [&o](const std::string& v) {
         // Read into a local first, so that o.maxLevel changes only for a valid value.
         long long level = 0;
         if (!ParseNumber(v, level) || level < 0) return "bad value for --max-level: " + v;
         o.maxLevel = level;
         return std::string();
       }},
      {"--sqlite-sync", "MODE",
       "full (default): every SQLite commit reaches the disk before\n"
       "the answer; normal: survives the process, not power loss",
       [&o](const std::string& v) {
         if (v != "full" && v != "normal") return std::string("--sqlite-sync is full or normal");
         o.sqliteFullSync = v == "full";
         return std::string();
       }},
      {"--indexed-fields", "NAMES",
       "custom fields whose filters are read from an index of their\n"
       "own, separated by commas (default online; empty: none)",
       [&o](const std::string& v) {
         // The names given replace the default list instead of adding to it; with an empty value
         // the loop does not run and the list stays empty.
         o.indexedFields.clear();
         for (std::size_t from = 0; from < v.size();) {
           // For "online,level" the first comma is at 6, giving "online" and a next start of 7;
           // then find returns npos, min cuts it to the size 12, and "level" is the last name. A
           // trailing comma adds no name, as the loop ends there.
           const std::size_t comma = std::min(v.find(',', from), v.size());
           const std::string name = v.substr(from, comma - from);
           // Written into the SQL of the indexes: letters, digits, '_', '-' and '.' only.
           const bool plain = std::all_of(name.begin(), name.end(), [](unsigned char c) {
             // isalnum is undefined for negative values, which bytes above 127 would be in a
             // signed char; hence the unsigned parameter.
             return std::isalnum(c) || c == '_' || c == '-' || c == '.';
           });
           // all_of is true for an empty name, so that case, as in "a,,b", needs its own test.
           if (name.empty() || name.size() > 128 || !plain)
             return "--indexed-fields wants field names separated by commas, not " + v;
           // A repeated name is kept once, at its first place: "a,b,a" gives a and b.
           if (std::find(o.indexedFields.begin(), o.indexedFields.end(), name) ==
               o.indexedFields.end())
             o.indexedFields.push_back(name);
           from = comma + 1;
         }
         return std::string();
       }},
      {"--ready-file", "FILE", "write the bound port here once listening", text(o.readyFile)},
      {"--log-file", "FILE", "also append the log to this file", text(o.logFile)},
      {"--quiet", "", "no request log", flag(o.requestLog, false)},
      {"--metrics-listen", "HOST:PORT",
       "serve /metrics (and the health checks) on this address\n"
       "instead of --listen",
       listen("--metrics-listen", o.metricsHost, o.metricsPort, &o.metricsListen)},
      {"--version", "", "print the version and exit", flag(o.version, true)},
      {"--backup", "FILE",
       "copy the SQLite store of --db into FILE while it serves,\n"
       "check the copy, exit",
       text(o.backupFile)},
      {"--help", "", "", flag(o.help, true), "-h"},
      {"--remove",
       "",
       "remove the player's record",
       moderation(Action::Remove),
       {},
       "--player ID --remove",
       false,
       "moderation, on the store of --db (a service may be running on it), with --game NAME:"},
      {"--set-points",
       "N",
       "set its points (0: reset)",
       moderation(Action::SetPoints),
       {},
       "--player ID --set-points N"},
      {"--ban",
       "",
       "refuse the player's saves from now on",
       moderation(Action::Ban),
       {},
       "--player ID --ban [--reason T]"},
      {"--unban", "", "take the ban back", moderation(Action::Unban), {}, "--player ID --unban"},
      {"--rises",
       "N",
       "the N (20) largest rises of points in the last hour",
       moderation(Action::Rises),
       {},
       {},
       true},
      {"--table", "T", "the leaderboard table (default highscores)", text(o.moderationTable)},
      {"--player", "ID", "", text(o.moderationPlayer)},
      {"--reason", "T", "", text(o.moderationReason)},
  };
  return table;
}

}  // namespace

// Built on the first call and kept. The table's handlers refer to a temporary ServerOptions that
// ends with the lambda, which is fine because only the finished text is returned.
const std::string& ServerUsage() {
  static const std::string usage = [] {
    ServerOptions o;
    return cli::Help(Table(o), "usage: orvanta-leaderboard [options]\n", 26);
  }();
  return usage;
}

// Starts from the defaults of ServerOptions and overwrites what the arguments name. The checks
// after the parse take an empty string as "not given", so an option passed with an empty value
// counts as absent.
Expected<ServerOptions> ParseServerOptions(const std::vector<std::string>& args) {
  ServerOptions o;
  if (std::string error = cli::Parse(Table(o), args); !error.empty())
    return Failure{.text = std::move(error)};
  // --game fills one field for two uses, the event counts and the moderation commands, so either
  // of them justifies it.
  if (!o.analyticsGame.empty() && !o.analyticsCounts && !o.moderation)
    return Failure{.text = "--game goes with --analytics-counts or a moderation command"};
  if (o.moderation) {
    // Rises looks at a whole game, so --game is enough for it; the other actions change one player
    // and need --player as well.
    const bool needsPlayer = *o.moderation != ModerationCommand::Action::Rises;
    if (o.analyticsGame.empty() || (needsPlayer && o.moderationPlayer.empty()))
      return Failure{.text = needsPlayer ? "a moderation command needs --game NAME and --player ID"
                                         : "--rises needs --game NAME"};
  } else if (!o.moderationPlayer.empty() || !o.moderationReason.empty())
    return Failure{.text = "--player and --reason go with a moderation command"};
  // The two differ in emptiness exactly when one is given without the other; both or neither pass.
  if (o.tlsCertificate.empty() != o.tlsKey.empty())
    return Failure{.text = "--tls-cert and --tls-key go together"};
  return o;
}

}  // namespace server
