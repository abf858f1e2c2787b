#include "engine/services/apple_sign_in.h"

#include "engine/core/main_thread.h"

namespace engine {

namespace {

class NoAppleSignIn final : public AppleSignInService {
 public:
  void SignIn(std::function<void(const AppleSignInOutcome&)> done) override {
    if (!done) return;
    MainThread().Post([done] {
      AppleSignInOutcome outcome;
      outcome.error = "Apple sign-in is not available";
      done(outcome);
    });
  }
};

std::unique_ptr<AppleSignInService>& Installed() {
  static std::unique_ptr<AppleSignInService> service = std::make_unique<NoAppleSignIn>();
  return service;
}

}  // namespace

AppleSignInService& AppleSignIn() {
  return *Installed();
}

void InstallAppleSignIn(std::unique_ptr<AppleSignInService> service) {
  Installed() = service ? std::move(service) : std::make_unique<NoAppleSignIn>();
}

}  // namespace engine
