// Apple sign-in: the platform asks the person to sign in and hands back who signed in, with an
// identity token that belongs in the secure credential storage.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct AppleSignInUser {
  std::string userId;
  std::string email;
  std::string displayName;
  std::string identityToken;
  std::string error;
  bool realUser = false;
};

// ok: the user signed in; otherwise error says why (a cancelled sign-in is an error too).
struct AppleSignInOutcome {
  bool ok = false;
  int credentialState = 0;
  AppleSignInUser user;
  std::string error;
};

// Main thread only; the completion runs later on the main thread.
class AppleSignInService {
 public:
  AppleSignInService() = default;
  virtual ~AppleSignInService() = default;
  AppleSignInService(const AppleSignInService&) = delete;
  AppleSignInService& operator=(const AppleSignInService&) = delete;

  virtual void SignIn(std::function<void(const AppleSignInOutcome&)> done) = 0;
};

// The installed service; one that fails every sign-in until another is installed.
AppleSignInService& AppleSignIn();
void InstallAppleSignIn(std::unique_ptr<AppleSignInService> service);

}  // namespace engine
