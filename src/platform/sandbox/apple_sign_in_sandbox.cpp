#include "platform/sandbox/apple_sign_in_sandbox.h"

#include "engine/core/main_thread.h"
#include "platform/sandbox/sign_in_sheet.h"

namespace engine {

SandboxAppleSignIn::SandboxAppleSignIn()
    : accounts_{
          {"001234.sandbox.robin", "robin@example.org", "Robin", "sandbox-token-robin", "", true},
          // Apple may withhold the name: the game then makes one up.
          {"001235.sandbox.private", "private@example.org", "", "sandbox-token-private", "",
           true}} {}

AppleSignInOutcome SandboxAppleSignIn::Outcome(int choice) const {
  if (choice >= 0 && choice < static_cast<int>(accounts_.size()))
    return {true, 1, accounts_[static_cast<std::size_t>(choice)], {}};
  // kCancel and an index past the list both land here: with two accounts, 2 reads as cancelled
  // just as -1 does.
  return {
      false, 0, {}, choice == kFail ? "The sign-in failed (sandbox)" : "The sign-in was cancelled"};
}

void SandboxAppleSignIn::SignIn(std::function<void(const AppleSignInOutcome&)> done) {
  // Held weakly, so an answer still queued when this object is destroyed is dropped.
  std::weak_ptr<int> life = life_;
  auto finish = [this, life, done](int choice) {
    MainThread().Post([this, life, done, choice] {
      if (!life.expired() && done) done(Outcome(choice));
    });
  };
  if (!scripted_.empty()) {
    const int answer = scripted_.front();
    scripted_.pop_front();
    finish(answer);
    return;
  }
  std::vector<std::string> names;
  for (const AppleSignInUser& a : accounts_)
    names.push_back(a.displayName.empty() ? a.email : a.displayName);
  if (!ShowSignInSheet("Sign in with Apple", names, finish)) finish(kFail);
}

}  // namespace engine
