// The social network the player may be signed in to: whether a user is logged in and that
// user's identifier. One service is installed at start-up; until then nobody is logged in.
#pragma once

#include <memory>
#include <string>

namespace engine {

// Main thread only. Sign-in, sign-out and graph requests join this interface with the sign-in
// flow; the leaderboard only needs to know who, if anyone, is logged in right now.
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
};

// The installed service; one with nobody logged in until another is installed.
SocialNetworkService& SocialNetwork();
// Replaces the installed service (nullptr: back to nobody logged in).
void InstallSocialNetwork(std::unique_ptr<SocialNetworkService> service);

}  // namespace engine
