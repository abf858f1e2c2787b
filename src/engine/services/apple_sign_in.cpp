/*
 * Answers every sign-in with an error while no real service is installed, and holds the slot
 * through which the service is reached and replaced.
 */
#include "engine/services/apple_sign_in.h"

#include "engine/core/main_thread.h"
#include "engine/services/service_slot.h"

namespace engine {

namespace {

class NoAppleSignIn final : public AppleSignInService {
 public:
  void SignIn(std::function<void(const AppleSignInOutcome&)> done) override {
    if (!done) return;
    // Posted rather than called, so the completion does not run inside SignIn; ok keeps its
    // default of false.
    MainThread().Post([done] {
      AppleSignInOutcome outcome;
      outcome.error = "Apple sign-in is not available";
      done(outcome);
    });
  }
};

ServiceSlot<AppleSignInService>& Installed() {
  static ServiceSlot<AppleSignInService> slot(StandIn<AppleSignInService, NoAppleSignIn>);
  return slot;
}

}  // namespace

AppleSignInService& AppleSignIn() {
  return Installed().Get();
}

void InstallAppleSignIn(std::unique_ptr<AppleSignInService> service) {
  Installed().Install(std::move(service));
}

}  // namespace engine
