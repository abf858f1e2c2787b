/*
 * Holds the one social network service in effect, a sandbox until another is installed.
 */
#include "platform/sandbox/social_network_service.h"

#include "platform/sandbox/social_network_sandbox.h"

namespace engine {

namespace {
std::unique_ptr<SocialNetworkService>& Installed() {
  static std::unique_ptr<SocialNetworkService> service = std::make_unique<SandboxSocialNetwork>();
  return service;
}
}  // namespace

SocialNetworkService& SocialNetwork() {
  return *Installed();
}

void InstallSocialNetwork(std::unique_ptr<SocialNetworkService> service) {
  // The previous service is destroyed here, so references obtained earlier from SocialNetwork()
  // must not be used afterwards.
  Installed() = service ? std::move(service) : std::make_unique<SandboxSocialNetwork>();
}

}  // namespace engine
