// Test helper: runs orvanta-leaderboard as a child process on a free loopback port, with a
// games file of its own, and stops it again.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class ServiceProcess {
 public:
  // Writes `dir`/games.json with one game ("orvanta-" and the key's first digits) holding the keys given, then starts
  // the service with `args` added to --games, --listen, --ready-file and --log-file.
  // `launcher`, if given, runs the service (for instance prlimit with its options and "--").
  ServiceProcess(const std::filesystem::path& dir, const std::string& publicKey,
                 const std::string& privateKey, std::vector<std::string> args,
                 std::vector<std::string> launcher = {});
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // Waits (at most 15 s) until the service listens; false when it exited or never did.
  bool WaitUntilReady();
  std::uint16_t port() const { return port_; }
  // With --metrics-listen: the port of the operator's listener (0 otherwise).
  std::uint16_t metricsPort() const { return metricsPort_; }
  std::string Log() const;  // the service's log file and standard error
  void Stop();
  void Kill();  // SIGKILL: no chance to finish anything

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::uint16_t metricsPort_ = 0;
};

}  // namespace testing_support
