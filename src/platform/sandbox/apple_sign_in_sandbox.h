// The Apple sign-in stand-in: the sandbox sheet offers test accounts, Cancel and a failure (or
// a test scripts the answer); asynchronous like the real one.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/services/apple_sign_in.h"

namespace engine {

class SandboxAppleSignIn final : public AppleSignInService {
 public:
  static constexpr int kCancel = -1;
  static constexpr int kFail = -2;

  SandboxAppleSignIn();
  void SignIn(std::function<void(const AppleSignInOutcome&)> done) override;

  const std::vector<AppleSignInUser>& Accounts() const { return accounts_; }
  // The next sign-ins answer these (an account's index, kCancel or kFail) instead of the sheet.
  void ScriptSignIn(int answer) { scripted_.push_back(answer); }

 private:
  AppleSignInOutcome Outcome(int choice) const;

  std::vector<AppleSignInUser> accounts_;
  std::deque<int> scripted_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace engine
