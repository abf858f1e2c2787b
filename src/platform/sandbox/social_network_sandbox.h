// The social-network stand-in: nobody is logged in unless a test (or a local run) signs a user
// in by identifier.
#pragma once

#include <string>
#include <string_view>

#include "engine/social_network.h"

namespace engine {

class SandboxSocialNetwork final : public SocialNetworkService {
 public:
  bool IsLoggedIn() const override { return !userId_.empty(); }
  std::string CurrentUserId() const override { return userId_; }

  // Scripted sign-in: the user with this identifier is logged in from now on; "" logs out.
  void SetLoggedInUser(std::string_view userId) { userId_ = std::string(userId); }

 private:
  std::string userId_;
};

}  // namespace engine
