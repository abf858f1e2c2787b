// Sharing a text, optionally with a picture, through whatever the platform offers. The answer
// says in the player's words what was done, for the game to show on screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct ShareRequest {
  std::string subject;
  std::string text;
  std::vector<std::uint8_t> jpeg;  // the picture; empty for a text-only share
  std::string fileName;            // the picture's file name, "score.jpeg" say
};

struct ShareResult {
  bool shared = false;  // something was handed on (a file written, the text copied, a sheet opened)
  std::string message;  // what happened, for the player
};

class ShareService {
 public:
  ShareService() = default;
  virtual ~ShareService() = default;
  ShareService(const ShareService&) = delete;
  ShareService& operator=(const ShareService&) = delete;

  // Main thread.
  virtual ShareResult Share(const ShareRequest& request) = 0;
};

// The installed service; until one is installed, one that shares nothing and says so.
ShareService& Sharing();
void InstallShare(std::unique_ptr<ShareService> service);

}  // namespace engine
