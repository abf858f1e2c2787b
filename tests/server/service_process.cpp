/*
 * Starts the leaderboard binary as a child, learns its ports from a file the child writes, and
 * ends it again. The constructor prepares the folder and spawns; `WaitUntilReady` then polls the
 * ready file, and must return true before `port()` means anything. `pid_` ties the methods
 * together: it is positive while a child is still to be reaped and -1 afterwards, so that no
 * signal goes to a process id the system may have given to another process.
 */
#include "service_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {

ServiceProcess::ServiceProcess(const std::filesystem::path& dir, const std::string& publicKey,
                               const std::string& privateKey, std::vector<std::string> args,
                               std::vector<std::string> launcher)
    : dir_(dir) {
  std::filesystem::create_directories(dir_);
  // A ready file left from an earlier run in this folder would make `WaitUntilReady` return the
  // old port at once.
  std::filesystem::remove(dir_ / "ready");
  {
    // The block closes the stream, so the file is complete on disk before the child is started.
    std::ofstream games(dir_ / "games.json");
    // Named after its key, so that tests sharing one database keep to their own records.
    games << R"({"games":[{"name":"orvanta-)" << publicKey.substr(0, 8) << R"(","public_key":")"
          << publicKey << R"(","private_key":")" << privateKey << R"("}]})";
  }
  // The file holds the private key, so only its owner may read or write it.
  std::filesystem::permissions(dir_ / "games.json", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write);
  // Port 0 lets the system pick a free port, so services running side by side do not collide; the
  // real number comes back through the ready file.
  std::vector<std::string> argv = {ORVANTA_LEADERBOARD_BINARY,
                                   "--games",
                                   (dir_ / "games.json").string(),
                                   "--listen",
                                   "127.0.0.1:0",
                                   "--ready-file",
                                   (dir_ / "ready").string(),
                                   "--log-file",
                                   (dir_ / "service.log").string(),
                                   "--threads",
                                   "4"};
  argv.insert(argv.end(), args.begin(), args.end());
  // The launcher's words come before the binary, giving "launcher, its options, service, its
  // options". `posix_spawn` does not search PATH, so the first word must be a path.
  argv.insert(argv.begin(), launcher.begin(), launcher.end());
  // These point into the strings of `argv`, which must not change until the spawn is done. The
  // list has to end in a null pointer.
  std::vector<char*> pointers;
  for (auto& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string err = (dir_ / "stderr.txt").string();
  // Appending keeps the standard error of an earlier run when a test starts the service twice in
  // one folder.
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid_, pointers[0], &actions, nullptr, pointers.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

ServiceProcess::~ServiceProcess() {
  Stop();
}

// Asks with SIGTERM and allows 500 waits of 10 ms, about 5 seconds, before SIGKILL. Once the child
// is reaped a further call does nothing, so the destructor may follow an explicit `Stop`.
void ServiceProcess::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

// Waits for the child after the signal, so it is gone on return and a test can start another on
// the same files.
void ServiceProcess::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

bool ServiceProcess::WaitUntilReady() {
  if (pid_ <= 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream ready(dir_ / "ready");
    unsigned port = 0;
    // A missing or empty file fails this read, and the loop looks again 10 ms later.
    if (ready >> port && port > 0) {
      port_ = static_cast<std::uint16_t>(port);
      unsigned metrics = 0;
      // The second number is optional; without it `metricsPort_` stays 0.
      if (ready >> metrics) metricsPort_ = static_cast<std::uint16_t>(metrics);
      return true;
    }
    int status = 0;
    // A child that exited early is reaped here, which spares the test the rest of the 15 seconds.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // After a timeout the child is still running and `pid_` still set, so `Stop` or the destructor
  // ends it.
  return false;
}

std::string ServiceProcess::Log() const {
  std::stringstream text;
  for (const char* name : {"service.log", "stderr.txt"}) {
    std::ifstream in(dir_ / name);
    text << in.rdbuf();
  }
  return text.str();
}

}  // namespace testing_support
