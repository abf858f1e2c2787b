#include "engine/services/social_network.h"

#include "engine/core/main_thread.h"

namespace engine {

namespace {

// What answers before a service is installed: nobody is logged in, nothing can be asked.
class NoSocialNetwork final : public SocialNetworkService {
 public:
  bool IsLoggedIn() const override { return false; }
  std::string CurrentUserId() const override { return {}; }
  bool IsInitialized() const override { return false; }
  void Initialize(std::function<void()> done) override {
    if (done) MainThread().Post(std::move(done));
  }
  void LogInWithReadPermissions(std::function<void(const SocialLoginResult&)> done) override {
    if (done) MainThread().Post([done] { done({false, "no social network"}); });
  }
  void LogOut() override {}
  void GraphRequest(const std::string&, GraphMethod,
                    std::function<void(const GraphResult&)> done) override {
    if (done) MainThread().Post([done] { done({false, "no social network", {}}); });
  }
  void GetAppLink(std::function<void(const std::string&)> done) override {
    if (done) MainThread().Post([done] { done({}); });
  }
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
  Installed() = service ? std::move(service) : std::make_unique<NoSocialNetwork>();
}

}  // namespace engine
