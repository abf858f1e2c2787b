// The social network the player may be signed in to: initialisation, sign-in with read
// permissions and sign-out, who is logged in, graph requests and the application link that
// opened the game. One service is installed at start-up; until then nobody is logged in and
// every request fails.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// The outcome of a sign-in: neither cancelled nor an error means the user is logged in.
struct SocialLoginResult {
  bool cancelled = false;
  std::string error;
};

enum class GraphMethod { Get, Delete };

// The outcome of a graph request: the result object as JSON text ("" when there is none).
struct GraphResult {
  bool cancelled = false;
  std::string error;
  std::string json;
};

// Main thread only. Every completion runs later on the main thread, never inside the call.
class SocialNetworkService {
 public:
  SocialNetworkService() = default;
  virtual ~SocialNetworkService() = default;
  SocialNetworkService(const SocialNetworkService&) = delete;
  SocialNetworkService& operator=(const SocialNetworkService&) = delete;

  // A user is logged in with a current access token.
  virtual bool IsLoggedIn() const = 0;
  // The logged-in user's identifier from the current access token; "" when nobody is.
  virtual std::string CurrentUserId() const = 0;

  virtual bool IsInitialized() const = 0;
  virtual void Initialize(std::function<void()> done) = 0;
  // Asks the user to sign in (the platform shows its own sheet).
  virtual void LogInWithReadPermissions(std::function<void(const SocialLoginResult&)> done) = 0;
  virtual void LogOut() = 0;
  // A graph request by path ("me?fields=first_name"); done may be empty.
  virtual void GraphRequest(const std::string& path, GraphMethod method,
                            std::function<void(const GraphResult&)> done) = 0;
  // The address of the application link that opened the game; "" when there was none.
  virtual void GetAppLink(std::function<void(const std::string& url)> done) = 0;
};

// The installed service; one with nobody logged in until another is installed.
SocialNetworkService& SocialNetwork();
// Replaces the installed service (nullptr: back to nobody logged in).
void InstallSocialNetwork(std::unique_ptr<SocialNetworkService> service);

}  // namespace engine
