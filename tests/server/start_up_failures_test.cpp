// What orvanta-leaderboard says when it cannot start or an operator's command cannot run: the
// line that names the cause, and the exit status 1.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_folder.h"

namespace {

namespace fs = std::filesystem;

// Keys of the length the service accepts. `kOtherKey` is the private key of the games written by
// `Game`, so only the public key can be what is wrong with one.
const std::string kKey(32, 'a');
const std::string kOtherKey(32, 'b');

// One entry of a games file. The texts go in without JSON escaping, so they must hold no quotes or
// backslashes.
std::string Game(const std::string& name, const std::string& publicKey) {
  return R"({"name":")" + name + R"(","public_key":")" + publicKey + R"(","private_key":")" +
         kOtherKey + R"("})";
}

void Write(const fs::path& file, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // service is run on it.
  std::ofstream(file, std::ios::binary) << text;
}

struct Ran {
  // Stays -1 when the program could not be run or was ended by a signal, so a crash cannot pass
  // for the exit status 1.
  int status = -1;
  std::vector<std::string> lines;
};

// Runs the binary through the shell and collects both output streams as lines. `arguments` is not
// quoted, so the shell splits it at spaces and the paths in it must hold none. The call returns
// only when the program ends: a service that started successfully would keep the test waiting.
Ran RunService(const std::string& arguments) {
  const std::string command =
      std::string("'") + ORVANTA_LEADERBOARD_BINARY + "' " + arguments + " 2>&1 </dev/null";
  Ran run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  // A line longer than 511 characters arrives in pieces; they are joined in `out` before it is
  // split into lines.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  // `pclose` gives a wait status, not an exit status, so it has to be unpacked.
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

// A loopback port some other listener holds for as long as the test runs.
class TakenPort {
 public:
  TakenPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    // The zeroed address leaves the port at 0, so the system picks a free one and `getsockname`
    // reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), size), 0);
    // Listening, and not just bound: Linux then refuses the address to a second socket even if
    // that one sets SO_REUSEADDR.
    EXPECT_EQ(::listen(fd_, 1), 0);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~TakenPort() { ::close(fd_); }
  // A copy would close the same descriptor twice.
  TakenPort(const TakenPort&) = delete;
  TakenPort& operator=(const TakenPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

TEST(StartUpFailures, EachCauseIsNamedAndTheExitStatusIsOne) {
  const fs::path dir = FreshTestFolder("orvanta_start_up_failures_");
  const std::string d = dir.string();
  const std::string games = d + "/games.json";
  // The valid games file, for the cases whose fault lies elsewhere.
  Write(games, R"({"games":[)" + Game("g", kKey) + "]}");
  Write(dir / "not_an_object.json", "[]");
  Write(dir / "no_keys.json", R"({"games":[{"name":"g"}]})");
  Write(dir / "short_key.json", R"({"games":[)" + Game("g", "abc") + "]}");
  // Two names with one public key. The games are told apart by name, so the expected message can
  // show that the second, "h", is the one refused.
  Write(dir / "twice.json", R"({"games":[)" + Game("g", kKey) + "," + Game("h", kKey) + "]}");
  Write(dir / "config.json", "nope");
  // Without this store, the case of a missing record would stop earlier, at "no SQLite store".
  ASSERT_EQ(RunService("--db " + d + "/scores.sqlite --analytics-counts").status, 0);  // a store
  // Lives until the end of the test, so the port stays taken while the cases run.
  const TakenPort taken;
  // Starts with a space because it is appended straight to a file name.
  const std::string serve = " --listen 127.0.0.1:0 --db " + d + "/scores.sqlite";

  struct Case {
    const char* name;
    std::string arguments;
    std::string line;     // said in full, or
    bool prefix = false;  // only its start is the service's own (the rest is the library's)
  };
  // A case spoils one thing and keeps the rest valid, so the message can have only one cause: "the
  // address taken" has a good games file and store. Failures while starting to serve carry
  // "[error] "; those of the operator's commands, the last four, do not. The last one names
  // "games.json.new", the given name with ".new" added.
  const Case cases[] = {
      {"no games file", "--games " + d + "/none.json" + serve,
       "[error] cannot read games file " + d + "/none.json"},
      {"games file not an object", "--games " + d + "/not_an_object.json" + serve,
       "[error] games file " + d + "/not_an_object.json is not {\"games\":[...]}"},
      {"a game without keys", "--games " + d + "/no_keys.json" + serve,
       R"([error] every game needs "name", "public_key" and "private_key" texts)"},
      {"a short key", "--games " + d + "/short_key.json" + serve,
       R"([error] game "g": keys must be 32 hexadecimal digits)"},
      {"a public key twice", "--games " + d + "/twice.json" + serve,
       R"([error] game "h": name and public key must be unique)"},
      {"a store in a missing folder",
       "--games " + games + " --listen 127.0.0.1:0 --db " + d + "/none/scores.sqlite",
       "[error] cannot open " + d + "/none/scores.sqlite: No such file or directory"},
      {"remote configuration not JSON",
       "--games " + games + serve + " --remote-config " + d + "/config.json",
       "[error] remote configuration " + d + "/config.json is not a JSON object"},
      {"no certificate",
       "--games " + games + serve + " --tls-cert " + d + "/none.pem --tls-key " + d + "/none.key",
       "[error] TLS: cannot load certificate " + d + "/none.pem: ", true},
      {"the address taken",
       "--games " + games + " --db " + d +
           "/scores.sqlite --listen 127.0.0.1:" + std::to_string(taken.port()),
       "[error] cannot listen on 127.0.0.1:" + std::to_string(taken.port()) + ": ", true},
      {"PostgreSQL away",
       "--games " + games + " --listen 127.0.0.1:0 --db postgresql://x@127.0.0.1:1/x",
       "[error] cannot connect to PostgreSQL: ", true},
      {"a backup of no store", "--db " + d + "/none.sqlite --backup " + d + "/copy.sqlite",
       "no SQLite store at " + d + "/none.sqlite"},
      {"moderation of no store",
       "--db " + d + "/none.sqlite --remove --game g --table t --player p",
       "no SQLite store at " + d + "/none.sqlite"},
      {"moderation of no record",
       "--db " + d + "/scores.sqlite --remove --game g --table t --player p",
       "no record of player p in table t of game g"},
      {"a games file that cannot be written", "--games " + d + "/none/games.json --new-game g",
       "cannot write " + d + "/none/games.json.new"},
  };
  // EXPECT, not ASSERT, so one failing case does not hide those after it; its name is in the
  // message.
  for (const Case& c : cases) {
    const Ran run = RunService(c.arguments);
    EXPECT_EQ(run.status, 1) << c.name;
    // One matching line is enough, and others may stand around it. `rfind` from position 0 is a
    // test for the start: "[error] cannot connect to PostgreSQL: " matches whatever reason the
    // library puts after it.
    bool said = false;
    for (const std::string& line : run.lines)
      said = said || (c.prefix ? line.rfind(c.line, 0) == 0 : line == c.line);
    EXPECT_TRUE(said) << c.name << ": expected \"" << c.line << "\" in:\n"
                      << testing::PrintToString(run.lines);
  }
  fs::remove_all(dir);
}

}  // namespace
