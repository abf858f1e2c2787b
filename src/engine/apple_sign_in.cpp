/*
 * Holds the one installed Apple sign-in service, with a fallback that reports failure, so
 * AppleSignIn has an object to return from the first call.
 */
#include "engine/apple_sign_in.h"

#include "engine/main_thread.h"

namespace engine {

namespace {

class NoAppleSignIn final : public AppleSignInService {
 public:
  void SignIn(std::function<void(const AppleSignInOutcome&)> done) override {
    if (done) MainThread().Post([done] { done({false, 0, {}, "Apple sign-in is not available"}); });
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
  // Destroys the previous service, so a reference obtained earlier from AppleSignIn must not be
  // kept across this call.
  Installed() = service ? std::move(service) : std::make_unique<NoAppleSignIn>();
}

}  // namespace engine
