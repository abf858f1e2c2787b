#include "engine/services/social_network.h"

#include "engine/core/main_thread.h"
#include "engine/services/service_slot.h"

namespace engine {

namespace {

// What answers before a service is installed: nobody is logged in, nothing can be asked.
class NoSocialNetwork final : public SocialNetworkService {
 public:
  bool IsLoggedIn() const override { return false; }
  std::string CurrentUserId() const override { return {}; }
  bool IsInitialized() const override { return false; }
  void Initialize(std::function<void()> done) override {
    // Completion does not mean success here: IsInitialized() still gives false when done runs.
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

ServiceSlot<SocialNetworkService>& Installed() {
  static ServiceSlot<SocialNetworkService> slot(StandIn<SocialNetworkService, NoSocialNetwork>);
  return slot;
}

}  // namespace

SocialNetworkService& SocialNetwork() {
  return Installed().Get();
}

void InstallSocialNetwork(std::unique_ptr<SocialNetworkService> service) {
  Installed().Install(std::move(service));
}

}  // namespace engine
