#include "engine/social_network.h"

namespace engine {

namespace {

// What answers before a service is installed: nobody is logged in.
class NoSocialNetwork final : public SocialNetworkService {
 public:
  bool IsLoggedIn() const override { return false; }
  std::string CurrentUserId() const override { return {}; }
};

std::unique_ptr<SocialNetworkService>& Installed() {
  static std::unique_ptr<SocialNetworkService> service = std::make_unique<NoSocialNetwork>();
  return service;
}
}  // namespace

SocialNetworkService& SocialNetwork() {
  return *Installed();
}

void InstallSocialNetwork(std::unique_ptr<SocialNetworkService> service) {
  // Replacing destroys the previous service, so references taken earlier from SocialNetwork() must
  // not be kept.
  Installed() = service ? std::move(service) : std::make_unique<NoSocialNetwork>();
}

}  // namespace engine
